"""Builds the game's pixel font (a proportional and a monospace cut) from glyphs.txt.

Every ink pixel becomes a square of PIXEL font units; with EM = 7 pixels a font size of 7, 14,
21 ... px puts each grid pixel on whole screen pixels. Outputs carry fixed dates, so the same
source gives the same bytes.
"""
import os
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PIXEL = 100
EM_PIXELS = 7
ASCENT_PIXELS = 5      # capitals
DESCENT_PIXELS = 2
LINE_ASCENT_PIXELS = 8  # room for marks over capitals
MONO_ADVANCE = 6
FIXED_DATE = 1767139200  # 2026-01-01, for the head table's dates


class Glyph:
    def __init__(self, key):
        self.key = key
        self.rows = []
        self.y = 0
        self.w = None
        self.composite = None

    def pixels(self):
        """(x, y) of ink, y counted up from the baseline."""
        out = []
        n = len(self.rows)
        for i, row in enumerate(self.rows):
            yy = self.y + (n - 1 - i)
            for x, ch in enumerate(row):
                if ch == '#':
                    out.append((x, yy))
        return out

    def width(self):
        if self.w is not None:
            return self.w
        return max((len(r) for r in self.rows), default=0)


def parse(path):
    glyphs = {}
    order = []
    cur = None
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line or line.startswith(';'):
                if not line:
                    cur = None
                continue
            if line.startswith('['):
                if line.startswith('[]]'):
                    key, rest = ']', line[3:]
                else:
                    end = line.index(']', 2)
                    key, rest = line[1:end], line[end + 1:]
                if key.startswith('U+'):
                    key = chr(int(key[2:], 16))
                cur = Glyph(key)
                parts = rest.split()
                if parts and parts[0] == '=':
                    cur.composite = (parts[1], parts[2])
                    parts = []
                for p in parts:
                    k, v = p.split('=')
                    setattr(cur, k, int(v))
                if key in glyphs:
                    raise ValueError('%s: %r twice' % (path, key))
                glyphs[key] = cur
                order.append(key)
                continue
            if cur is None or any(c not in '#.' for c in line):
                raise ValueError('%s: stray line %r' % (path, line))
            cur.rows.append(line)
    for g in glyphs.values():
        if g.composite:
            compose(g, glyphs)
    return glyphs, order


def compose(g, glyphs):
    base, mark = glyphs[g.composite[0]], glyphs[g.composite[1]]
    if base.composite:
        compose(base, glyphs)
    pix = set(base.pixels())
    bw, mw = base.width(), mark.width()
    dx = (bw - mw) // 2
    mp = mark.pixels()
    if g.composite[1] == 'cedilla':
        top = max(y for _, y in mp)
        shift = -1 - top
    else:
        base_top = max(y for _, y in base.pixels())
        low = min(y for _, y in mp)
        shift = base_top + 2 - low
    for x, y in mp:
        pix.add((x + dx, y + shift))
    lo = min(y for _, y in pix)
    hi = max(y for _, y in pix)
    rows = []
    for yy in range(hi, lo - 1, -1):
        rows.append(''.join('#' if (x, yy) in pix else '.' for x in range(bw)))
    g.rows, g.y, g.w, g.composite = rows, lo, base.w, None


def chars(glyphs, order):
    return [k for k in order if len(k) == 1]


def build(out_path, mono, family, glyphs, order):
    import fontforge
    font = fontforge.font()
    font.encoding = 'UnicodeFull'
    font.em = EM_PIXELS * PIXEL
    font.ascent = ASCENT_PIXELS * PIXEL
    font.descent = DESCENT_PIXELS * PIXEL
    name = family.replace(' ', '')
    font.fontname = name + '-Regular'
    font.familyname = family
    font.fullname = family + ' Regular'
    font.copyright = 'Made for Quarrow.'
    font.version = '1.0'
    font.weight = 'Regular'
    font.hhea_ascent = LINE_ASCENT_PIXELS * PIXEL
    font.hhea_ascent_add = False
    font.hhea_descent = -DESCENT_PIXELS * PIXEL
    font.hhea_descent_add = False
    font.hhea_linegap = 0
    font.os2_winascent = LINE_ASCENT_PIXELS * PIXEL
    font.os2_winascent_add = False
    font.os2_windescent = DESCENT_PIXELS * PIXEL
    font.os2_windescent_add = False
    font.os2_typoascent = LINE_ASCENT_PIXELS * PIXEL
    font.os2_typoascent_add = False
    font.os2_typodescent = -DESCENT_PIXELS * PIXEL
    font.os2_typodescent_add = False
    font.os2_typolinegap = 0
    font.os2_use_typo_metrics = True

    if mono:
        font.os2_panose = (2, 0, 5, 9, 0, 0, 0, 0, 0, 0)
    notdef = font.createChar(-1, '.notdef')
    notdef.width = (MONO_ADVANCE if mono else 4) * PIXEL
    for key in chars(glyphs, order):
        g = glyphs[key]
        c = font.createChar(ord(key))
        pen = c.glyphPen()
        w = g.width()
        off = (MONO_ADVANCE - 1 - w) // 2 if mono and w < MONO_ADVANCE - 1 else 0
        for x, y in g.pixels():
            x0, y0 = (x + off) * PIXEL, y * PIXEL
            pen.moveTo((x0, y0))
            pen.lineTo((x0, y0 + PIXEL))
            pen.lineTo((x0 + PIXEL, y0 + PIXEL))
            pen.lineTo((x0 + PIXEL, y0))
            pen.closePath()
        pen = None
        c.removeOverlap()
        c.simplify()
        c.correctDirection()
        c.width = (MONO_ADVANCE if mono else w + 1) * PIXEL
    tmp = tempfile.NamedTemporaryFile(suffix='.ttf', delete=False)
    tmp.close()
    try:
        font.generate(tmp.name, flags=('opentype', 'no-FFTM-table', 'omit-instructions'))
        with open(tmp.name, 'rb') as f:
            data = f.read()
    finally:
        os.unlink(tmp.name)
    font.close()
    return data


def build_all(out):
    os.environ['SOURCE_DATE_EPOCH'] = str(FIXED_DATE)  # before fontforge stamps a font
    glyphs, order = parse(os.path.join(HERE, 'glyphs.txt'))
    for rel, mono, family in (('assets/fonts/quarrow.ttf', False, 'Quarrow Pixel'),
                              ('assets/fonts/quarrow_mono.ttf', True, 'Quarrow Pixel Mono')):
        data = build(rel, mono, family, glyphs, order)
        out.write(rel, data)
        out.files[rel] = {'kind': 'font', 'glyphs': len(chars(glyphs, order)), 'em_px': EM_PIXELS}
