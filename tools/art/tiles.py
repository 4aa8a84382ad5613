"""Shape scripts for every tile family. Each function draws one 16x16 cell for a pack.

Ground cells are opaque and tile seamlessly; objects stand on a transparent background
with the pack's outline around them.
"""
import numpy as np

from pix import (canvas, ellipse, rect, poly, line_mask, shift, edge_in, opaque, rim_light,
                 sphere_light, cylinder_light, mirror)
from pack import seamless_noise


# --- ground ------------------------------------------------------------------------------

def _noise_ground(p, key, ramp, lo=0.35, hi=0.65):
    """Base shade with soft noise patches, seamless."""
    img = canvas()
    rng = p.rng(key)
    n = seamless_noise(rng)
    r = p.r(ramp)
    for y in range(16):
        for x in range(16):
            v = n[y, x]
            if p.tiny:
                img[y, x] = r[2]
            elif v < lo:
                img[y, x] = r[1]
            elif v > hi:
                img[y, x] = r[3] if p.dither == 0 else r[2]
            else:
                img[y, x] = r[2]
    if p.dither and not p.tiny:
        # stipple the patch borders instead of hard edges
        for y in range(16):
            for x in range(16):
                v = n[y, x]
                if abs(v - lo) < 0.06 and (x + y) % 2 == 0:
                    img[y, x] = r[1]
                if v > hi + 0.05 and (x + 2 * y) % 4 == 0:
                    img[y, x] = r[3]
    return img, rng


def _tufts(p, img, rng, ramp, count, tall=2):
    r = p.r(ramp)
    spots = []
    for _ in range(count):
        x = rng.randint(0, 16)
        y = rng.randint(0, 16)
        spots.append((x, y))
        # a blade pair: light tip, dark root to the lower right
        for k in range(tall):
            img[(y - k) % 16, x] = r[3] if k == tall - 1 else r[2]
        img[(y - tall + 1) % 16, (x + 1) % 16] = r[3]
        img[(y + 1) % 16, x] = r[1]
        img[(y + 1) % 16, (x + 1) % 16] = r[1]
    return spots


def grass(p, alt=False, key=None):
    img, rng = _noise_ground(p, key or ('grass_alt' if alt else 'grass'), 'grass')
    r = p.r('grass')
    if p.tiny:
        # two small regular marks: minimal but not a flat square
        pts = [(3, 4), (11, 11)] if not alt else [(4, 11), (12, 3), (8, 7)]
        for x, y in pts:
            img[y, x] = r[3]
            img[y, x + 1] = r[3]
            img[y + 1, x] = r[0]
            img[y + 1, x + 1] = r[0]
        return img
    _tufts(p, img, rng, 'grass', 5 if not alt else 8, 2)
    if alt:
        for _ in range(3):
            x, y = rng.randint(0, 16), rng.randint(0, 16)
            img[y, x] = r[0] if p.dither else r[1]
    return img


def tall_grass(p):
    img, rng = _noise_ground(p, 'tall_grass', 'grass', 0.45, 0.8)
    r = p.r('grass')
    if p.tiny:
        for x0 in (2, 7, 12):
            for k in range(4):
                img[10 - k, x0 + (1 if k == 3 else 0)] = r[3]
            img[11, x0] = r[0]
            for k in range(3):
                img[4 - k, (x0 + 3) % 16] = r[3]
            img[5, (x0 + 3) % 16] = r[0]
        return img
    for row in (3, 8, 13):
        for x0 in range(0, 16, 3):
            x = (x0 + rng.randint(0, 2) + row) % 16
            h = 3 + rng.randint(0, 2)
            lean = 1 if rng.rand() < 0.5 else 0
            for k in range(h):
                xx = (x + (lean if k >= h - 2 else 0)) % 16
                img[(row - k) % 16, xx] = r[3] if k >= h - 2 else r[2]
            img[(row + 1) % 16, x] = r[0]
            img[(row + 1) % 16, (x + 1) % 16] = r[1]
    return img


def flowers(p):
    img = grass(p, alt=False)
    rng = p.rng('flowers')
    colors = [p.r('red'), p.r('yellow'), p.r('white'), p.r('purple')]
    pts = [(3, 3), (11, 5), (6, 10), (13, 13), (1, 12)] if not p.tiny else [(4, 4), (11, 10)]
    for i, (x, y) in enumerate(pts):
        c = colors[(i + rng.randint(0, 2)) % len(colors)]
        if p.tiny:
            for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
                img[y + dy, x + dx] = c[1]
            img[y, x] = p.r('yellow')[3]
            continue
        img[y - 1, x] = c[3]
        img[y, x - 1] = c[2]
        img[y, x + 1] = c[1]
        img[y + 1, x] = c[1]
        img[y, x] = p.r('yellow')[3] if c is not colors[1] else p.r('orange')[2]
        img[(y + 2) % 16, x] = p.r('grass')[1]
    return img


def path(p, key='path'):
    img, rng = _noise_ground(p, key, 'path')
    r = p.r('path')
    n = 4 if p.tiny else 7
    for i in range(n):
        x, y = rng.randint(0, 15), rng.randint(0, 15)
        if p.tiny:
            img[y, x] = r[3]
            img[y, (x + 1) % 16] = r[3]
            img[(y + 1) % 16, x] = p.dk('path', 0.85)
            img[(y + 1) % 16, (x + 1) % 16] = p.dk('path', 0.85)
            continue
        img[y, x] = r[3]
        img[y, (x + 1) % 16] = r[2]
        img[(y + 1) % 16, x] = r[1]
        img[(y + 1) % 16, (x + 1) % 16] = r[1]
    return img


def dirt(p, key='dirt'):
    img, rng = _noise_ground(p, key, 'dirt', 0.4, 0.7)
    r = p.r('dirt')
    for i in range(4 if p.tiny else 6):
        x, y = rng.randint(0, 15), rng.randint(0, 15)
        if p.tiny:
            img[y, x] = p.dk('dirt', 0.8)
            img[y, (x + 1) % 16] = p.dk('dirt', 0.8)
            img[(y - 1) % 16, x] = r[3]
            continue
        img[y, x] = r[0]
        img[(y - 1) % 16, x] = r[3]
    return img


def sand(p, key='sand'):
    img, rng = _noise_ground(p, key, 'sand', 0.3, 0.7)
    r = p.r('sand')
    for i in range(3 if p.tiny else 10):
        x, y = rng.randint(0, 16), rng.randint(0, 16)
        img[y, x] = r[1] if i % 2 else r[3]
    if p.tiny:
        for (x0, y0) in ((2, 4), (9, 10)):
            img[y0, x0:x0 + 4] = p.dk('sand', 0.9)
            img[y0 - 1, x0 + 1:x0 + 3] = r[3]
    else:
        # wind ripples
        for x in range(16):
            y = int(6 + 1.5 * np.sin(x * np.pi / 8))
            if x % 3 != 2:
                img[y, x] = r[1] if p.dither else r[1]
    return img


# Flagstones of the paving: one letter per stone, '.' the joints; it wraps at every edge. Stones
# with rounded corners and light joints, so it reads as ground to walk on, not a brick wall.
PAVING = [
    'aaaaa.bbbbbbb.aa',
    'aaaaa.bbbbbbb.aa',
    'aaaaa.bbbbbbb.aa',
    'aaaaa.bbbbbbb.aa',
    'aaaaa.bbbbbbb.aa',
    '..............aa',
    'ccc.dddddd.cc...',
    'ccc.dddddd.cccc.',
    'ccc.dddddd.cccc.',
    'ccc.dddddd.cccc.',
    'ccc.ddddd..cccc.',
    'ccc........cccc.',
    '................',
    'aaaaa.bbbbbbb.aa',
    'aaaaa.bbbbbbb.aa',
    'aaaaa.bbbbbbb.aa',
]


def paving(p):
    img = canvas()
    r = p.r('stone')
    joint = p.r('path')[1] if not p.tiny else p.r('path')[2]
    img[:, :] = joint
    grid = np.array([list(row) for row in PAVING])
    rng = p.rng('paving')
    for ch in sorted(set(grid.ravel()) - {'.'}):
        m = grid == ch
        # the same letter on two sides of an edge is one stone cut by the wrap: each part
        # gets its own rim, which the neighbouring tile completes
        img[m] = r[2]
        top = m & ~np.roll(m, 1, axis=0)
        left = m & ~np.roll(m, 1, axis=1)
        bottom = m & ~np.roll(m, -1, axis=0)
        right = m & ~np.roll(m, -1, axis=1)
        img[top | left] = r[3]
        if not p.tiny:
            img[bottom | right] = r[1]
            # a worn speck or two on the larger stones
            ys, xs = np.nonzero(m & ~(top | left | bottom | right))
            for k in range(len(ys) // 16):
                i = rng.randint(0, len(ys))
                img[ys[i], xs[i]] = r[1] if k % 2 else r[3]
        # rounded corners: where two rims meet the joint shows
        corner = (top & left) | (top & right) | (bottom & left) | (bottom & right)
        img[corner] = joint
    return img


def bridge(p):
    img = canvas()
    w = p.r('wood')
    for y in range(16):
        band = y % 4
        for x in range(16):
            if band == 3:
                img[y, x] = w[0]
            elif band == 0:
                img[y, x] = w[3] if not p.tiny else w[2]
            else:
                img[y, x] = w[2]
    if not p.tiny:
        rng = p.rng('bridge')
        for y in range(0, 16, 4):
            x = rng.randint(2, 14)
            img[y + 1, x] = w[1]
            img[y + 2, (x + 5) % 16] = w[1]
            # nails
            img[y + 1, 1] = p.r('iron')[2]
            img[y + 1, 14] = p.r('iron')[2]
    return img


def water(p, frame):
    img = canvas()
    r = p.r('water')
    ph = frame * 2 * np.pi / 3
    if p.tiny:
        # flat water with two little wave marks that drift a third of a tile each frame
        img[:, :] = r[1]
        for (x0, y0) in ((2, 4), (10, 11)):
            x = (x0 + frame * 5) % 16
            for dx, dy in ((0, 1), (1, 0), (2, 0), (3, 1)):
                img[y0 + dy, (x + dx) % 16] = r[3]
        return img
    for y in range(16):
        for x in range(16):
            v = np.sin(2 * np.pi * x / 16 + ph + np.sin(2 * np.pi * y / 8) * 1.2) \
                + 0.6 * np.sin(2 * np.pi * (y + x) / 16 - ph)
            if p.tiny:
                img[y, x] = r[1]
                continue
            if v > 1.2:
                img[y, x] = r[3] if y % 4 == 1 else r[2]
            elif v > 0.2:
                img[y, x] = r[2]
            elif v < -1.0 and p.dither and (x + y) % 2 == 0:
                img[y, x] = r[0]
            else:
                img[y, x] = r[1]
    return img


def floor_wood(p):
    img = canvas()
    w = p.r('wood')
    for x in range(16):
        for y in range(16):
            col = x // 4
            seam_y = (col * 5 + 3) % 16
            if x % 4 == 3:
                img[y, x] = w[0] if not p.tiny else w[1]
            elif y == seam_y:
                img[y, x] = w[1]
            elif x % 4 == 0:
                img[y, x] = w[3]
            else:
                img[y, x] = w[2]
    if not p.tiny:
        rng = p.rng('floor')
        for i in range(4):
            x = rng.randint(0, 4) * 4 + 1 + rng.randint(0, 2)
            y = rng.randint(0, 16)
            img[y, x] = w[1]
    return img


def farmland(p, wet=False):
    """Tilled soil: mounded rows, lit on top, shadowed in the furrow, with clods."""
    img = canvas()
    r = p.r('soil')
    rng = p.rng('farmland')
    dark = p.dk('soil') if p.tiny else r[0]
    wob = [int(np.sin(x * 1.3) > 0.55) - int(np.sin(x * 0.7 + 2) > 0.8) for x in range(16)]
    for y in range(16):
        for x in range(16):
            band = (y + wob[x]) % 5
            if band == 4:
                img[y, x] = dark
            elif band == 0:
                img[y, x] = r[3] if (x + y) % 7 else r[2]
            elif band == 3:
                img[y, x] = r[1] if not p.tiny else r[2]
            else:
                img[y, x] = r[2]
    # rows are 5 high, the tile 16: the last furrow is a pixel thin so it wraps evenly
    img[15, :] = dark
    if not p.tiny:
        for i in range(7):
            x, y = rng.randint(0, 16), rng.choice([1, 2, 6, 7, 11, 12])
            img[y, x] = r[3]
            img[y + 1, x] = r[1]
    if wet:
        w = p.r('water')
        for y in range(16):
            for x in range(16):
                if (y + wob[x]) % 5 != 4 and y != 15:
                    c = img[y, x].astype(int)
                    img[y, x] = (c[0] * 3 // 4, c[1] * 3 // 4, min(255, c[2] * 3 // 4 + 10), 255)
        for i in range(4):
            x, y = rng.randint(0, 15), rng.choice([4, 9, 14])
            img[y, x] = w[2]
            img[y, x + 1] = w[3] if not p.tiny else w[2]
    return img


def _bank(side):
    bank = np.zeros((16, 16), bool)
    depth = [4 + (1 if (i * 7) % 5 == 0 else 0) for i in range(16)]
    for i in range(16):
        for k in range(depth[i]):
            bank[k, i] = True
    if side == 's':
        bank = bank[::-1]
    elif side == 'w':
        bank = bank.T
    elif side == 'e':
        bank = bank.T[:, ::-1]
    return bank


def shore(p, sides):
    """Water with a grass bank along one side (n, s, w, e) or two (a corner, 'ne')."""
    img = water(p, 0)
    g = grass(p)
    bank = np.zeros((16, 16), bool)
    for side in sides:
        bank |= _bank(side)
    if len(sides) == 2:
        # round the corner of the water
        ys, xs = np.mgrid[0:16, 0:16]
        cx = 16 if 'e' in sides else -1
        cy = -1 if 'n' in sides else 16
        bank |= np.hypot(xs - cx, ys - cy) < 8
    img[bank] = g[bank]
    lip = (shift(bank, 0, 1) | shift(bank, 0, -1) | shift(bank, 1, 0) | shift(bank, -1, 0)) & ~bank
    img[lip] = p.r('sand')[2] if not p.tiny else p.r('sand')[1]
    dark = (shift(lip, 0, 1) | shift(lip, 0, -1) | shift(lip, 1, 0) | shift(lip, -1, 0)) & ~bank & ~lip
    if not p.tiny:
        img[dark] = p.r('water')[0]
    return img


# --- built -------------------------------------------------------------------------------

def _bricks(p, img, ramp, h=4, offset=4, mortar=0, y0=0, y1=16, lum=0.55):
    r = p.r(ramp)
    rng = p.rng('bricks' + ramp)
    img[y0:y1, :] = r[mortar]
    row = 0
    for y in range(y0, y1, h):
        off = offset if row % 2 else 0
        for x in range(-off, 16, 8):
            m = rect(x, y, x + 6, min(y + h - 2, y1 - 1))
            if p.tiny:
                img[m] = r[2]
                img[m & ~shift(m, 0, 1)] = r[3]
            else:
                p.body(img, m, r, rim_light(m, lum + rng.uniform(-0.08, 0.08)))
        row += 1
    return img


def wall(p):
    img = canvas()
    return _bricks(p, img, 'stone')


def cracked_wall(p):
    """The wall with a dark crack running down it and loose chips at its foot: it sounds hollow."""
    img = wall(p)
    r = p.r('stone')
    crack = [(7, 1), (7, 2), (8, 3), (8, 4), (7, 5), (6, 6), (6, 7), (7, 8), (8, 9), (9, 10), (9, 11), (8, 12), (8, 13)]
    for x, y in crack:
        img[y, x] = p.ol if not p.tiny else r[0]
        img[y, x + 1] = r[0]
    for x, y in ((9, 4), (5, 7), (10, 11)):
        img[y, x] = r[0]
    for x, y in ((4, 15), (11, 15), (12, 14)):
        img[y, x] = r[3]
    return img


def wall_top(p):
    img = canvas()
    r = p.r('stone')
    img[:, :] = r[1]
    # cap stones seen from above: big slabs with a lit top-left rim, shadow line at bottom
    rng = p.rng('wall_top')
    for i, (x0, x1) in enumerate(((0, 7), (8, 15))):
        m = rect(x0, 1, x1 - 1, 12)
        if p.tiny:
            img[m] = r[3] if i == 0 else r[2]
        else:
            p.body(img, m, r, rim_light(m, 0.68 - 0.08 * i))
            # worn spots and a crack
            for _ in range(3):
                x, y = rng.randint(x0 + 1, x1 - 1), rng.randint(2, 11)
                img[y, x] = r[2]
            cx = rng.randint(x0 + 2, x1 - 2)
            img[rect(cx, 4, cx, 6)] = r[1]
            img[7, cx + 1] = r[1]
    img[13:16, :] = r[0]
    img[13, :] = r[1]
    return img


def fence(p):
    img = canvas()
    w = p.r('wood')
    posts = [rect(2, 3, 4, 14), rect(11, 3, 13, 14)]
    rails = [rect(0, 5, 15, 6), rect(0, 10, 15, 11)]
    for m in rails:
        p.flat(img, m, w, 0.55)
    for m in posts:
        img[m] = 0
        p.body(img, m, w, cylinder_light(2 if m[5, 2] else 11, 4 if m[5, 2] else 13) * 0.9)
        top = m & ~shift(m, 0, 1)
        img[top] = w[3]
    return p.finish(img)


def door(p):
    img = wall(p)
    w = p.r('wood')
    frame = rect(2, 1, 13, 15)
    img[frame] = p.ol
    leaf = rect(3, 2, 12, 15)
    arch = leaf & ~(rect(3, 2, 3, 2) | rect(12, 2, 12, 2))
    img[leaf & ~arch] = p.ol
    for x in range(3, 13):
        for y in range(2, 16):
            if not arch[y, x]:
                continue
            plank = (x - 3) // 3
            if (x - 3) % 3 == 2 and x < 12:
                img[y, x] = w[1]
            elif (x - 3) % 3 == 0:
                img[y, x] = w[3] if not p.tiny else w[2]
            else:
                img[y, x] = w[2]
            _ = plank
    for y in (5, 11):
        img[y, 3:13] = p.r('iron')[1]
        img[y, 3] = p.r('iron')[2]
    img[8, 10] = p.r('gold')[3]
    img[9, 10] = p.r('gold')[1]
    return img


def portal(p):
    img = canvas()
    s = p.r('stone')
    pu = p.r('purple')
    outer = ellipse(8, 9, 7, 7.5) & rect(0, 1, 15, 15)
    inner = ellipse(8, 9.5, 4.5, 5.5) & rect(0, 3, 15, 15)
    ring = outer & ~inner
    p.sphere(img, ring, s, 8, 9, 7, 7.5)
    # swirl inside, brighter towards the centre
    xs, ys = np.mgrid[0:16, 0:16][1] + 0.5, np.mgrid[0:16, 0:16][0] + 0.5
    ang = np.arctan2(ys - 9.5, xs - 8)
    rad = np.hypot(xs - 8, (ys - 9.5) * 0.8)
    v = 0.5 + 0.5 * np.sin(ang * 2 + rad * 1.4)
    v = v * 0.6 + (1 - rad / 5.5) * 0.5
    if p.tiny:
        img[inner] = pu[1]
        img[inner & (v > 0.75)] = pu[3]
    else:
        p.body(img, inner, pu, np.clip(v, 0, 0.99))
    # rune stones on the ring
    for (x, y) in ((8, 2), (2, 9), (13, 9)):
        if ring[y, x]:
            img[y, x] = pu[3]
    # a map letter of its own with nothing under it: it stands on paving
    fg = p.finish(img)
    out = paving(p)
    m = fg[:, :, 3] > 0
    out[m] = fg[m]
    return out


def island_stone(p):
    img = canvas()
    s = p.r('stone')
    m = poly([(4, 15), (4.5, 5), (6, 2), (10, 1.5), (11.5, 5), (12, 15)])
    if p.tiny:
        img[m] = s[2]
        img[m & (np.mgrid[0:16, 0:16][1] < 7)] = s[3]
    else:
        p.body(img, m, s, np.clip(cylinder_light(4, 11) * 0.85 + 0.1, 0, 0.99))
    g = p.r('blue') if p.id != 'ruvo' else p.r('green')
    for (x, y) in ((8, 5), (7, 6), (9, 7), (8, 8), (8, 9), (7, 10), (9, 10)):
        img[y, x] = g[3] if (x + y) % 2 else g[2]
    # grass at the foot
    gr = p.r('grass')
    for x in (3, 5, 11, 12):
        img[15, x] = gr[2]
        img[14, x] = gr[3]
    return p.finish(img)


def hedge(p):
    img = canvas()
    lf = p.r('leaf')
    m = rect(1, 4, 14, 14) | ellipse(4.5, 5, 3.6, 3) | ellipse(11.5, 5, 3.6, 3) | ellipse(8, 4, 3.5, 3)
    m &= rect(1, 1, 14, 14)
    v = rim_light(m, 0.45) * 0.5 + sphere_light(m, 8, 6, 8, 9) * 0.5
    rng = p.rng('hedge')
    if not p.tiny:
        v = v + (rng.rand(16, 16) - 0.5) * 0.35
    p.body(img, m, lf, np.clip(v, 0, 0.99))
    if p.tiny:
        img[m & (ellipse(4.5, 5, 2, 1.2) | ellipse(8, 4, 2, 1.2))] = lf[3]
    else:
        for _ in range(6):
            x, y = rng.randint(2, 14), rng.randint(5, 13)
            if m[y, x]:
                img[y, x] = lf[3]
                if m[y + 1, x]:
                    img[y + 1, x] = lf[1]
    return p.finish(img)


def roof(p):
    img = canvas()
    r = p.r('red')
    img[:, :] = r[0]
    for y in range(0, 16, 4):
        off = 2 if (y // 4) % 2 else 0
        for x0 in range(-4 + off, 16, 4):
            m = ellipse(x0 + 2, y + 0.5, 2.2, 3.6) & rect(x0, y, x0 + 3, y + 3)
            if p.tiny:
                img[m] = r[2]
                img[m & rect(x0, y, x0 + 1, y + 1)] = r[3]
            else:
                p.body(img, m, r, np.clip(sphere_light(m, x0 + 2, y + 1, 2.5, 3.5) * 0.9 + 0.05, 0, 0.99))
    return img


def window(p):
    img = wall(p)
    w = p.r('wood')
    b = p.r('blue')
    img[rect(3, 3, 12, 12)] = p.ol
    img[rect(4, 4, 11, 11)] = w[2]
    glass = rect(5, 5, 10, 10)
    img[glass] = b[1] if not p.tiny else b[2]
    img[rect(5, 5, 7, 7)] = b[2]
    img[5, 5] = b[3]
    img[6, 5] = b[3]
    img[5, 6] = b[3]
    img[rect(7, 5, 8, 10)] = w[1]
    img[rect(5, 7, 10, 8)] = w[1]
    img[rect(3, 13, 12, 13)] = w[3]
    img[rect(3, 14, 12, 14)] = w[0]
    return img


def stairs(p):
    img = canvas()
    s = p.r('stone')
    for i, y in enumerate(range(0, 16, 4)):
        lum = 0.25 + 0.18 * i
        m = rect(0, y, 15, y + 3)
        if p.tiny:
            img[m] = s[2]
            img[rect(0, y, 15, y)] = s[3]
            img[rect(0, y + 3, 15, y + 3)] = s[0] if i < 3 else s[1]
        else:
            p.body(img, m, s, rim_light(m, lum))
            img[rect(0, y + 3, 15, y + 3)] = s[0]
    img[:, 0] = s[0]
    img[:, 15] = s[0]
    return img


# --- resource nodes ------------------------------------------------------------------------

def _canopy(p, img, ramp, cx, cy, rx, ry, lumps, key):
    m = ellipse(cx, cy, rx, ry)
    for (lx, ly, lr) in lumps:
        m |= ellipse(lx, ly, lr, lr)
    m &= rect(1, 0, 14, 14)
    m[0, :] = False
    v = sphere_light(m, cx, cy, rx + 1, ry + 1)
    rng = p.rng(key)
    if not p.tiny:
        # leaf clusters: little lit arcs at random spots
        for _ in range(int(9 * p.detail)):
            x, y = rng.randint(2, 14), rng.randint(2, 12)
            if m[y, x] and m[y + 1, x]:
                v[y, x] = min(0.99, v[y, x] + 0.35)
                v[y + 1, x] = max(0.0, v[y + 1, x] - 0.3)
    p.body(img, m, p.r(ramp), np.clip(v, 0, 0.99))
    return m


def tree(p):
    img = canvas()
    b = p.r('bark')
    trunk = rect(7, 10, 9, 14) | rect(6, 14, 10, 14)
    p.body(img, trunk, b, cylinder_light(6, 9))
    if p.tiny:
        img[ellipse(8, 6.5, 6, 5.5) & rect(1, 1, 14, 12)] = 0
        m = ellipse(8, 6.5, 6, 5.5) & rect(1, 1, 14, 12)
        img[m] = p.r('leaf')[2]
        img[m & ellipse(6, 4.5, 3, 2.5)] = p.r('leaf')[3]
    else:
        _canopy(p, img, 'leaf', 8, 6.5, 5.8, 5, [(4, 7, 3), (12, 7, 3), (8, 3, 3.5)], 'tree')
    return p.finish(img)


def oak(p):
    img = canvas()
    b = p.r('bark')
    trunk = rect(6, 10, 9, 14) | rect(5, 14, 11, 14)
    p.body(img, trunk, b, cylinder_light(5, 10))
    img[rect(7, 12, 7, 13)] = b[1]
    if p.tiny:
        m = (ellipse(8, 6, 7, 5) | ellipse(4, 8, 3, 3) | ellipse(12, 8, 3, 3)) & rect(1, 1, 14, 11)
        img[m] = p.r('oak')[2]
        img[m & ellipse(5, 4.5, 3, 2.2)] = p.r('oak')[3]
    else:
        m = _canopy(p, img, 'oak', 8, 6, 6.5, 4.6,
                    [(3.5, 8, 2.8), (12.5, 8, 2.8), (5.5, 3.5, 3), (10.5, 3.5, 3)], 'oak')
        # acorns
        for (x, y) in ((5, 8), (11, 6)):
            if m[y, x]:
                img[y, x] = p.r('wood')[3]
                img[y + 1, x] = p.r('wood')[1]
    return p.finish(img)


def _rock(p, img, ramp, key, cx=8, cy=10, rx=6.5, ry=4.8):
    m = (ellipse(cx, cy, rx, ry) | ellipse(cx - 2, cy - 2, rx * 0.6, ry * 0.8)) & rect(1, 2, 14, 14)
    if p.tiny:
        img[m] = p.r(ramp)[2]
        img[m & ellipse(cx - 2.5, cy - 3, 3, 2)] = p.r(ramp)[3]
        return m
    v = sphere_light(m, cx - 1, cy - 1, rx + 0.5, ry + 1.5)
    # facets: a lit plane on top, a crease across
    xs, ys = np.mgrid[0:16, 0:16][1], np.mgrid[0:16, 0:16][0]
    v = np.where((ys < cy - 1) & (xs < cx + 2), v + 0.12, v)
    crease = line_mask(cx + 1, cy - 3, cx + 4, cy + 2) & m
    v[crease] = 0.05
    p.body(img, m, p.r(ramp), np.clip(v, 0, 0.99))
    return m


def _nugget_rock(p, metal, key, spots, rock='stone'):
    img = canvas()
    m = _rock(p, img, rock, key)
    c = p.r(metal)
    # nuggets: a lit pixel over a body pixel with a dark underside
    for (x, y) in spots:
        if m[y, x] and m[y + 1, x] and m[y, x + 1]:
            img[y, x] = c[3]
            img[y, x + 1] = c[2]
            img[y + 1, x] = c[2]
            img[y + 1, x + 1] = c[1] if not p.tiny else p.dk(metal)
    return img, m


def copper_rock(p):
    img, _ = _nugget_rock(p, 'copper', 'copper', ((5, 8), (9, 10), (6, 12), (11, 7), (12, 11)))
    return p.finish(img)


def iron_rock(p):
    img, _ = _nugget_rock(p, 'iron', 'iron', ((4, 9), (8, 7), (10, 11), (6, 12), (12, 9)), rock='dirt')
    return p.finish(img)


def cobalt_rock(p):
    img, _ = _nugget_rock(p, 'blue', 'cobalt', ((5, 7), (9, 9), (4, 11), (11, 11), (8, 12)), rock='slate')
    return p.finish(img)


def _shards(p, img, m, ramp, spots):
    """Crystals growing out of the rock: two lit pixels over a dark foot."""
    c = p.r(ramp)
    for (x, y) in spots:
        if m[y, x] and m[y + 1, x]:
            img[y - 1, x] = c[3]
            img[y, x] = c[2]
            img[y + 1, x] = c[1] if not p.tiny else p.dk(ramp)


def verdite_rock(p):
    img, m = _nugget_rock(p, 'verdite', 'verdite', ((9, 11),))
    _shards(p, img, m, 'verdite', ((4, 9), (6, 7), (11, 8), (7, 12), (12, 11)))
    return p.finish(img)


def starsteel_rock(p):
    img, m = _nugget_rock(p, 'starsteel', 'starsteel', ((5, 9), (10, 8), (8, 12)), rock='slate')
    # a few cold glints that catch the light
    for (x, y) in ((7, 6), (12, 10), (4, 12)):
        if m[y, x]:
            img[y, x] = p.r('white')[3]
    return p.finish(img)


def rock_empty(p):
    img = canvas()
    _rock(p, img, 'stone', 'empty', 8, 11, 5.5, 3.8)
    return p.finish(img)


def fishing_spot(p):
    img = canvas()
    r = p.r('water')
    # ripple rings and a fish shadow; light marks only, the water shows through
    for rad, c in ((6.2, r[3]), (3.6, r[2])):
        ring = ellipse(8, 9, rad, rad * 0.55) & ~ellipse(8, 9, rad - 1, rad * 0.55 - 1)
        for y, x in zip(*np.nonzero(ring)):
            if (x + y) % 3 != 0 or p.tiny:
                img[y, x] = c
    fish = ellipse(8, 9, 2.5, 1) | rect(10, 8, 11, 10)
    img[fish] = r[0]
    for (x, y) in ((4, 3), (5, 4), (11, 2)):
        img[y, x] = p.r('white')[3]
    return img


def net_spot(p):
    """Shallow water where small things gather: bubbles and two shrimp shadows."""
    img = canvas()
    r = p.r('water')
    ring = ellipse(8, 9, 5.5, 3) & ~ellipse(8, 9, 4.5, 2)
    for y, x in zip(*np.nonzero(ring)):
        if (x + y) % 2 == 0 or p.tiny:
            img[y, x] = r[3]
    for (x, y) in ((6, 8), (10, 10)):
        img[rect(x, y, x + 2, y)] = r[0]
        img[y - 1, x + 2] = r[0]
    w = p.r('white')[3]
    for (x, y) in ((4, 4), (11, 3), (12, 6), (5, 12)):
        img[y, x] = w
    img[rect(8, 3, 8, 3)] = r[3]
    return img


def harpoon_spot(p):
    """Deep water over something big: a long dark shape and a fin cutting the surface."""
    img = canvas()
    r = p.r('water')
    body = ellipse(7, 10, 5.5, 1.8) | poly([(11.5, 10), (15, 7.5), (15, 12.5)])
    img[body] = r[0]
    fin = poly([(6, 8.5), (8.5, 4), (10, 8.5)])
    p.body(img, fin, p.r('slate'), rim_light(fin, 0.5))
    wake = (ellipse(8, 8.8, 4.5, 1.2) & ~ellipse(8, 8.8, 3.5, 0.6)) & ~fin
    img[wake] = p.r('white')[3] if not p.tiny else r[3]
    return img


def stump(p):
    img = canvas()
    b = p.r('bark')
    w = p.r('wood')
    side = ellipse(8, 12, 5.5, 2.5) | rect(3, 8, 13, 12)
    roots = poly([(1.5, 14), (4, 11), (5, 13)]) | poly([(14.5, 14), (12, 11), (11, 13.5)])
    p.body(img, side | roots, b, np.clip(cylinder_light(2, 14) * 0.9, 0, 0.99))
    top = ellipse(8, 8, 5.5, 2.4)
    img[top] = w[3] if not p.tiny else w[2]
    # the cut face's front lip catches the light less: a dark rim where it meets the bark
    lip = top & ~shift(top, 0, -1)
    img[lip] = p.dk('wood')
    img[top & ~shift(top, 0, 1)] = w[2]
    ring = ellipse(8, 8, 3.2, 1.4) & ~ellipse(8, 8, 2.2, 0.7)
    img[ring] = p.dk('wood')
    img[8, 8] = p.dk('wood')
    # bark grooves
    for x in (5, 8, 11):
        img[rect(x, 10, x, 12) & side] = b[1] if not p.tiny else p.dk('bark')
    return p.finish(img)


# --- stations ----------------------------------------------------------------------------

# The camp fire's flame outlines: the still tile uses the first, the animated prop all four.
FIRE_FLAMES = [
    [(4.5, 12), (5, 7), (7, 3), (8, 6), (9.5, 1.5), (10.5, 7), (11.5, 12)],
    [(4.5, 12), (5.5, 6), (6.5, 4), (8, 7), (9, 2.5), (11, 6), (11.5, 12)],
    [(4.5, 12), (4.5, 8), (6.5, 2.5), (8.5, 6.5), (10, 3), (11, 8), (11.5, 12)],
    [(4.5, 12), (5.5, 8), (7.5, 4.5), (8.5, 2), (9.5, 5), (10.5, 6), (11.5, 12)],
]


def camp_fire(p, pts, i=0):
    """Stones and crossed logs under a flame of outline `pts`; frame `i` lifts its glow."""
    img = canvas()
    w = p.r('wood')
    f = p.r('fire')
    stones = p.r('stone')
    for x in (2, 5, 10, 13):
        m = ellipse(x + 0.5, 13.5, 1.6, 1.2)
        p.body(img, m, stones, sphere_light(m, x + 0.5, 13.5, 1.6, 1.2))
    log1 = line_mask(3, 13, 12, 10) | line_mask(3, 12, 12, 9)
    log2 = line_mask(3, 10, 12, 13) | line_mask(3, 9, 12, 12)
    p.flat(img, log1 | log2, w, 0.45)
    flame = poly(pts)
    xs, ys = np.mgrid[0:16, 0:16][1] + 0.5, np.mgrid[0:16, 0:16][0] + 0.5
    v = 1 - np.hypot((xs - 8) / 3.5, (ys - 10.5 + i * 0.3) / 5)
    if p.tiny:
        img[flame] = f[1]
        img[flame & (v > 0.4)] = f[3]
    else:
        p.body(img, flame, f, np.clip(v + 0.2, 0, 0.99))
    return p.finish(img)


def fire(p):
    return camp_fire(p, FIRE_FLAMES[0])


def furnace(p):
    img = canvas()
    s = p.r('stone')
    body = rect(2, 3, 13, 14)
    chimney = rect(9, 0, 12, 2)
    _bricks(p, img, 'stone', 4, 3, 0, 0, 16, 0.5)
    img[~(body | chimney)] = 0
    mouth = ellipse(7.5, 11, 3.6, 3.5) & rect(4, 8, 11, 14)
    f = p.r('fire')
    img[mouth] = f[0]
    glow = mouth & ellipse(7.5, 13, 3, 2.2)
    img[glow] = f[2]
    img[mouth & ellipse(7.5, 14, 2, 1.2)] = f[3]
    img[rect(2, 3, 13, 3)] = s[3] if not p.tiny else s[2]
    return p.finish(img)


def anvil(p):
    img = canvas()
    i = p.r('iron')
    w = p.r('wood')
    base = rect(5, 10, 10, 14)
    p.body(img, base, w, cylinder_light(5, 10))
    top = poly([(1, 5), (13, 5), (15, 6), (13, 8), (11, 8), (10, 10), (6, 10), (5, 8), (3, 8)])
    if p.tiny:
        img[top] = i[2]
        img[top & rect(0, 5, 15, 5)] = i[3]
    else:
        v = rim_light(top, 0.55)
        v[5, :] = 0.95
        p.body(img, top, i, v)
    return p.finish(img)


def task_board(p):
    img = canvas()
    w = p.r('wood')
    for x in (3, 12):
        p.body(img, rect(x, 8, x, 15), w, cylinder_light(x, x) * 0.6)
    board = rect(1, 2, 14, 11)
    p.flat(img, board, w, 0.55)
    paper = p.r('white')
    for (x0, y0, x1, y1) in ((3, 4, 6, 8), (8, 3, 12, 6), (9, 7, 12, 9)):
        m = rect(x0, y0, x1, y1)
        img[m] = paper[2]
        img[rect(x0, y0, x1, y0)] = paper[3]
        for yy in range(y0 + 1, y1 + 1, 2):
            img[yy, x0 + 1:x1] = paper[1]
        img[y0, x0] = p.r('red')[2]
    return p.finish(img)


def bed(p):
    img = canvas()
    w = p.r('wood')
    head = rect(2, 1, 13, 3)
    p.flat(img, head, w, 0.55)
    frame = rect(2, 4, 13, 14)
    img[frame] = w[1]
    pillow = rect(4, 4, 11, 6)
    p.flat(img, pillow, p.r('white'), 0.6)
    blanket = rect(3, 7, 12, 14)
    p.flat(img, blanket, p.r('blue') if p.id != 'ruvo' else p.r('red'), 0.5)
    img[rect(3, 7, 12, 7)] = p.r('white')[3]
    for x in range(4, 12, 3):
        img[10, x] = (p.r('blue') if p.id != 'ruvo' else p.r('red'))[1]
    return p.finish(img)


def nest(p):
    img = canvas()
    st = p.r('yellow')
    m = ellipse(8, 11, 7, 3.6) & rect(1, 8, 14, 14)
    p.body(img, m, p.r('wood'), np.clip(rim_light(m, 0.5), 0, 0.99))
    inner = ellipse(8, 10.4, 5, 2) & rect(1, 8, 14, 14)
    img[inner] = p.r('wood')[0]
    if not p.tiny:
        for x in range(2, 14, 2):
            img[12 + (x // 2) % 2, x] = st[2]
            img[11, x + 1] = p.r('wood')[3]
    for cx, c in ((6, 'white'), (9.5, 'blue')):
        e = ellipse(cx, 8.5, 1.8, 2.4)
        p.sphere(img, e, p.r(c), cx, 8.5, 1.8, 2.4)
    return p.finish(img)


def trophy_shelf(p):
    img = canvas()
    w = p.r('wood')
    g = p.r('gold')
    p.flat(img, rect(1, 1, 14, 14), w, 0.35)
    img[rect(2, 2, 13, 6)] = w[0]
    img[rect(2, 9, 13, 13)] = w[0]
    img[rect(1, 7, 14, 8)] = w[3]
    img[rect(1, 14, 14, 14)] = w[1]
    cup = rect(3, 3, 6, 4) | rect(4, 5, 5, 5) | rect(3, 6, 6, 6)
    p.flat(img, cup, g, 0.6)
    img[3, 2] = g[2]
    img[3, 7] = g[2]
    gem = ellipse(10.5, 4.5, 1.6, 1.6)
    p.sphere(img, gem, p.r('blue'), 10.5, 4.5, 1.6, 1.6)
    medal = ellipse(5, 11.5, 1.6, 1.6)
    p.sphere(img, medal, g, 5, 11.5, 1.6, 1.6)
    img[rect(5, 9, 5, 10)] = p.r('red')[2]
    book = rect(9, 10, 10, 13) | rect(11, 10, 12, 13)
    img[rect(9, 10, 10, 13)] = p.r('green')[2]
    img[rect(11, 10, 12, 13)] = p.r('red')[2]
    img[rect(9, 10, 12, 10)] = p.r('white')[3]
    _ = book
    return p.finish(img)


def cape_rack(p):
    img = canvas()
    w = p.r('wood')
    img[rect(7, 1, 8, 14)] = w[2]
    img[rect(7, 1, 7, 14)] = w[3]
    img[rect(3, 2, 12, 2)] = w[2]
    img[rect(5, 14, 10, 14)] = w[1]
    cape = poly([(4, 3), (11.5, 3), (12.5, 12), (10, 11), (8, 12.5), (6, 11), (3.5, 12)])
    c = p.r('red')
    v = cylinder_light(3, 12)
    p.body(img, cape, c, np.clip(v, 0, 0.99))
    img[rect(5, 3, 10, 3)] = p.r('gold')[2]
    return p.finish(img)


def _chest(p, body_ramp, band_ramp, big):
    img = canvas()
    x0, x1 = (1, 14) if big else (2, 13)
    lid = rect(x0, 4 if big else 5, x1, 8)
    box = rect(x0, 9, x1, 14)
    b = p.r(body_ramp)
    p.body(img, lid, b, np.clip(cylinder_light(0, 15).T * 0 + rim_light(lid, 0.7), 0, 0.99))
    p.flat(img, box, b, 0.45)
    img[rect(x0, 8, x1, 8)] = b[0]
    band = p.r(band_ramp)
    for x in (x0 + 2, x1 - 2):
        img[rect(x, lid.argmax(0).max() if False else (4 if big else 5), x, 14)] = band[2]
        img[rect(x, 4 if big else 5, x, 6)] = band[3]
    lock = rect(7, 8, 8, 10)
    img[lock] = p.r('gold')[2]
    img[8, 7] = p.r('gold')[3]
    img[10, 8] = p.r('gold')[1]
    return p.finish(img)


def chest(p):
    return _chest(p, 'wood', 'iron', False)


def chest_open(p):
    """The chest with its lid thrown back and the dark inside showing."""
    img = canvas()
    b = p.r('wood')
    band = p.r('iron')
    lid = rect(2, 1, 13, 4)
    p.flat(img, lid, b, 0.6)
    img[rect(2, 4, 13, 4)] = b[0]
    box = rect(2, 7, 13, 14)
    p.flat(img, box, b, 0.45)
    img[rect(3, 7, 12, 9)] = b[0]
    img[rect(2, 6, 13, 6)] = b[1]
    for x in (4, 11):
        img[rect(x, 1, x, 4)] = band[2]
        img[rect(x, 10, x, 14)] = band[2]
    return p.finish(img)


def village_chest(p):
    return _chest(p, 'blue' if p.id != 'ruvo' else 'red', 'gold', True)


def sign(p):
    img = canvas()
    w = p.r('wood')
    img[rect(7, 8, 8, 15)] = w[1]
    img[rect(7, 8, 7, 15)] = w[2]
    board = rect(2, 2, 13, 8)
    p.flat(img, board, w, 0.6)
    for y, (a, b) in ((4, (4, 11)), (6, (4, 9))):
        img[y, a:b] = w[0]
    return p.finish(img)


# --- more props ---------------------------------------------------------------------------

def bush(p):
    img = canvas()
    m = (ellipse(8, 10, 6, 4.5) | ellipse(5.5, 8, 3, 3) | ellipse(10.5, 7.5, 3.2, 3.2)) & rect(1, 3, 14, 14)
    p.sphere(img, m, p.r('leaf'), 7, 8.5, 6.5, 5.5)
    for (x, y) in ((5, 9), (10, 8), (8, 12)):
        if m[y, x]:
            img[y, x] = p.r('red')[2]
            img[y - 1, x] = p.r('red')[3]
    return p.finish(img)


def lamp_post(p):
    img = canvas()
    i = p.r('iron')
    img[rect(7, 5, 8, 14)] = i[1]
    img[rect(7, 5, 7, 14)] = i[2]
    img[rect(5, 14, 10, 14)] = i[1]
    glass = rect(5, 1, 10, 4)
    f = p.r('yellow')
    img[glass] = f[2]
    img[rect(5, 1, 7, 2)] = f[3]
    img[rect(4, 0, 11, 0)] = 0
    img[rect(5, 0, 10, 0)] = i[1] if False else 0
    return p.finish(img)


def barrel(p):
    img = canvas()
    w = p.r('wood')
    m = ellipse(8, 9, 5.5, 6) & rect(2, 2, 13, 15) & rect(0, 3, 15, 14)
    p.body(img, m, w, cylinder_light(2, 13))
    for y in (5, 12):
        img[m & rect(0, y, 15, y)] = p.r('iron')[1]
    img[rect(4, 3, 11, 3) & m] = w[3]
    return p.finish(img)


def crate(p):
    img = canvas()
    w = p.r('wood')
    m = rect(2, 3, 13, 14)
    p.flat(img, m, w, 0.5)
    img[rect(3, 4, 12, 13)] = w[2]
    for k in range(10):
        img[4 + k, 3 + k] = p.dk('wood')
        img[4 + k, 12 - k] = p.dk('wood') if k not in (4, 5) else w[2]
    img[rect(2, 3, 13, 3)] = w[3]
    return p.finish(img)


def well(p):
    img = canvas()
    s = p.r('stone')
    ring = ellipse(8, 11, 6, 3.5) & rect(1, 8, 14, 14) | rect(2, 11, 13, 14)
    p.body(img, ring, s, rim_light(ring, 0.5))
    hole = ellipse(8, 10.5, 4, 1.8)
    img[hole] = p.r('water')[0]
    w = p.r('wood')
    img[rect(2, 2, 2, 10)] = w[1]
    img[rect(13, 2, 13, 10)] = w[1]
    roof = poly([(1, 4), (8, 0.5), (15, 4)]) | rect(1, 3, 14, 3)
    p.flat(img, roof, p.r('red'), 0.55)
    img[rect(7, 4, 8, 6)] = w[0]
    img[rect(7, 7, 8, 8)] = w[3]
    return p.finish(img)


def bucket(p, full=False):
    """A wooden bucket with iron hoops and a wire handle; full, water shows at the rim."""
    img = canvas()
    w = p.r('wood')
    i = p.r('iron')
    body = poly([(3, 6), (13, 6), (12, 15), (4, 15)])
    p.body(img, body, w, cylinder_light(3, 13))
    for y in (8, 13):
        img[body & rect(0, y, 15, y)] = i[1]
    rim = ellipse(8, 6, 5.5, 1.6)
    img[rim] = w[3]
    inner = ellipse(8, 6, 4.2, 1.0)
    img[inner] = p.r('water')[2] if full else w[0]
    if full:
        img[rect(6, 5, 7, 5) & inner] = p.r('water')[3]
    handle = line_mask(3, 6, 8, 1) | line_mask(8, 1, 13, 6)
    img[handle & ~rim] = i[2]
    return p.finish(img)


def mushrooms(p):
    img = canvas()
    for cx, cy, r in ((5.5, 9, 3.2), (11, 11, 2.4)):
        stem = rect(int(cx) - 1, int(cy), int(cx), int(cy) + 3)
        img[stem] = p.r('white')[2]
        cap = ellipse(cx, cy, r, r * 0.75) & rect(0, 0, 15, int(cy))
        p.sphere(img, cap, p.r('red'), cx, cy, r, r * 0.75)
        if not p.tiny:
            img[int(cy) - 1, int(cx) - 1] = p.r('white')[3]
    return p.finish(img)


def glowcap(p):
    """Three pale-blue caps that glow at night (ambient life lights them)."""
    img = canvas()
    b = p.r('blue')
    for cx, cy, r in ((4.5, 10, 2.6), (9.5, 8, 3.2), (12.5, 12, 2.0)):
        stem = rect(int(cx), int(cy), int(cx), int(cy) + 3)
        img[stem] = p.r('white')[2]
        cap = ellipse(cx, cy, r, r * 0.7) & rect(0, 0, 15, int(cy))
        p.sphere(img, cap, b, cx, cy, r, r * 0.7)
        if not p.tiny:
            img[int(cy) - 1, int(cx)] = b[3]
    return p.finish(img)


def weeds(p):
    img = canvas()
    g = p.r('green')
    for x0, h in ((3, 6), (7, 9), (11, 7), (5, 4)):
        for k in range(h):
            x = x0 + (1 if k > h * 0.6 and x0 % 2 else 0)
            img[14 - k, x] = g[2] if k < h - 2 else g[3]
        img[14 - h // 2, x0 - 1] = g[1]
        img[15 - h // 2, x0 + 1] = g[1]
    return p.finish(img)


def lily_pad(p):
    img = canvas()
    g = p.r('green')
    m = ellipse(8, 9, 5, 3.5) & ~poly([(8, 9), (13.5, 6.5), (13.5, 9)])
    p.sphere(img, m, g, 8, 9, 5, 3.5)
    img[rect(5, 6, 6, 7)] = p.r('pink')[3]
    img[6, 5] = p.r('pink')[2]
    return p.finish(img)


def log_pile(p):
    img = canvas()
    w = p.r('wood')
    b = p.r('bark')
    for (cx, cy) in ((4.5, 12), (11.5, 12), (8, 7.5)):
        m = ellipse(cx, cy, 3.3, 3.3)
        img[m] = b[1]
        end = ellipse(cx - 0.5, cy - 0.5, 2.6, 2.6)
        img[end] = w[3] if not p.tiny else w[2]
        img[int(cy) - 1, int(cx) - 1] = w[1]
    return p.finish(img)


# --- crops -------------------------------------------------------------------------------

CROPS = ['wheat', 'carrot', 'potato', 'cabbage', 'pumpkin']
CROP_STAGES = 4


def crop(p, kind, stage):
    """Growth stage 0 seeds in the soil, 1 sprout, 2 young plant, 3 ripe."""
    img = canvas()
    g = p.r('crop')
    if stage == 0:
        # little mounds of turned soil, a seed showing in each
        s = p.r('soil')
        for (x, y) in ((3, 10), (8, 12), (11, 8)):
            img[y, x:x + 3] = s[3]
            img[y + 1, x - 1:x + 4] = s[2] if not p.tiny else s[1]
            img[y + 1, x + 3] = p.dk('soil')
            img[y, x + 1] = p.r('yellow')[2]
        return img
    if stage == 1:
        for x0 in (4, 10):
            img[rect(x0, 10, x0, 13)] = g[2]
            img[9, x0 - 1] = g[3]
            img[9, x0 + 1] = g[3]
            img[10, x0 - 1] = g[2]
        return p.finish(img)
    ripe = stage == 3
    if kind == 'wheat':
        y = p.r('yellow')
        for i, x0 in enumerate((3, 7, 11)):
            top = (3 + i % 2) if ripe else 7
            img[rect(x0, top + 2, x0, 14)] = g[2] if not ripe else y[1]
            img[11, x0 + 1] = g[3]
            img[12, x0 - 1] = g[2]
            if ripe:
                # an ear of grain: alternating kernels up the stalk, a whisker on top
                for k in range(4):
                    img[top + 1 + k, x0 - 1 + (k % 2) * 2] = y[2]
                    img[top + 1 + k, x0] = y[3] if k % 2 == 0 else y[2]
                img[top, x0] = y[3]
                img[top - 1, x0 + 1] = y[2]
            else:
                img[top, x0] = g[3]
                img[top + 1, x0 + 1] = g[2]
    elif kind in ('carrot', 'potato'):
        for x0 in (4, 10):
            leaves = poly([(x0 - 2.5, 12), (x0 - 1, 5 if ripe else 7), (x0 + 0.5, 9),
                           (x0 + 2, 4 if ripe else 7), (x0 + 3, 12)])
            p.flat(img, leaves, g, 0.55)
            if ripe:
                root = ellipse(x0 + 0.5, 13, 2, 1.5)
                p.sphere(img, root, p.r('orange' if kind == 'carrot' else 'dirt'), x0 + 0.5, 13, 2, 1.5)
    elif kind == 'cabbage':
        r = 5 if ripe else 3.2
        m = ellipse(8, 10, r, r * 0.85)
        p.sphere(img, m, g, 8, 10, r, r * 0.85)
        if ripe:
            img[line_mask(8, 7, 8, 13) & m] = g[1]
            img[line_mask(5, 9, 8, 11) & m] = g[1]
    elif kind == 'pumpkin':
        vine = line_mask(1, 13, 14, 12)
        img[vine] = g[1]
        for (x, y) in ((3, 11), (12, 10)):
            leaf = ellipse(x, y, 2, 1.6)
            p.flat(img, leaf, g, 0.6)
        if ripe:
            m = ellipse(8, 10, 5, 4)
            p.sphere(img, m, p.r('orange'), 8, 10, 5, 4)
            img[line_mask(8, 7, 8, 13) & m] = p.r('orange')[0] if not p.tiny else p.r('orange')[1]
            img[rect(8, 5, 8, 6)] = g[1]
        else:
            m = ellipse(8, 11, 2.5, 2)
            p.sphere(img, m, p.r('green'), 8, 11, 2.5, 2)
    return p.finish(img)


# --- zone grounds ---------------------------------------------------------------------------

def thicket(p):
    """Dense undergrowth: dark leaf ground crossed by thorny bramble stems with berries."""
    img, rng = _noise_ground(p, 'thicket', 'leaf', 0.5, 0.85)
    lf, bark, berry = p.r('leaf'), p.r('bark'), p.r('red')
    if p.tiny:
        for x0, y0 in ((2, 3), (10, 10)):
            for k in range(5):
                img[(y0 + k) % 16, (x0 + k) % 16] = bark[3]
            img[(y0 + 2) % 16, (x0 + 4) % 16] = berry[3]
        return img
    # stems wrap across the edges so neighbouring cells join up
    for y0 in (2, 7, 12):
        x = rng.randint(0, 16)
        y = y0 + rng.randint(0, 2)
        for k in range(16):
            img[y % 16, (x + k) % 16] = bark[1] if k % 4 else bark[2]
            if k % 4 == 2:
                img[(y - 1) % 16, (x + k) % 16] = bark[3]   # a thorn
            if k % 5 == 4:
                y += 1 if rng.rand() < 0.5 else -1
    for _ in range(7):
        x, y = rng.randint(0, 16), rng.randint(0, 16)
        img[y, x] = lf[3]
        img[(y + 1) % 16, (x + 1) % 16] = lf[0]
    for _ in range(3):
        x, y = rng.randint(1, 15), rng.randint(1, 15)
        img[y, x] = berry[2]
        img[y - 1, x] = berry[3]
    return img


def marsh(p):
    """Boggy ground: sodden grass around still pools, reeds standing in them."""
    img, rng = _noise_ground(p, 'marsh', 'grass', 0.62, 0.9)
    wt, gr, reed = p.r('water'), p.r('grass'), p.r('sand')
    wet = np.zeros((16, 16), bool)
    for cx, cy, rx, ry in ((5.5, 5, 4.2, 2.4), (11.5, 11.5, 3.8, 2.3)):
        m = ellipse(cx, cy, rx, ry)
        wet |= m
        img[m] = wt[1]
        if not p.tiny:
            img[m & ~shift(m, 0, 1)] = gr[0]          # the muddy bank above each pool
            img[ellipse(cx - 0.8, cy - 0.4, rx * 0.45, ry * 0.35)] = wt[2]
    if p.tiny:
        for x, y in ((6, 3), (12, 9)):
            img[y:y + 3, x] = reed[3]
        return img
    for x, y, h in ((3, 6, 4), (4, 6, 3), (13, 12, 4), (10, 12, 3), (14, 4, 3)):
        for k in range(h):
            img[y - k, x] = reed[2] if k < h - 1 else reed[3]
        img[y - h + 1, x] = p.r('bark')[2]             # the cattail's head
    for _ in range(4):
        x, y = rng.randint(0, 16), rng.randint(0, 16)
        if not wet[y, x]:
            img[y, x] = gr[3]
    return img


# --- wild grounds ---------------------------------------------------------------------------

def forest_floor(p):
    """Leaf litter under the canopy: dark soil strewn with fallen leaves, twigs and fern sprigs."""
    img, rng = _noise_ground(p, 'forest_floor', 'soil', 0.4, 0.75)
    leaves = [p.r('leaf'), p.r('orange'), p.r('oak')]
    fern, bark = p.r('green'), p.r('bark')
    if p.tiny:
        for i, (x, y) in enumerate(((3, 3), (11, 6), (6, 12), (13, 13))):
            c = leaves[i % 3]
            img[y, x] = c[3]
            img[y, x + 1] = c[2]
        for k in range(4):
            img[9 - k, 2 + k] = fern[3]
        return img
    for i in range(12):
        x, y = rng.randint(0, 16), rng.randint(0, 16)
        c = leaves[rng.randint(0, 3)]
        img[y, x] = c[3]
        img[y, (x + 1) % 16] = c[2]
        img[(y + 1) % 16, x] = c[1]
    # a twig lying across
    x, y = rng.randint(0, 16), rng.randint(2, 14)
    for k in range(5):
        img[(y + k // 2) % 16, (x + k) % 16] = bark[2]
    # two fern sprigs: a stem with leaflets either side
    for fx, fy in ((4, 12), (12, 5)):
        for k in range(4):
            img[fy - k, fx] = fern[2]
            if k % 2:
                img[fy - k, fx - 1] = fern[3]
                img[fy - k, fx + 1] = fern[1]
    return img


def dune_grass(p):
    """Sand held by clumps of pale marram grass, the blades fanning out of each clump."""
    img = sand(p, key='dune_grass')
    g, s = p.r('grass'), p.r('sand')
    clumps = ((4, 6), (11, 13), (13, 4)) if not p.tiny else ((4, 7), (11, 13))
    for cx, cy in clumps:
        img[cy + 1, cx - 1:cx + 2] = s[1]            # the clump's shadow on the sand
        for dx, h in ((-2, 3), (-1, 4), (0, 5), (1, 4), (2, 3)):
            for k in range(h):
                x = cx + dx + (dx * k) // 4
                img[(cy - k) % 16, x % 16] = g[3] if k == h - 1 else (s[3] if p.tiny else g[2])
    return img


def cave_gravel(p):
    """Loose gravel in the dark: a scatter of lit pebbles, each with a shadow, and a glinting crystal."""
    img, rng = _noise_ground(p, 'cave_gravel', 'slate', 0.35, 0.7)
    st, bl = p.r('stone'), p.r('blue')
    n = 5 if p.tiny else 14
    for _ in range(n):
        x, y = rng.randint(0, 15), rng.randint(0, 15)
        img[y, x] = st[3]
        img[y, x + 1] = st[2]
        img[y + 1, x] = p.dk('slate', 0.6) if p.tiny else p.r('slate')[0]
        img[y + 1, x + 1] = p.dk('slate', 0.6) if p.tiny else p.r('slate')[0]
    img[10, 5] = bl[3]
    img[11, 5] = bl[2]
    return img


def cave_floor(p):
    """Worn rock underfoot: darker than gravel, with a few hairline cracks."""
    img, rng = _noise_ground(p, 'cave_floor', 'slate', 0.5, 0.85)
    r = p.r('slate')
    dark = p.dk('slate', 0.6) if p.tiny else r[0]
    for x0, y0, steps in ((2, 4, 6), (9, 11, 5)):
        x, y = x0, y0
        for _ in range(steps):
            img[y % 16, x % 16] = dark
            x += 1
            y += 1 if rng.rand() < 0.4 else 0
    if not p.tiny:
        for _ in range(5):
            x, y = rng.randint(0, 16), rng.randint(0, 16)
            img[y, x] = r[3]
    return img


def scree(p):
    """Broken stone on a mountainside: angular shards lit on top, with tufts of heather between."""
    img, rng = _noise_ground(p, 'scree', 'stone', 0.35, 0.7)
    st, heather = p.r('stone'), p.r('purple')
    dark = p.dk('stone', 0.6) if p.tiny else st[0]
    shards = ((2, 2, 5), (9, 4, 4), (4, 9, 4), (11, 11, 5), (0, 13, 3))
    for x0, y0, w in (shards if not p.tiny else shards[:3]):
        for k in range(w):
            img[y0 % 16, (x0 + k) % 16] = st[3]
            img[(y0 + 1) % 16, (x0 + k) % 16] = st[2]
        img[(y0 + 2) % 16, (x0 + 1) % 16:(x0 + w) % 16 or 16] = dark
    for hx, hy in ((13, 7), (7, 14)):
        img[hy, hx] = heather[3]
        img[hy, hx + 1] = heather[2]
        img[hy + 1, hx] = p.r('green')[1] if not p.tiny else p.r('green')[2]
    return img


def cliff(p):
    """A rock face of broken facets: each facet one shade, lit along its upper edge, split from the
    next by a dark crack. Facets wrap at the edges so a run of cliff joins up."""
    img = canvas()
    st = p.r('stone')
    rng = p.rng('cliff')
    seeds = [(rng.uniform(0, 16), rng.uniform(0, 16)) for _ in range(6 if not p.tiny else 4)]
    shades = [st[1], st[2], st[1], st[2], st[1], st[2]] if not p.tiny else [st[2], p.dk('stone', 0.8)] * 2
    dark = p.dk('stone', 0.55) if p.tiny else st[0]
    owner = np.zeros((16, 16), int)
    for y in range(16):
        for x in range(16):
            best = None
            for i, (sx, sy) in enumerate(seeds):
                dx = min(abs(x - sx), 16 - abs(x - sx))
                dy = min(abs(y - sy), 16 - abs(y - sy)) * 1.4   # flatter facets: ledges
                d = dx * dx + dy * dy
                if best is None or d < best[0]:
                    best = (d, i)
            owner[y, x] = best[1]
    for y in range(16):
        for x in range(16):
            o = owner[y, x]
            img[y, x] = shades[o]
            if owner[(y + 1) % 16, x] != o or owner[y, (x + 1) % 16] != o:
                img[y, x] = dark                      # the crack below and right of a facet
            elif owner[(y - 1) % 16, x] != o and not p.tiny:
                img[y, x] = st[3]                     # the lit lip along its top
            elif owner[(y + 2) % 16, x] != o:
                img[y, x] = st[1] if not p.tiny else p.dk('stone', 0.7)   # its overhang's shadow
    return img


def ferns(p):
    """A fern brake: arching fronds over dark leaf mould, thick enough to hide in."""
    img, rng = _noise_ground(p, 'ferns', 'leaf', 0.45, 0.8)
    g = p.r('green')
    fronds = ((3, 13, 1), (9, 7, -1), (13, 15, -1), (6, 3, 1)) if not p.tiny else ((4, 12, 1), (11, 6, -1))
    for x0, y0, lean in fronds:
        x, y = float(x0), float(y0)
        for k in range(7):
            xi, yi = int(round(x)) % 16, int(y) % 16
            img[yi, xi] = g[2] if k < 5 else g[3]
            if k % 2 == 1 and not p.tiny:           # leaflets either side of the stem
                img[yi, (xi - 1) % 16] = g[3]
                img[(yi + 1) % 16, (xi + 1) % 16] = g[1]
            elif k % 2 == 1:
                img[yi, (xi + lean) % 16] = g[3]
            x += 0.5 * lean
            y -= 1
    return img


def heath(p):
    """Thin mountain turf: short grass worn to bare earth in patches, small stones, sprigs of heather."""
    img, rng = _noise_ground(p, 'heath', 'grass', 0.55, 0.9)
    d, st, he = p.r('path'), p.r('stone'), p.r('purple')
    n = seamless_noise(p.rng('heath_bare'))
    bare = n > (0.62 if not p.tiny else 0.66)
    img[bare] = d[1] if not p.tiny else d[2]
    for x, y in (((3, 5), (12, 11), (8, 14)) if not p.tiny else ((3, 5), (12, 11))):
        img[y, x] = st[3]
        img[y, x + 1] = st[2]
        img[y + 1, x:x + 2] = p.dk('stone', 0.6) if p.tiny else st[0]
    for x, y in ((6, 9), (13, 3)):
        img[y, x] = he[3]
        img[y - 1, x] = he[2]
        img[y + 1, x] = p.r('green')[1] if not p.tiny else p.r('green')[2]
    return img


def bog(p):
    """Sodden ground: dark, matted sedge over black mud, with water glinting in the footprints."""
    img, rng = _noise_ground(p, 'bog', 'grass', 0.7, 0.95)
    w, g, soil = p.r('water'), p.r('grass'), p.r('soil')
    n = seamless_noise(p.rng('bog_mud'))
    img[n > 0.6] = soil[1] if not p.tiny else soil[2]
    for x, y in (((4, 4), (11, 9), (6, 13)) if not p.tiny else ((4, 4), (11, 10))):
        img[y, x:x + 2] = w[1] if not p.tiny else w[2]
        img[y, x + 1] = w[3]
    # sedge: short pale blades in fans of three
    for x, y in (((2, 10), (9, 3), (13, 14), (12, 6)) if not p.tiny else ((2, 10), (12, 5))):
        img[y, x] = g[3]
        img[y - 1, x - 1] = p.r('sand')[2]
        img[y - 1, x + 1] = g[3]
        img[y - 2, x] = p.r('sand')[3]
    return img


def trail_gate(p, across=False):
    """Where a trail leaves the map: the wall breaks off at two squared stones, and the path runs
    on between them, worn down the middle. `across`: the trail runs east-west through a side wall."""
    img = path(p, key='trail_gate')
    st = p.r('stone')
    dark = p.dk('stone', 0.55) if p.tiny else st[0]
    r = p.r('path')
    rut = r[1] if not p.tiny else p.dk('path', 0.85)
    for a0 in (0, 12):
        inner = a0 + 3 if a0 == 0 else a0      # the stone's face toward the path
        if across:
            img[rect(0, a0, 15, a0 + 3)] = st[2]
            img[rect(0, a0, 15, a0)] = st[3]
            img[rect(0, inner, 15, inner)] = dark
            for x in (5, 11):
                img[a0:a0 + 4, x] = dark
        else:
            img[rect(a0, 0, a0 + 3, 15)] = st[2]
            img[rect(a0, 0, a0 + 3, 0)] = st[3]
            img[rect(inner, 0, inner, 15)] = dark
            for y in (5, 11):
                img[y, a0:a0 + 4] = dark       # the courses of the stones
    for k in range(0, 16, 3):
        if across:
            img[8, k] = rut
        else:
            img[k, 7] = rut
    return img
