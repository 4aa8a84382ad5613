"""Item and skill icons by family: one shape script per family, tinted per material or tier."""
import numpy as np

from pix import (canvas, ellipse, rect, poly, line_mask, rim_light, sphere_light, cylinder_light,
                 shift, mirror)
import tiles


def thick_line(x0, y0, x1, y1, width=2):
    m = line_mask(x0, y0, x1, y1)
    if width >= 2:
        m |= line_mask(x0 + 1, y0, x1 + 1, y1)
    return m


def diag_light(m, base=0.5):
    """Light value for a thin diagonal piece: its upper-left side lit."""
    v = np.full(m.shape, base)
    v[m & ~shift(m, 1, 0)] = base + 0.35
    v[m & ~shift(m, -1, 0)] = base - 0.3
    return np.clip(v, 0, 0.99)


# --- materials -----------------------------------------------------------------------------

def logs(p, wood='wood', bark='bark'):
    img = canvas()
    for (x0, y0) in ((2, 8), (5, 4)):
        body = poly([(x0, y0 + 3), (x0 + 7, y0 - 1), (x0 + 9, y0 + 2.5), (x0 + 2, y0 + 6.5)])
        p.body(img, body, p.r(bark), diag_light(body, 0.45))
        end = ellipse(x0 + 8.3, y0 + 0.8, 1.9, 2.1)
        img[end] = p.r(wood)[3]
        img[int(y0 + 0.8), int(x0 + 8.3)] = p.r(wood)[1]
    return p.finish(img)


def ore(p, fleck, rock='stone'):
    img = canvas()
    m = (ellipse(8, 9.5, 6, 4.5) | ellipse(6, 7, 3.5, 3)) & rect(1, 3, 14, 14)
    p.sphere(img, m, p.r(rock), 7, 8, 6.5, 5.5)
    f = p.r(fleck)
    for (x, y) in ((5, 6), (9, 8), (6, 10), (11, 10), (8, 12)):
        if m[y, x] and m[y - 1, x]:
            img[y, x] = f[2]
            img[y - 1, x] = f[3]
            if m[y, x + 1]:
                img[y, x + 1] = f[1]
    return p.finish(img)


def coal(p):
    img = canvas()
    m = (ellipse(8, 9.5, 6, 4.5) | ellipse(6, 7, 3.5, 3)) & rect(1, 3, 14, 14)
    p.sphere(img, m, p.r('slate'), 7, 8, 6.5, 5.5)
    for (x, y) in ((5, 6), (9, 9)):
        img[y, x] = p.r('white')[2]
    return p.finish(img)


def bar(p, metal):
    img = canvas()
    top = poly([(4, 6), (12, 6), (14, 9), (2, 9)])
    front = rect(2, 9, 14, 12)
    r = p.r(metal)
    img[top] = r[3]
    p.body(img, front, r, rim_light(front, 0.45))
    img[rect(4, 6, 11, 6)] = r[3]
    img[rect(2, 9, 14, 9)] = r[2]
    img[7, 5] = p.r('white')[3]
    return p.finish(img)


def gem(p, ramp):
    img = canvas()
    r = p.r(ramp)
    m = poly([(4, 5), (12, 5), (14.5, 8), (8, 14.5), (1.5, 8)])
    img[m] = r[2]
    img[m & poly([(4, 5), (8, 5), (6, 8), (1.5, 8)])] = r[3]
    img[m & poly([(8, 5), (12, 5), (10, 8), (6, 8)])] = r[2]
    img[m & poly([(12, 5), (14.5, 8), (10, 8)])] = r[1]
    img[m & poly([(1.5, 8), (8, 8), (8, 14.5)])] = r[2]
    img[m & poly([(8, 8), (14.5, 8), (8, 14.5)])] = r[1]
    img[6, 5] = p.r('white')[3]
    return p.finish(img)


def fibre(p, ramp='leaf'):
    """A tied bundle of plant strands."""
    img = canvas()
    r = p.r(ramp)
    for i, x in enumerate((5, 7, 9, 11)):
        m = line_mask(x - 1, 3 + i % 2, x + 1 - 2 * (i % 2), 14)
        img[m] = r[2 + i % 2]
    img[rect(4, 8, 11, 9)] = p.r('bark')[2]
    img[rect(4, 9, 11, 9)] = p.r('bark')[1]
    return p.finish(img)


def scale_plate(p, ramp='orange'):
    """One rounded, ridged scale."""
    img = canvas()
    r = p.r(ramp)
    m = ellipse(8, 8.5, 5.5, 6) & rect(2, 3, 13, 14)
    p.sphere(img, m, r, 6.5, 6.5, 5, 5.5)
    for y in (7, 10):
        img[m & line_mask(4, y, 12, y)] = r[1]
    img[5, 6] = p.r('white')[3]
    return p.finish(img)


def droplet(p, ramp='blue'):
    """A drop of water, pointed at the top."""
    img = canvas()
    r = p.r(ramp)
    m = ellipse(8, 10.5, 4.5, 4) | poly([(8, 2), (11.5, 8.5), (4.5, 8.5)])
    p.sphere(img, m, r, 6.5, 8.5, 4.5, 5)
    img[8, 6] = p.r('white')[3]
    img[9, 6] = p.r('white')[2]
    return p.finish(img)


# --- fish and food ---------------------------------------------------------------------------

def fish(p, state='raw', ramp='blue'):
    img = canvas()
    body = ellipse(6.5, 8.5, 5.2, 3)
    tail = poly([(11, 8.5), (14.6, 5), (14.6, 12)])
    if state == 'raw':
        r = p.r(ramp)
    elif state == 'cooked':
        r = p.r('orange')
    else:
        r = p.r('slate')
    p.sphere(img, body, r, 6, 7.5, 5.5, 3.5)
    p.body(img, tail & ~body, r, rim_light(tail & ~body, 0.45))
    fin = poly([(5, 5.5), (9, 5.5), (8, 4)])
    img[fin & ~body] = r[1]
    img[8, 4] = p.ol
    img[7, 4] = p.r('white')[3] if state != 'burnt' else r[1]
    if state == 'cooked':
        for x in (6, 8):
            img[rect(x, 7, x, 10) & body] = p.r('orange')[1]
    if state == 'burnt':
        for (x, y) in ((6, 9), (9, 8), (7, 7)):
            img[y, x] = p.ol
    return p.finish(img)


def bread(p):
    img = canvas()
    m = ellipse(8, 9, 6, 4) & rect(0, 0, 15, 12) | rect(2, 9, 13, 12)
    p.sphere(img, m, p.r('orange'), 7, 7, 7, 5)
    for x in (5, 8, 11):
        img[rect(x, 7, x, 8)] = p.r('yellow')[3]
    return p.finish(img)


def apple(p, ramp='red'):
    img = canvas()
    m = ellipse(6.5, 9.5, 3.8, 4) | ellipse(9.5, 9.5, 3.8, 4)
    p.sphere(img, m, p.r(ramp), 7, 8.5, 6, 5)
    img[rect(8, 3, 8, 5)] = p.r('bark')[2]
    img[rect(9, 3, 10, 4)] = p.r('green')[2]
    return p.finish(img)


def pie(p):
    img = canvas()
    dish = ellipse(8, 10, 7, 3.5)
    p.flat(img, dish, p.r('white'), 0.5)
    top = ellipse(8, 9, 6, 2.8)
    p.sphere(img, top, p.r('orange'), 7, 8, 6, 3)
    for x in (5, 8, 11):
        img[9, x] = p.r('red')[2]
    return p.finish(img)


def crop_item(p, kind):
    img = canvas()
    if kind == 'wheat':
        # a sheaf: stalks fanning out from a tie, ears on top
        y = p.r('yellow')
        for (xt, yt, xb) in ((3, 5, 6), (8, 4, 8), (13, 5, 10)):
            img[line_mask(xt, yt + 2, 8, 10) | line_mask(8, 10, xb, 14)] = y[1]
            ear = ellipse(xt + 0.5, yt, 1.1, 2.4)
            p.body(img, ear, y, np.clip(rim_light(ear, 0.6), 0, 0.99))
        img[rect(6, 10, 9, 10)] = p.r('red')[2]
        img[rect(6, 11, 9, 11)] = p.r('red')[1]
    elif kind == 'carrot':
        body = poly([(5, 5), (10, 6), (4, 14.5)])
        p.body(img, body, p.r('orange'), diag_light(body))
        img[rect(7, 2, 8, 5)] = p.r('green')[2]
        img[rect(9, 3, 10, 4)] = p.r('green')[3]
    elif kind == 'potato':
        m = ellipse(8, 9, 5.5, 4)
        p.sphere(img, m, p.r('dirt'), 7, 8, 5.5, 4)
        for (x, y) in ((6, 8), (10, 10)):
            img[y, x] = p.r('dirt')[1]
    elif kind == 'cabbage':
        m = ellipse(8, 9, 6, 5)
        p.sphere(img, m, p.r('crop'), 7, 8, 6, 5)
        img[line_mask(8, 5, 8, 13) & m] = p.r('crop')[1]
    elif kind == 'pumpkin':
        m = ellipse(8, 9.5, 6.5, 5)
        p.sphere(img, m, p.r('orange'), 7, 8, 6.5, 5)
        img[line_mask(8, 5, 8, 14) & m] = p.r('orange')[1]
        img[rect(8, 3, 9, 4)] = p.r('green')[1]
    return p.finish(img)


def seeds(p, ramp):
    img = canvas()
    bag = poly([(4, 6), (12, 6), (13.5, 14), (2.5, 14)])
    p.body(img, bag, p.r('sand'), np.clip(cylinder_light(2, 13) * 0.9, 0, 0.99))
    img[rect(5, 4, 11, 5)] = p.r('sand')[3]
    img[rect(4, 6, 12, 6)] = p.r('wood')[1]
    c = p.r(ramp)
    for (x, y) in ((6, 10), (8, 11), (10, 9), (7, 12)):
        img[y, x] = c[2]
        img[y - 1, x] = c[3]
    return p.finish(img)


def potion(p, ramp):
    img = canvas()
    flask = ellipse(8, 10.5, 4.5, 4)
    neck = rect(7, 3, 8, 7)
    glass = p.r('white')
    img[neck] = glass[2]
    img[rect(6, 2, 9, 3)] = p.r('wood')[2]
    img[flask] = glass[1]
    liquid = flask & rect(0, 9, 15, 15)
    p.sphere(img, liquid, p.r(ramp), 7, 9, 4.5, 4.5)
    img[rect(5, 8, 5, 9)] = glass[3]
    img[9, 6] = glass[3]
    return p.finish(img)


def trap(p, ramp='red'):
    """A throwing snare: a weighted ball of net with a coloured band."""
    img = canvas()
    m = ellipse(8, 8.5, 6, 6)
    p.sphere(img, m, p.r('white'), 7, 7.5, 6, 6)
    band = m & rect(0, 8, 15, 9)
    img[band] = p.r(ramp)[2]
    for x in range(3, 14, 2):
        for y in range(3, 15, 2):
            if m[y, x] and not band[y, x]:
                img[y, x] = p.r('white')[1]
    img[rect(7, 8, 8, 9)] = p.r('iron')[3]
    return p.finish(img)


# --- tools, weapons, armour ------------------------------------------------------------------

def _handle(p, img, x0=3, y0=13, x1=10, y1=6):
    h = thick_line(x0, y0, x1, y1)
    p.body(img, h, p.r('wood'), diag_light(h))
    return h


def axe(p, metal):
    img = canvas()
    _handle(p, img, 3, 13, 10, 4)
    head = poly([(8, 2), (14, 3.5), (14.5, 8.5), (11, 7), (9, 6)])
    p.body(img, head, p.r(metal), rim_light(head, 0.55))
    img[rect(14, 4, 14, 8) & head] = p.r('white')[3]
    return p.finish(img)


def pickaxe(p, metal):
    img = canvas()
    _handle(p, img, 3, 13, 10, 5)
    head = poly([(2.5, 4), (7, 1.5), (11, 1.5), (15, 5), (14, 6), (10.5, 3.6), (7.5, 3.6), (3.5, 5.5)])
    p.body(img, head, p.r(metal), rim_light(head, 0.55))
    return p.finish(img)


def hoe(p, metal):
    img = canvas()
    _handle(p, img, 3, 13, 10, 4)
    blade = poly([(9.5, 2.5), (14, 2.5), (14, 8), (12, 8), (12, 4.5), (9.5, 4.5)])
    p.body(img, blade, p.r(metal), rim_light(blade, 0.55))
    return p.finish(img)


def rod(p, metal='iron'):
    img = canvas()
    stick = line_mask(2, 14, 13, 2)
    p.body(img, stick, p.r('wood'), diag_light(stick, 0.55))
    m = p.r(metal)
    img[rect(3, 11, 4, 12)] = m[2]
    img[11, 3] = m[3]
    # line guides along the rod
    for (x, y) in ((7, 8), (10, 5)):
        img[y, x] = m[3]
    img[2, 13] = m[2]
    line = line_mask(13, 3, 13, 11)
    img[line] = p.r('white')[2]
    img[rect(12, 12, 14, 13)] = p.r('red')[2]
    img[12, 12] = p.r('white')[3]
    return p.finish(img)


def net(p, metal=None):
    img = canvas()
    _handle(p, img, 2, 14, 7, 9)
    hoop = ellipse(10, 6, 4.5, 4.5) & ~ellipse(10, 6, 3.5, 3.5)
    if metal is None:
        img[hoop] = p.r('wood')[2]
    else:
        p.body(img, hoop, p.r(metal), sphere_light(hoop, 9, 4, 5, 5))
    inside = ellipse(10, 6, 3.5, 3.5)
    for y in range(16):
        for x in range(16):
            if inside[y, x] and (x + y) % 2 == 0:
                img[y, x] = p.r('white')[2]
    return p.finish(img)


def sword(p, metal):
    img = canvas()
    blade = thick_line(5, 10, 13, 2)
    r = p.r(metal)
    p.body(img, blade, r, diag_light(blade, 0.55))
    img[2, 13] = r[3]
    guard = line_mask(2, 8, 7, 13)
    img[guard] = p.r('gold')[2]
    grip = line_mask(2, 13, 4, 11)
    img[grip] = p.r('bark')[2]
    img[14, 1] = p.r('gold')[3]
    return p.finish(img)


def staff(p, ramp='purple'):
    img = canvas()
    stick = thick_line(3, 14, 10, 6)
    p.body(img, stick, p.r('wood'), diag_light(stick))
    orb = ellipse(11.5, 4.5, 3, 3)
    p.sphere(img, orb, p.r(ramp), 11.5, 4.5, 3, 3)
    img[3, 10] = p.r('white')[3]
    return p.finish(img)


def helmet(p, metal):
    img = canvas()
    dome = ellipse(8, 9, 6, 6) & rect(0, 0, 15, 10)
    p.sphere(img, dome, p.r(metal), 7, 7, 6, 6)
    rim = rect(1, 10, 14, 11)
    p.flat(img, rim, p.r(metal), 0.45)
    img[rect(7, 4, 8, 12)] = p.r(metal)[1]
    img[rect(4, 12, 5, 13)] = p.r(metal)[1]
    img[rect(10, 12, 11, 13)] = p.r(metal)[1]
    return p.finish(img)


def body_armor(p, metal):
    img = canvas()
    m = poly([(2, 2), (6, 2), (8, 4), (10, 2), (14, 2), (15, 6), (12.5, 7), (12.5, 15), (3.5, 15), (3.5, 7), (1, 6)])
    p.body(img, m, p.r(metal), np.clip(rim_light(m, 0.5) * 0.5 + cylinder_light(1, 14) * 0.5, 0, 0.99))
    img[rect(4, 9, 11, 9) & m] = p.r(metal)[1]
    img[rect(4, 12, 11, 12) & m] = p.r(metal)[1]
    return p.finish(img)


def leg_armor(p, metal):
    img = canvas()
    m = rect(3, 2, 12, 5) | rect(3, 6, 6, 14) | rect(9, 6, 12, 14)
    p.body(img, m, p.r(metal), rim_light(m, 0.5))
    img[rect(3, 3, 12, 3)] = p.r('bark')[2]
    img[rect(4, 9, 5, 10)] = p.r(metal)[3]
    img[rect(10, 9, 11, 10)] = p.r(metal)[3]
    return p.finish(img)


# --- skills ------------------------------------------------------------------------------------

def heart(p):
    img = canvas()
    m = ellipse(5.5, 6, 3.6, 3.4) | ellipse(10.5, 6, 3.6, 3.4) | poly([(2, 7), (14, 7), (8, 14)])
    p.sphere(img, m, p.r('red'), 6, 6, 7, 7)
    img[rect(4, 4, 5, 4)] = p.r('white')[3]
    return p.finish(img)


def pot(p):
    img = canvas()
    f = p.r('fire')
    flame = poly([(4, 15), (5, 12), (7, 13), (8, 11), (9, 13), (11, 12), (12, 15)])
    img[flame] = f[2]
    body = ellipse(8, 8, 6, 4.5) & rect(0, 4, 15, 12)
    p.sphere(img, body, p.r('iron'), 7, 6, 6, 5)
    img[rect(1, 4, 14, 5)] = p.r('iron')[3]
    img[rect(3, 4, 12, 4)] = p.r('iron')[1]
    for x in (5, 9):
        img[rect(x, 1, x, 2)] = p.r('white')[2]
    return p.finish(img)


def hammer_anvil(p):
    img = canvas()
    top = poly([(1, 9), (12, 9), (15, 10), (12, 11.5), (10, 11.5), (9.5, 13), (11, 14.5), (4, 14.5), (5.5, 13), (5, 11.5), (2, 11.5)])
    p.body(img, top, p.r('iron'), rim_light(top, 0.5))
    h = thick_line(6, 8, 11, 3)
    p.body(img, h, p.r('wood'), diag_light(h))
    head = poly([(8, 1), (12, 5), (14, 3), (10, -1)])
    head = rect(9, 0, 13, 3) & ~rect(13, 0, 13, 0)
    p.body(img, head, p.r('iron'), rim_light(head, 0.6))
    img[9, 1:12] = p.r('iron')[3]
    return p.finish(img)


def sprout(p):
    img = canvas()
    soil = ellipse(8, 13, 6, 2)
    p.flat(img, soil, p.r('soil'), 0.5)
    img[rect(7, 6, 8, 12)] = p.r('green')[2]
    img[rect(7, 6, 7, 12)] = p.r('green')[3]
    left = ellipse(4.5, 6, 3.2, 2) | ellipse(3, 5, 1.5, 1.5)
    right = ellipse(11.5, 4.5, 3.2, 2)
    p.sphere(img, left, p.r('green'), 4, 5, 3.5, 2.5)
    p.sphere(img, right, p.r('green'), 11, 4, 3.5, 2.5)
    return p.finish(img)


def star(p):
    img = canvas()
    pts = []
    for k in range(10):
        a = -np.pi / 2 + k * np.pi / 5
        rr = 7 if k % 2 == 0 else 3
        pts.append((8 + rr * np.cos(a), 8.5 + rr * np.sin(a)))
    m = poly(pts)
    p.sphere(img, m, p.r('purple'), 7, 7, 7, 7)
    img[5, 6] = p.r('white')[3]
    return p.finish(img)


def fish_hook(p):
    img = fish(p, 'raw', 'blue')
    return img


# Family table: item id -> drawing. Tiers and sets are the metals.
METALS = {'copper': 'copper', 'iron': 'iron', 'gold': 'gold'}


# --- later additions ---------------------------------------------------------------------------

def swordfish(p):
    img = fish(p, 'raw', 'blue')
    bill = line_mask(0, 8, 2, 8)
    img[bill] = p.r('white')[2]
    img[7, 1] = p.ol
    return p.finish(img)


def bowl(p, filling, bits):
    img = canvas()
    body = ellipse(8, 9, 6.5, 4.5) & rect(0, 9, 15, 15)
    p.sphere(img, body, p.r('wood'), 7, 10, 6, 4)
    top = ellipse(8, 9, 6, 2)
    img[top] = p.r(filling)[2]
    img[top & ~shift(top, 0, 1)] = p.r(filling)[3]
    for (x, y) in bits:
        img[y, x] = p.r('white')[3]
    for x in (6, 9):
        img[rect(x, 3, x, 5)] = p.r('white')[1]
    return p.finish(img)


def feast(p):
    img = canvas()
    plate = ellipse(8, 11, 7, 3.5)
    p.flat(img, plate, p.r('white'), 0.7)
    fishy = ellipse(7, 9, 4.5, 2.2)
    p.sphere(img, fishy, p.r('orange'), 6, 8, 4, 2)
    tail = poly([(10.5, 9), (13.5, 7), (13.5, 11)])
    img[tail & ~fishy] = p.r('orange')[1]
    img[8, 4] = p.ol
    herb = ellipse(4, 12, 1.5, 1)
    img[herb] = p.r('green')[2]
    return p.finish(img)


def harpoon(p, metal='iron'):
    img = canvas()
    shaft = thick_line(2, 14, 11, 5)
    p.body(img, shaft, p.r('wood'), diag_light(shaft))
    head = poly([(10, 3), (15, 0.5), (13, 6)])
    p.body(img, head, p.r(metal), rim_light(head, 0.6))
    img[5, 10] = p.r(metal)[1]
    img[6, 12] = p.r(metal)[2]
    return p.finish(img)


def bird_nest(p):
    img = canvas()
    ring = ellipse(8, 11, 7, 3.5)
    p.sphere(img, ring, p.r('bark'), 7, 10, 6, 3)
    for x, y in ((3, 10), (6, 12), (10, 11), (12, 12), (8, 13)):
        img[y, x] = p.r('path')[2]
    for cx in (5.5, 8.5, 11):
        egg = ellipse(cx, 8.5, 1.6, 2)
        p.sphere(img, egg, p.r('white'), cx - 0.5, 8, 1.5, 1.5)
    img[7, 8] = p.r('blue')[3]
    return p.finish(img)


def golden_egg(p):
    img = canvas()
    shell = ellipse(8, 8.5, 4.5, 5.5)
    p.sphere(img, shell, p.r('gold'), 6.5, 6.5, 4, 4.5)
    img[6, 6] = p.r('white')[3]
    img[11, 10] = p.r('gold')[0]
    return p.finish(img)


def lens(p):
    img = canvas()
    handle = thick_line(3, 14, 6, 10)
    p.body(img, handle, p.r('wood'), diag_light(handle))
    rim = ellipse(9.5, 6.5, 5, 5)
    glass = ellipse(9.5, 6.5, 3.5, 3.5)
    p.sphere(img, rim & ~glass, p.r('gold'), 8, 5, 5, 5)
    img[glass] = p.r('water')[3]
    img[glass & ~shift(glass, 1, 1)] = p.r('white')[3]
    img[rect(11, 7, 12, 8) & glass] = p.r('water')[2]
    return p.finish(img)



# The smithing ladder, tier 1 up: each tier's metal and the ramp its tools are drawn in.
LADDER = [('copper', 'copper'), ('iron', 'iron'), ('cobalt', 'blue'), ('verdite', 'verdite'),
          ('starsteel', 'starsteel')]
# Tool kinds: the shape, and the item id of the tier-1 tool (higher tiers are <metal>_<kind>).
TOOL_SHAPES = {'axe': ('axe', axe), 'pickaxe': ('pickaxe', pickaxe), 'rod': ('rod', rod),
               'net': ('small_net', net), 'harpoon': ('harpoon', harpoon), 'hoe': ('hoe', hoe)}


def tool_id(kind, tier):
    first, _ = TOOL_SHAPES[kind]
    return first if tier == 1 else '%s_%s' % (LADDER[tier - 1][0], kind)


def shrimp(p, state='raw'):
    img = canvas()
    r = p.r('pink') if state == 'raw' else p.r('orange')
    # a curled body: shrinking segments round an arc, head top right, fan tail bottom left
    segs = [(10.5, 5.5, 2.8), (12, 8.5, 2.5), (11, 11.5, 2.2), (8.3, 12.8, 1.9), (5.8, 12, 1.6)]
    body = np.zeros((16, 16), bool)
    for (x, y, rr) in segs:
        body |= ellipse(x, y, rr, rr)
    p.sphere(img, body, r, 10, 7, 5, 5)
    for (x, y, rr) in segs[1:]:
        ring = ellipse(x, y, rr, rr) & ~ellipse(x, y, rr - 0.9, rr - 0.9)
        img[ring & body & shift(body, 1, 0)] = r[1]
    tail = poly([(5, 11), (2, 9), (2.5, 14), (5.5, 13.5)])
    img[tail & ~body] = r[2]
    img[line_mask(9, 4, 3, 2)] = r[1]
    img[line_mask(9, 5, 4, 5)] = r[1]
    img[4, 11] = p.ol
    return p.finish(img)


def grilled_swordfish(p):
    img = fish(p, 'cooked', 'blue')
    img[line_mask(0, 8, 2, 8)] = p.r('bark')[2]
    img[7, 1] = p.ol
    return p.finish(img)


def skewer(p):
    img = canvas()
    stick = line_mask(2, 14, 14, 2)
    img[stick] = p.r('wood')[2]
    for i, (cx, cy) in enumerate(((5.5, 10.5), (8.5, 7.5), (11.5, 4.5))):
        bit = ellipse(cx, cy, 1.9, 1.9)
        p.sphere(img, bit, p.r('pink' if i != 1 else 'orange'), cx - 0.5, cy - 0.5, 2, 2)
    return p.finish(img)


def item_table():
    t = {
        'logs': lambda p: logs(p),
        'oak_logs': lambda p: logs(p, 'oak', 'bark'),
        'copper_ore': lambda p: ore(p, 'copper'),
        'iron_ore': lambda p: ore(p, 'iron', 'dirt'),
        'gold_ore': lambda p: ore(p, 'gold'),
        'coal': coal,
        'copper_bar': lambda p: bar(p, 'copper'),
        'iron_bar': lambda p: bar(p, 'iron'),
        'gold_bar': lambda p: bar(p, 'gold'),
        'ruby': lambda p: gem(p, 'red'),
        'sapphire': lambda p: gem(p, 'blue'),
        'emerald': lambda p: gem(p, 'green'),
        'raw_fish': lambda p: fish(p, 'raw'),
        'cooked_fish': lambda p: fish(p, 'cooked'),
        'burnt_fish': lambda p: fish(p, 'burnt'),
        'raw_trout': lambda p: fish(p, 'raw', 'pink'),
        'cooked_trout': lambda p: fish(p, 'cooked', 'pink'),
        'burnt_trout': lambda p: fish(p, 'burnt', 'pink'),
        'bread': bread,
        'apple': apple,
        'pie': pie,
        'potion_health': lambda p: potion(p, 'red'),
        'potion_mana': lambda p: potion(p, 'blue'),
        'potion_boost': lambda p: potion(p, 'yellow'),
        'trap': lambda p: trap(p, 'red'),
        'great_trap': lambda p: trap(p, 'blue'),
        'bucket': lambda p: tiles.bucket(p),
        'staff': staff,
        'cobalt_ore': lambda p: ore(p, 'blue'),
        'cobalt_bar': lambda p: bar(p, 'blue'),
        'swordfish': swordfish,
        'fish_stew': lambda p: bowl(p, 'orange', ((6, 9), (10, 9))),
        'fish_feast': feast,
        'bird_nest': bird_nest,
        'golden_egg': golden_egg,
        'trait_lens': lens,
        'leaf_fibre': fibre,
        'ember_scale': scale_plate,
        'dew_pearl': droplet,
        'cobalt_sword': lambda p: sword(p, 'blue'),
        'copper_snare': lambda p: trap(p, 'copper'),
        'iron_snare': lambda p: trap(p, 'iron'),
        'cobalt_snare': lambda p: trap(p, 'blue'),
        'health_potion': lambda p: potion(p, 'red'),
        'mana_potion': lambda p: potion(p, 'blue'),
        'strength_potion': lambda p: potion(p, 'orange'),
        'focus_potion': lambda p: potion(p, 'green'),
    }
    for metal in ('copper', 'iron'):
        t[metal + '_helm'] = (lambda m: lambda p: helmet(p, m))(metal)
        t[metal + '_plate'] = (lambda m: lambda p: body_armor(p, m))(metal)
    for crop in ('wheat', 'carrot', 'potato', 'cabbage', 'pumpkin'):
        t[crop] = (lambda c: lambda p: crop_item(p, c))(crop)
    seed_colors = {'wheat': 'yellow', 'carrot': 'orange', 'potato': 'dirt', 'cabbage': 'green',
                   'pumpkin': 'orange'}
    for crop, col in seed_colors.items():
        t[crop + '_seeds'] = (lambda c: lambda p: seeds(p, c))(col)
    # The farm's crops and seeds: turnip and berry borrow the root and leaf drawings for now.
    for crop, drawn in (('carrot', 'carrot'), ('turnip', 'potato'), ('berry', 'cabbage')):
        t[crop] = (lambda c: lambda p: crop_item(p, c))(drawn)
        t[crop + '_seed'] = (lambda c: lambda p: seeds(p, c))(seed_colors[drawn])
    for kind, (_, shape) in TOOL_SHAPES.items():
        for tier, (_, ramp) in enumerate(LADDER, 1):
            t[tool_id(kind, tier)] = (lambda f, r: lambda p: f(p, r))(shape, ramp)
    for metal, ramp in LADDER[3:]:
        t[metal + '_ore'] = (lambda r: lambda p: ore(p, r))(ramp)
        t[metal + '_bar'] = (lambda r: lambda p: bar(p, r))(ramp)
    t['raw_shrimp'] = lambda p: shrimp(p, 'raw')
    t['shrimp_skewer'] = skewer
    t['grilled_swordfish'] = grilled_swordfish
    t['veg_stew'] = lambda p: bowl(p, 'yellow', ((5, 9), (8, 10), (11, 9)))
    # the upper rungs of the ladder: swords from verdite, armour from cobalt
    for metal, ramp in LADDER[3:]:
        t[metal + '_sword'] = (lambda r: lambda p: sword(p, r))(ramp)
    for metal, ramp in LADDER[2:]:
        t[metal + '_helm'] = (lambda r: lambda p: helmet(p, r))(ramp)
        t[metal + '_plate'] = (lambda r: lambda p: body_armor(p, r))(ramp)
        t[metal + '_legs'] = (lambda r: lambda p: leg_armor(p, r))(ramp)
    t['cooked_shrimp'] = lambda p: shrimp(p, 'cooked')
    for metal in METALS:
        t[metal + '_sword'] = (lambda m: lambda p: sword(p, m))(metal)
        t[metal + '_helm'] = (lambda m: lambda p: helmet(p, m))(metal)
        t[metal + '_plate'] = (lambda m: lambda p: body_armor(p, m))(metal)
        t[metal + '_legs'] = (lambda m: lambda p: leg_armor(p, m))(metal)
    return t


SKILLS = {
    'woodcutting': lambda p: axe(p, 'iron'),
    'mining': lambda p: pickaxe(p, 'iron'),
    'fishing': fish_hook,
    'cooking': pot,
    'smithing': hammer_anvil,
    'farming': sprout,
    'attack': lambda p: sword(p, 'iron'),
    'magic': star,
    'hitpoints': heart,
}
