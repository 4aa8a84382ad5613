"""A tile pack's palette and style, and the shading helpers every shape script uses."""
import json
import os
import zlib

import numpy as np

from pix import (canvas, hexc, quantize, sphere_light, rim_light, outline, sel_outline, opaque)

HERE = os.path.dirname(os.path.abspath(__file__))


def load_palettes():
    with open(os.path.join(HERE, 'palettes.json')) as f:
        return {k: v for k, v in json.load(f).items() if not k.startswith('_')}


class Pack:
    def __init__(self, pid, spec):
        self.id = pid
        self.style = spec['style']
        self.gap = self.style['gap']
        self.ol = hexc(spec['outline'])
        self.ramps = {k: [hexc(c) for c in v] for k, v in spec['ramps'].items()}
        self.tiny = self.style['shades'] <= 2
        self.dither = self.style['dither']
        self.detail = self.style['detail']
        self.dark_of = {}
        for ramp in self.ramps.values():
            for c in ramp[1:]:
                self.dark_of.setdefault(c[:3], ramp[0])

    def r(self, name):
        return self.ramps[name]

    def dk(self, name, f=0.72):
        """A darker body tone of a ramp: the ramp's own dark shade, or (in packs whose
        darkest entry is the outline) the mid shade darkened."""
        r = self.ramps[name]
        if self.tiny:
            c = r[2]
            return (int(c[0] * f), int(c[1] * f), int(c[2] * f), 255)
        return r[1]

    def rng(self, key):
        return np.random.RandomState(zlib.crc32(('%s/%s' % (self.id, key)).encode()))

    # --- shading ---------------------------------------------------------------
    def body(self, img, mask, ramp, values):
        """Fill a mask with the ramp's three body shades from light values 0..1."""
        shades = ramp[1:]
        quantize(values, shades, mask, img, dither=self.dither)

    def sphere(self, img, mask, ramp, cx, cy, rx, ry):
        self.body(img, mask, ramp, sphere_light(mask, cx, cy, rx, ry))

    def flat(self, img, mask, ramp, base=0.5):
        self.body(img, mask, ramp, rim_light(mask, base))

    def fill(self, img, mask, ramp, i=2):
        img[mask] = ramp[i]

    def finish(self, img, diag=False):
        """Outline the object's silhouette the way the pack draws outlines."""
        if self.style['outline'] == 'sel':
            sel_outline(img, self.dark_of, self.ol, diag)
        else:
            outline(img, self.ol, diag)
        return img

    def new(self):
        return canvas()


def seamless_noise(rng, w=16, h=16, octaves=((4, 1.0), (8, 0.5))):
    """Value noise that wraps at the tile edges, 0..1."""
    total = np.zeros((h, w))
    norm = 0
    for cells, amp in octaves:
        g = rng.rand(cells, cells)
        ys, xs = np.mgrid[0:h, 0:w]
        fx = xs * cells / w
        fy = ys * cells / h
        x0 = np.floor(fx).astype(int)
        y0 = np.floor(fy).astype(int)
        tx = fx - x0
        ty = fy - y0
        tx = tx * tx * (3 - 2 * tx)
        ty = ty * ty * (3 - 2 * ty)
        x1 = (x0 + 1) % cells
        y1 = (y0 + 1) % cells
        x0 %= cells
        y0 %= cells
        a = g[y0, x0] * (1 - tx) + g[y0, x1] * tx
        b = g[y1, x0] * (1 - tx) + g[y1, x1] * tx
        total += amp * (a * (1 - ty) + b * ty)
        norm += amp
    return total / norm


__all__ = ['Pack', 'load_palettes', 'seamless_noise', 'opaque']
