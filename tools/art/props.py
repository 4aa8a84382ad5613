"""Prop pictures drawn over the map (trees taller than a cell, stations, the lamp post, the
fishing ripple, shadows) and the decor pictures per pack (flowers at 16 and 32 px, the tent)."""
import copy

import numpy as np

import tiles as T
from pack import Pack, load_palettes
from pix import canvas, ellipse, rect, poly, sphere_light, cylinder_light, rim_light, line_mask, shift

PROPS = 'assets/sprites/props/'
DECOR = 'assets/sprites/decor/'


# --- trees, 32x48: the foot of the trunk on the bottom row -------------------------------

def _pine(p, seed, lean=0.0, tiers=4, wide=13.0, step=8, ragged=False):
    img = canvas(32, 48)
    b = p.r('bark')
    trunk = rect(14, 36, 17, 46, 32, 48) | rect(13, 46, 18, 47, 32, 48)
    p.body(img, trunk, b, cylinder_light(13, 18, 32, 48))
    rng = np.random.RandomState(seed)
    # packs with a ramp of their own for conifers keep them apart from the grass
    ramp = p.r('pine') if 'pine' in p.ramps else p.r('leaf')
    leaf = np.zeros((48, 32), bool)
    skirts, tier_masks = [], []
    top = 2
    for i in range(tiers):
        y0 = top + i * step
        y1 = y0 + 14
        half = wide * (0.45 + 0.55 * (i + 1) / tiers)
        cx = 16 + lean * i
        tier = poly([(cx, y0), (cx + half, y1), (cx - half, y1)], 32, 48)
        if ragged:
            # needles hanging off the tier's lower edge: a notched skirt
            hem = tier & ~shift(tier, 0, -1)
            xs_ = np.mgrid[0:48, 0:32][1]
            tier &= ~(hem & ((xs_ + i) % 3 == 0))
        tier_masks.append(tier)
        leaf |= tier
        skirts.append((cx, y1, half))
    v = sphere_light(leaf, 14, 20, 15, 24, 32, 48)
    for _ in range(40):
        x, y = rng.randint(3, 29), rng.randint(4, 40)
        if leaf[y, x] and leaf[min(47, y + 1), x]:
            v[y, x] = min(0.99, v[y, x] + 0.3)
            v[y + 1, x] = max(0.0, v[y + 1, x] - 0.3)
    if p.tiny:
        # two flat tones: each tier's sunny left half light, the lower tiers tucked under it
        xs = np.mgrid[0:48, 0:32][1]
        img[leaf] = ramp[2]
        for i, (cx, y1, half) in enumerate(skirts):
            seen = tier_masks[i].copy()
            for m in tier_masks[i + 1:]:
                seen &= ~m
            img[seen & (xs < cx - 1) & shift(seen, 0, -1) & shift(seen, 0, -2)] = ramp[3]
        return p.finish(img)
    p.body(img, leaf, ramp, np.clip(v, 0, 0.99))
    if 'pine' in p.ramps:
        # the shadow each tier casts on the one below it
        for (cx, y1, half) in skirts[:-1]:
            for x in range(int(cx - half * 0.7), int(cx + half * 0.7) + 1):
                if leaf[y1 + 1, x] and (x + y1) % 3:
                    img[y1 + 1, x] = ramp[1]
    return p.finish(img)


def _oak(p, seed, lumps, acorns=True, ragged=False):
    img = canvas(32, 48)
    b = p.r('bark')
    trunk = rect(13, 28, 18, 46, 32, 48) | rect(11, 45, 20, 47, 32, 48)
    trunk |= line_mask(13, 32, 9, 26, 32, 48) | line_mask(18, 31, 23, 25, 32, 48)
    p.body(img, trunk, b, cylinder_light(11, 20, 32, 48))
    m = ellipse(16, 18, 13, 11, 32, 48)
    for (lx, ly, lr) in lumps:
        m |= ellipse(lx, ly, lr, lr * 0.9, 32, 48)
    m &= rect(1, 1, 30, 34, 32, 48)
    if ragged:
        # a leafy, broken rim instead of a smooth ball
        inner = shift(m, 0, 1) & shift(m, 0, -1) & shift(m, 1, 0) & shift(m, -1, 0)
        ys, xs = np.mgrid[0:48, 0:32]
        m &= ~(m & ~inner & ((xs * 7 + ys * 3 + seed) % 4 == 0))
    v = sphere_light(m, 15, 16, 15, 14, 32, 48)
    rng = np.random.RandomState(seed)
    for _ in range(50):
        x, y = rng.randint(3, 29), rng.randint(3, 32)
        if m[y, x] and m[y + 1, x]:
            v[y, x] = min(0.99, v[y, x] + 0.3)
            v[y + 1, x] = max(0.0, v[y + 1, x] - 0.3)
    if p.tiny:
        # flat crown, each lump lit on its upper left
        o = p.r('oak')
        img[m] = o[2]
        for (lx, ly, lr) in [(16, 18, 9)] + list(lumps):
            img[m & ellipse(lx - lr * 0.35, ly - lr * 0.4, lr * 0.55, lr * 0.4, 32, 48)] = o[3]
        return p.finish(img)
    p.body(img, m, p.r('oak'), np.clip(v, 0, 0.99))
    if acorns:
        for (x, y) in ((9, 20), (21, 14), (17, 26), (24, 23)):
            if m[y, x] and m[y + 1, x]:
                img[y, x] = p.r('wood')[3]
                img[y + 1, x] = p.r('wood')[1]
    return p.finish(img)


# The three pine looks a pack draws; the shared ones for a pack without looks of its own. Ruvo's
# grow tall, narrow and shaggy, so its woods stand apart from the other packs' in outline too.
PINES = {
    '': [{}, {'lean': 0.4, 'tiers': 5, 'wide': 11.5}, {'lean': -0.3, 'tiers': 3, 'wide': 14.5}],
    'ruvo': [{'tiers': 5, 'wide': 11.0, 'step': 6, 'ragged': True},
             {'lean': 0.3, 'tiers': 6, 'wide': 10.0, 'step': 5, 'ragged': True},
             {'lean': -0.2, 'tiers': 4, 'wide': 12.5, 'step': 7, 'ragged': True}],
}


def trees(p):
    """Three pines side by side: the plain look and two variants."""
    out = canvas(96, 48)
    looks = [_pine(p, seed, **kw) for seed, kw in enumerate(PINES.get(p.id, PINES['']), 1)]
    for i, im in enumerate(looks):
        out[:, i * 32:(i + 1) * 32] = im
    return out


# The oaks' crowns as lumps (x, y, radius) over the round middle; ruvo's spread low and wide.
OAKS = {
    '': [(4, [(6, 20, 6), (26, 20, 6), (11, 9, 7), (21, 9, 7)], {}),
         (5, [(5, 22, 5), (27, 18, 6), (16, 7, 8)], {'acorns': False}),
         (6, [(8, 24, 6), (24, 24, 6), (9, 12, 6), (23, 10, 7), (16, 6, 6)], {})],
    'ruvo': [(4, [(4, 24, 6), (28, 24, 6), (10, 12, 7), (22, 13, 7)], {'ragged': True}),
             (5, [(4, 26, 5), (27, 22, 6), (14, 9, 7), (22, 10, 5)], {'acorns': False, 'ragged': True}),
             (6, [(6, 27, 5), (26, 27, 5), (8, 15, 6), (24, 14, 6), (16, 9, 7)], {'ragged': True})],
}


def oaks(p):
    out = canvas(96, 48)
    looks = [_oak(p, seed, lumps, **kw) for seed, lumps, kw in OAKS.get(p.id, OAKS[''])]
    for i, im in enumerate(looks):
        out[:, i * 32:(i + 1) * 32] = im
    return out


def shadow(w, h):
    img = canvas(w, h)
    m = ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, w, h)
    img[m] = (10, 14, 12, 96)
    img[ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 2, w, h)] = (10, 14, 12, 128)
    return img


# --- nodes and stations --------------------------------------------------------------------

def rock(p):
    img = T.copper_rock(p)
    return img


# Ore rocks beyond copper: the pack tile's shape, drawn once more in the sprite palette.
ROCKS = {'iron_rock': T.iron_rock, 'cobalt_rock': T.cobalt_rock, 'verdite_rock': T.verdite_rock,
         'starsteel_rock': T.starsteel_rock}


def fish_spot(p):
    """The fish's shadow; the ripple overlay moves around it."""
    img = canvas()
    r = p.r('water')
    img[ellipse(8, 9, 2.5, 1, 16, 16) | rect(10, 8, 11, 10)] = r[0]
    return img


def net_spot(p):
    """Two shrimp shadows; the ripple overlay moves around them."""
    img = canvas()
    r = p.r('water')
    for (x, y) in ((6, 8), (10, 10)):
        img[rect(x, y, x + 2, y, 16, 16)] = r[0]
        img[y - 1, x + 2] = r[0]
    return img


def harpoon_spot(p):
    """The big fish: its long shadow and the fin above the water, under the ripple overlay."""
    return T.harpoon_spot(p)


def ripple(p):
    """Four frames of rings spreading out and fading, 16x16 each."""
    out = canvas(64, 16)
    r = p.r('water')
    w = p.r('white')
    for f in range(4):
        img = canvas()
        for k, base in enumerate((2.0, 4.5)):
            rad = base + f * 1.2
            ring = ellipse(8, 9, rad, rad * 0.55) & ~ellipse(8, 9, rad - 1, rad * 0.55 - 1)
            c = w[3] if f + k < 3 else r[3]
            for y, x in zip(*np.nonzero(ring)):
                if (x + y + f) % 3 != 0:
                    img[y, x] = c
        sp = [(4, 3), (11, 2), (12, 5), (3, 6)][f]
        img[sp[1], sp[0]] = w[3]
        out[:, f * 16:(f + 1) * 16] = img
    return out


def fire(p):
    """Four frames of a camp fire: the same stones and logs, a flickering flame."""
    out = canvas(64, 16)
    for i, pts in enumerate(T.FIRE_FLAMES):
        out[:, i * 16:(i + 1) * 16] = T.camp_fire(p, pts, i)
    return out


def furnace(p):
    """A stone furnace two cells high with a chimney."""
    img = canvas(16, 32)
    s = p.r('stone')
    body = rect(1, 12, 14, 31, 16, 32)
    chimney = rect(9, 1, 13, 11, 16, 32)
    p.body(img, body, s, rim_light(body, 0.55))
    p.body(img, chimney, s, rim_light(chimney, 0.5))
    for y in range(14, 31, 4):
        off = 0 if (y // 4) % 2 else 3
        for x in range(1 + off, 15, 6):
            img[y, x] = s[1]
        img[y, 2:14][img[y, 2:14, 3] > 0] = s[1]
    mouth = ellipse(7.5, 25, 4, 4, 16, 32) & rect(3, 21, 12, 30, 16, 32)
    f = p.r('fire')
    img[mouth] = f[0]
    img[mouth & ellipse(7.5, 28, 3, 2.2, 16, 32)] = f[2]
    img[mouth & ellipse(7.5, 29, 2, 1.2, 16, 32)] = f[3]
    img[rect(1, 12, 14, 12, 16, 32)] = s[3]
    return p.finish(img)


def anvil(p):
    return T.anvil(p)


def lamp_post(p):
    return T.lamp_post(p)


def bed(p):
    return T.bed(p)


def task_board(p):
    return T.task_board(p)


def island_stone(p):
    """A standing stone two cells high with glowing marks."""
    img = canvas(16, 32)
    s = p.r('stone')
    m = poly([(3, 31.5), (3.5, 10), (5.5, 3), (10, 2), (12.5, 9), (13, 31.5)], 16, 32)
    p.body(img, m, s, np.clip(cylinder_light(3, 12, 16, 32) * 0.85 + 0.1, 0, 0.99))
    g = p.r('blue')
    for (x, y) in ((8, 8), (7, 10), (9, 12), (8, 14), (8, 16), (7, 19), (9, 19), (8, 22)):
        img[y, x] = g[3] if (x + y) % 2 else g[2]
    gr = p.r('grass')
    for x in (2, 4, 12, 13):
        img[31, x] = gr[2]
        img[30, x] = gr[3]
    return p.finish(img)


# --- decor per pack -------------------------------------------------------------------------

def flowers(p, look, size):
    """A clump of flowers without ground (the cell's floor shows through). At 32 px the same
    clump is drawn with petals and leaves of its own, not an enlarged copy."""
    img = canvas(size, size)
    k = size / 16
    rng = np.random.RandomState(10 + look)
    colors = [p.r('red'), p.r('yellow'), p.r('white'), p.r('purple'), p.r('pink'), p.r('blue')]
    pick = [colors[(look * 2 + i) % len(colors)] for i in range(3)]
    g = p.r('grass')
    spots = [(4 + rng.randint(0, 2), 5 + rng.randint(0, 2)), (10 + rng.randint(0, 2), 4 + rng.randint(0, 3)),
             (7 + rng.randint(0, 2), 10 + rng.randint(0, 2)), (12, 11 + rng.randint(0, 2))][:3 + look % 2]
    for i, (x, y) in enumerate(spots):
        c = pick[i % 3]
        cx, cy = (x + 0.5) * k, (y + 0.5) * k
        stem = line_mask(cx, cy + 1 * k, cx + (i % 2 - 0.5) * k, min(size - 1, cy + 4 * k), size, size)
        img[stem] = g[1]
        if size >= 32:
            leaf = ellipse(cx + 2.2, cy + 5, 1.8, 0.9, size, size)
            img[leaf] = g[2]
            for dx, dy, shade in ((0, -2, 3), (-2, 0, 2), (2, 0, 2), (0, 2, 1), (-1.5, -1.5, 3), (1.5, 1.5, 1)):
                img[ellipse(cx + dx, cy + dy, 1.3, 1.3, size, size)] = c[shade]
            img[ellipse(cx, cy, 1.1, 1.1, size, size)] = p.r('yellow')[3]
        else:
            xi, yi = int(cx), int(cy)
            img[yi - 1, xi] = c[3]
            img[yi, xi - 1] = c[2]
            img[yi, xi + 1] = c[1]
            img[yi + 1, xi] = c[1]
            img[yi, xi] = p.r('yellow')[3] if c is not pick[1] else p.r('orange')[2]
    return p.finish(img)


def tent(p):
    """A canvas tent, two cells wide and high."""
    img = canvas(32, 32)
    cloth = p.r('sand')
    body = poly([(16, 3), (30.5, 30), (1.5, 30)], 32, 32)
    v = rim_light(body, 0.55)
    xs = np.mgrid[0:32, 0:32][1]
    v = np.where(xs > 16, v - 0.25, v)
    p.body(img, body, cloth, np.clip(v, 0, 0.99))
    door = poly([(16, 14), (21, 30), (11, 30)], 32, 32)
    img[door] = p.r('wood')[0] if not p.tiny else p.dk('wood')
    img[line_mask(16, 1, 16, 4, 32, 32)] = p.r('wood')[1]
    img[rect(0, 30, 31, 31, 32, 32) & body] = cloth[1]
    for x in (3, 28):
        img[rect(x, 29, x, 31, 32, 32)] = p.r('wood')[1]
    return p.finish(img)


def _calm(p):
    """The pack with its stipple softened: on a 16 px rock the ore must show through it."""
    if not p.dither:
        return p
    q = copy.copy(p)
    q.dither = p.dither * 0.3
    return q


def pictures(p):
    """Every prop picture as one pack draws it: (name, picture, kind, frames)."""
    c = _calm(p)
    out = [('trees', trees(p), 'sheet', None), ('oaks', oaks(p), 'sheet', None),
           ('copper_rock', rock(c), 'icon', None), ('fishing_spot', fish_spot(p), 'icon', None)]
    out += [(rid, fn(c), 'icon', None) for rid, fn in ROCKS.items()]
    out += [('net_spot', net_spot(p), 'icon', None), ('harpoon_spot', harpoon_spot(p), 'icon', None),
            ('ripple', ripple(p), 'grid', [4, 1]), ('fire', fire(p), 'grid', [4, 1]),
            ('furnace', furnace(p), 'sheet', None), ('anvil', anvil(p), 'icon', None),
            ('lamp_post', lamp_post(p), 'icon', None), ('bed', bed(p), 'icon', None),
            ('task_board', task_board(p), 'icon', None), ('island_stone', island_stone(p), 'sheet', None)]
    return out


PACKS = ('vantle', 'ruvo', 'tiny')


def build(out, sprite_pack):
    # The shared pictures (in the sprite palette) are what a pack without its own draws.
    out.png(PROPS + 'shadow_tree.png', shadow(32, 16), 'sheet')
    out.png(PROPS + 'shadow_small.png', shadow(16, 8), 'sheet')
    shared = copy.copy(sprite_pack)
    # the shared pines keep the leaf green they were first drawn in
    shared.ramps = {k: v for k, v in sprite_pack.ramps.items() if k != 'pine'}
    for name, img, kind, frames in pictures(shared):
        out.png(PROPS + name + '.png', img, kind, frames=frames)
    pal = load_palettes()
    for pid in PACKS:
        pk = Pack(pid, pal[pid])
        for name, img, kind, frames in pictures(pk):
            out.png(PROPS + '%s/%s.png' % (pid, name), img, kind, frames=frames)
        for look in range(3):
            out.png(DECOR + '%s/flowers_%d.png' % (pid, look), flowers(pk, look, 16), 'icon')
            out.png(DECOR + '%s/flowers_%d_32.png' % (pid, look), flowers(pk, look, 32), 'sheet')
        out.png(DECOR + '%s/tent.png' % pid, tent(pk), 'sheet')
