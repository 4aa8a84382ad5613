#!/usr/bin/python3
"""Rebuilds every shipped picture, sound, music and font file from the sources in tools/.

Same sources, same bytes: every random draw is seeded, PNGs carry no timestamps, OGGs are
encoded with a fixed stream serial. Run from anywhere: `make assets`.
"""
import io
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(HERE, 'art'))
sys.path.insert(0, os.path.join(HERE, 'audio'))
sys.path.insert(0, os.path.join(HERE, 'font'))

from PIL import Image  # noqa: E402


class Out:
    """Writes outputs and keeps the list that assets/assets.json records."""

    def __init__(self):
        self.files = {}

    def write(self, rel, data):
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        old = None
        if os.path.exists(path):
            with open(path, 'rb') as f:
                old = f.read()
        if old != data:
            with open(path, 'wb') as f:
                f.write(data)

    def png(self, rel, img, kind, frames=None, record=True):
        if not isinstance(img, Image.Image):
            img = Image.fromarray(img, 'RGBA')
        buf = io.BytesIO()
        img.save(buf, 'PNG', optimize=False, compress_level=9)
        self.write(rel, buf.getvalue())
        if record:
            e = {'kind': kind, 'w': img.width, 'h': img.height}
            if frames:
                e['frames'] = list(frames)
            self.files[rel] = e

    def json(self, rel, value):
        self.write(rel, (json.dumps(value, indent=1) + '\n').encode())

    def audio(self, rel, data, kind):
        self.write(rel, data)
        self.files[rel] = {'kind': kind}


def main():
    only = set(sys.argv[1:])
    out = Out()
    import sheets
    import sprites
    import font
    steps = [('tiles', sheets_step), ('sprites', sprites.build), ('fonts', font.build_all)]
    try:
        import sounds
        steps.append(('sounds', sounds.build))
    except ImportError:
        pass
    try:
        import music
        steps.append(('music', music.build))
    except ImportError:
        pass
    for name, fn in steps:
        if only and name not in only:
            continue
        print('make_assets:', name)
        fn(out)
    if not only:
        out.json('assets/assets.json', {'files': dict(sorted(out.files.items()))})


def sheets_step(out):
    import sheets
    manifest = {'packs': {}}
    for p in sheets.packs():
        sheet, cells = sheets.build_sheet(p)
        out.png('assets/tiles/%s/main.png' % p.id, sheet, 'sheet')
        manifest['packs'][p.id] = sheets.manifest_entry(p, cells)
        out.png('assets/tiles/%s/contact.png' % p.id, sheets.contact(sheet, p, cells), 'contact',
               record=False)
    out.json('assets/tiles/manifest.json', manifest)


if __name__ == '__main__':
    main()
