"""Body plans drawn as layers: each plan gives, per facing ('front', 'back', 'side' looking left)
and lift, its masks in drawing order with the ramp and shading of each, where the face sits and
whether it walks on feet. Coordinates are in the 16 px design grid; y already holds the lift.

A layer is (mask, ramp, shading): ramp 'main', 'acc' or a palette ramp name; shading 'body' (lit
as a sphere from the plan's light), 'rim' (flat with a lit rim), 'ol' (the outline colour) or a
ramp index."""
from collections import namedtuple

Plan = namedtuple('Plan', 'layers light face feet')


def _pair(g, shape, *a):
    """A shape and its mirror image across the middle column."""
    if shape == 'e':
        cx, cy, rx, ry = a
        return g.e(cx, cy, rx, ry) | g.e(16 - cx, cy, rx, ry)
    pts = a[0]
    return g.p(pts) | g.p([(16 - x, y) for x, y in pts])


def beetle(g, side, y):
    if side == 'side':
        shell = g.e(9.5, 9.5 + y, 5, 4)
        head = g.e(4.8, 11 + y, 2.8, 2.4)
        horn = g.p([(3.5, 9.8 + y), (1.5, 4 + y), (5.8, 9 + y)])
        legs = g.r(6, 13.5 + y, 6, 14) | g.r(9, 13.5 + y, 9, 14) | g.r(12, 13.5 + y, 12, 14)
        split = g.r(9, 6 + y, 14, 6 + y) & shell
        return Plan([(legs, 'main', 0), (shell, 'main', 'body'), (split, 'main', 0), (head, 'main', 1),
                     (horn, 'acc', 'rim')], (8, 8 + y, 6, 5), (7.8, 11 + y), False)
    legs = _pair(g, 'e', 2.5, 12 + y, 1, 0.8) | _pair(g, 'e', 2.5, 9 + y, 1, 0.8)
    if side == 'back':
        shell = g.e(8, 9.5 + y, 5.5, 4.8)
        split = g.r(8, 5.5 + y, 8, 14 + y) & shell
        spots = (_pair(g, 'e', 5.5, 10 + y, 0.8, 0.8)) & shell
        return Plan([(legs, 'main', 0), (shell, 'main', 'body'), (split, 'main', 0), (spots, 'acc', 2)],
                    (6, 7 + y, 6, 5), None, False)
    shell = g.e(8, 8.5 + y, 5.8, 4.3)
    head = g.e(8, 11.5 + y, 4.2, 2.6)
    horn = g.p([(6.8, 9 + y), (8.5, 1 + y), (9.8, 9 + y)])
    return Plan([(legs, 'main', 0), (shell, 'main', 'body'), (horn, 'acc', 'rim'), (head, 'main', 1)],
                (6, 6.5 + y, 6, 5), (8, 11.5 + y), False)


def frog(g, side, y):
    if side == 'side':
        body = g.e(8.5, 11 + y, 6, 3.4) | g.e(6.5, 8 + y, 2.3, 2)
        belly = g.e(7, 13 + y, 4, 1.3) & body
        legs = g.p([(10, 13.5 + y), (15, 14.5), (12, 10 + y)])
        return Plan([(legs, 'main', 1), (body, 'main', 'body'), (belly, 'acc', 3)],
                    (6, 8 + y, 6, 5), (9.5, 8.5 + y), False)
    body = g.e(8, 11 + y, 6.5, 3.6) | _pair(g, 'e', 5.5, 7.8 + y, 2.2, 2)
    legs = _pair(g, 'p', [(1, 14.5), (2.5, 11 + y), (5, 14.5)])
    layers = [(legs, 'main', 1), (body, 'main', 'body')]
    if side == 'front':
        layers.append((g.e(8, 13 + y, 4, 1.4) & body, 'acc', 3))
        layers.append((g.r(5, 11 + y, 10, 11 + y), 'main', 0))
    else:
        layers.append((_pair(g, 'e', 5, 11 + y, 0.9, 0.9) | g.e(8, 9.5 + y, 1, 1), 'acc', 1))
    return Plan(layers, (6, 8 + y, 6, 5), (8, 7.8 + y), False)


def wisp(g, side, y):
    tip = (10, 0.8 + y) if side == 'side' else (8, 0.5 + y)
    flame = g.e(8, 9.5 + y, 4.6, 3.8) | g.p([(3.6, 9 + y), tip, (12.4, 9 + y)])
    tail = g.p([(3.8, 10 + y), (4.5, 14.5 + y), (6.5, 12.5 + y), (8, 14.8 + y), (9.5, 12.5 + y),
                (11.5, 14.5 + y), (12.2, 10 + y)])
    core = g.e(8, 10 + y, 2.6, 2.6)
    return Plan([(flame | tail, 'main', 'body'), (core & ~g.e(8, 9 + y, 2, 1.2), 'acc', 3)],
                (7, 7 + y, 5, 6), (8, 9.5 + y), False)


def snail(g, side, y):
    if side == 'side':
        foot = g.p([(1, 14.5), (1.5, 12 + y), (5, 11 + y), (14, 12.5), (15, 14.5)])
        head = g.e(3.2, 10 + y, 2.2, 2.6) | g.r(2, 5 + y, 2, 8 + y) | g.r(4, 4.5 + y, 4, 8 + y)
        shell = g.e(9.5, 8.5 + y, 4.8, 4.6)
        ring = shell & ~g.e(9.5, 8.5 + y, 3.2, 3.1) & g.e(9.5, 8.5 + y, 3.9, 3.8)
        swirl = g.e(9.5, 8.5 + y, 1.6, 1.5) & ~g.e(9.5, 8.5 + y, 0.7, 0.7)
        return Plan([(foot | head, 'acc', 'rim'), (shell, 'main', 'body'), (ring | swirl, 'main', 1),
                     (g.r(2, 5 + y, 2, 5 + y) | g.r(4, 4.5 + y, 4, 4.5 + y), 'main', 0)],
                    (8, 6 + y, 6, 6), (6, 10.5 + y), False)
    shell = g.e(8, 8 + y, 5.5, 5.2)
    ring = shell & ~g.e(8, 8 + y, 3.7, 3.5) & g.e(8, 8 + y, 4.5, 4.2)
    foot = g.e(8, 13.5 + y, 6, 1.6)
    if side == 'back':
        swirl = g.e(8, 8 + y, 1.8, 1.7) & ~g.e(8, 8 + y, 0.8, 0.8)
        return Plan([(foot, 'acc', 'rim'), (shell, 'main', 'body'), (ring | swirl, 'main', 1)],
                    (6, 6 + y, 6, 6), None, False)
    head = g.e(8, 11.5 + y, 3.8, 2.8) | g.r(6, 5 + y, 6, 9 + y) | g.r(10, 5 + y, 10, 9 + y)
    return Plan([(foot, 'acc', 'rim'), (shell, 'main', 'body'), (ring, 'main', 1), (head, 'acc', 'rim'),
                 (g.r(6, 5 + y, 6, 5 + y) | g.r(10, 5 + y, 10, 5 + y), 'main', 0)],
                (6, 6 + y, 6, 6), (8, 11.5 + y), False)


def bush(g, side, y):
    cx = 8.5 if side == 'side' else 8
    body = g.e(cx, 10 + y, 6.3, 4.6)
    crown = g.p([(cx - 4, 6.5 + y), (cx - 2.5, 1.5 + y), (cx - 0.5, 5.5 + y)]) | \
        g.p([(cx - 0.5, 5.5 + y), (cx + 1.5, 0.8 + y), (cx + 4.5, 6.5 + y)])
    thorns = g.p([(1.2, 9 + y), (2.5, 8 + y), (2.5, 10 + y)]) | g.p([(14.8, 9 + y), (13.5, 8 + y), (13.5, 10 + y)]) | \
        g.p([(3, 13.5 + y), (2, 14.5), (4.5, 14 + y)]) | g.p([(13, 13.5 + y), (14, 14.5), (11.5, 14 + y)])
    berries = [(5, 8), (11, 7), (12, 11), (4, 11)] if side != 'front' else [(4, 8), (12, 8)]
    dots = None
    for bx, by in berries:
        d = g.r(bx, by + y, bx, by + y)
        dots = d if dots is None else dots | d
    return Plan([(thorns, 'acc', 1), (crown, 'leaf', 'rim'), (body, 'main', 'body'), (dots & body, 'acc', 3)],
                (6, 8 + y, 7, 6), (cx, 10.5 + y), True)


def owl(g, side, y):
    if side == 'side':
        body = g.e(8, 9.5 + y, 5, 5.3) | g.p([(6, 5.5 + y), (7.5, 1.5 + y), (9.5, 5 + y)])
        wing = g.e(10.3, 10.5 + y, 3, 3.6)
        disc = g.e(5.5, 8 + y, 2.4, 2.3)
        beak = g.p([(3.5, 8.5 + y), (1.8, 9.5 + y), (3.5, 10.5 + y)])
        return Plan([(body, 'main', 'body'), (wing, 'main', 1), (disc, 'acc', 'rim'), (beak, 'yellow', 2)],
                    (6, 7 + y, 6, 6), (8.5, 8 + y), True)
    tufts = _pair(g, 'p', [(3.5, 6 + y), (3.8, 1.2 + y), (6.8, 4.5 + y)])
    body = g.e(8, 9.5 + y, 5.5, 5.3) | tufts
    wings = _pair(g, 'e', 3.2, 10.5 + y, 1.6, 3.5)
    if side == 'back':
        bars = (g.r(5, 9 + y, 10, 9 + y) | g.r(6, 11 + y, 9, 11 + y)) & body
        return Plan([(body, 'main', 'body'), (wings, 'main', 1), (bars, 'main', 1)],
                    (6, 7 + y, 6, 6), None, True)
    discs = _pair(g, 'e', 5.6, 8 + y, 2.5, 2.3)
    belly = g.e(8, 12.5 + y, 2.8, 1.8)
    beak = g.p([(7, 9 + y), (9, 9 + y), (8, 11 + y)])
    return Plan([(body, 'main', 'body'), (wings, 'main', 1), (belly, 'acc', 2), (discs, 'acc', 'rim'),
                 (beak, 'yellow', 2)], (6, 7 + y, 6, 6), (8, 8 + y), True)


def crab(g, side, y):
    if side == 'side':
        body = g.e(8.5, 11 + y, 5, 3.2)
        claw = g.e(2.6, 8 + y, 2.1, 2.2) & ~g.p([(0, 6.5 + y), (2.6, 8 + y), (0, 8.5 + y)])
        back_claw = g.e(12.5, 7.5 + y, 1.7, 1.8)
        arm = g.r(3, 10 + y, 5, 10 + y)
        legs = g.r(7, 13.5 + y, 7, 14) | g.r(10, 13.5 + y, 10, 14) | g.r(13, 13 + y, 13, 14)
        return Plan([(back_claw, 'main', 1), (legs, 'main', 0), (body, 'main', 'body'), (arm | claw, 'main', 'rim')],
                    (7, 9 + y, 6, 4), (8.5, 10.5 + y), False)
    body = g.e(8, 11 + y, 5.6, 3.3)
    claws = _pair(g, 'e', 2.6, 6.8 + y, 2.1, 2.1) & ~_pair(g, 'p', [(2.6, 3.5 + y), (2.6, 6.8 + y), (4.5, 4 + y)])
    arms = _pair(g, 'r', [(3, 8.5 + y), (4.5, 8.5 + y), (4.5, 10 + y), (3, 10 + y)])
    legs = _pair(g, 'p', [(2, 13.5 + y), (1, 14.5), (3.5, 14 + y)])
    layers = [(legs, 'main', 0), (arms, 'main', 1), (body, 'main', 'body'), (claws, 'main', 'rim')]
    if side == 'front':
        layers.append((g.e(8, 12.5 + y, 3, 1.2) & body, 'acc', 3))
    else:
        layers.append((_pair(g, 'e', 5.5, 10.5 + y, 0.8, 0.8) & body, 'acc', 2))
    return Plan(layers, (6, 9 + y, 6, 4), (8, 10.5 + y), False)


def gull(g, side, y):
    if side == 'side':
        body = g.e(9, 10.5 + y, 5, 3.6) | g.e(5.2, 7 + y, 2.8, 2.6)
        beak = g.p([(3, 6.5 + y), (0.5, 7.8 + y), (3, 8.8 + y)])
        wing = g.p([(7, 8.5 + y), (14, 7.5 + y), (12, 12.5 + y), (8, 12 + y)])
        tail = g.p([(13, 10 + y), (15.5, 9 + y), (15, 12.5 + y)])
        return Plan([(tail, 'acc', 1), (body, 'main', 'body'), (wing, 'acc', 'rim'), (beak, 'yellow', 2)],
                    (6, 7 + y, 6, 5), (8, 7 + y), True)
    body = g.e(8, 10.5 + y, 4.5, 4) | g.e(8, 6.5 + y, 3.3, 3)
    wings = _pair(g, 'p', [(4.5, 8 + y), (0.8, 11 + y), (2, 13 + y), (5, 12.5 + y)])
    layers = [(wings, 'acc', 'rim'), (body, 'main', 'body')]
    if side == 'front':
        layers.append((g.p([(6.8, 8.5 + y), (9.2, 8.5 + y), (8, 10.5 + y)]), 'yellow', 2))
    else:
        layers.append((g.e(8, 10.5 + y, 3, 3) & ~g.e(8, 13 + y, 2, 1), 'acc', 2))
    return Plan(layers, (6, 6 + y, 6, 6), (8, 6.5 + y), True)


def fish(g, side, y):
    if side == 'side':
        body = g.e(7, 9 + y, 5.5, 3.6)
        tail = g.p([(11.5, 9 + y), (15.2, 5.2 + y), (14.2, 9 + y), (15.2, 12.8 + y)])
        fins = g.p([(4.5, 6 + y), (8, 2.5 + y), (10, 6 + y)]) | g.p([(6, 12 + y), (8.5, 14.5 + y), (9.5, 12 + y)])
        stripe = g.r(4, 9 + y, 10, 9 + y) & body
        return Plan([(tail | fins, 'acc', 'rim'), (body, 'main', 'body'), (stripe, 'acc', 3)],
                    (5, 7 + y, 6, 4), (7.5, 8.5 + y), False)
    body = g.e(8, 9 + y, 4.2, 4.6)
    fins = _pair(g, 'p', [(4.5, 8 + y), (1, 6.5 + y), (1.5, 11 + y), (4.5, 10.5 + y)]) | \
        g.p([(6.8, 5 + y), (8, 1.2 + y), (9.4, 5 + y)]) | g.p([(7, 13 + y), (8, 14.5 + y), (9, 13 + y)])
    layers = [(fins, 'acc', 'rim'), (body, 'main', 'body')]
    if side == 'back':
        layers.append((g.r(8, 5 + y, 8, 13 + y) & body, 'acc', 2))
    return Plan(layers, (6, 7 + y, 5, 5), (8, 9 + y), False)


def wave(g, side, y):
    d = -1 if side == 'side' else 0
    body = g.e(8, 11 + y, 5.8, 3.8) | g.p([(2.4, 11 + y), (4.5 + d, 4 + y), (9 + d, 1.5 + y), (13.5 + d, 3.5 + y),
                                          (11.5 + d, 5.5 + y), (9.5 + d, 5 + y), (13.6, 11 + y)])
    curl = g.e(11 + d, 4 + y, 1.6, 1.2) & body
    foam = (g.r(4 + d, 4 + y, 4 + d, 4 + y) | g.r(6 + d, 2 + y, 7 + d, 2 + y) | g.r(10 + d, 2 + y, 11 + d, 2 + y) |
            g.r(13 + d, 4 + y, 13 + d, 4 + y))
    return Plan([(body, 'main', 'body'), (curl, 'main', 1), (foam, 'acc', 3)],
                (6, 8 + y, 7, 7), (8, 10.5 + y), True)


def crystal(g, side, y):
    d = 0.5 if side == 'side' else 0
    base = g.e(8, 12 + y, 5.8, 2.8)
    shards = [g.p([(3.6 + d, 11 + y), (4.6 + d, 4 + y), (7 + d, 11 + y)]),
              g.p([(6.2 + d, 11 + y), (8.5 + d, 1 + y), (10.8 + d, 11 + y)]),
              g.p([(9.6 + d, 11 + y), (12 + d, 5 + y), (13 + d, 11 + y)])]
    layers = [(base, 'stone', 'body')]
    for s in shards:
        layers.append((s, 'main', 'rim'))
    glint = g.r(8 + int(d), 4 + y, 8 + int(d), 5 + y) | g.r(5, 7 + y, 5, 7 + y)
    layers.append((glint & (shards[0] | shards[1]), 'acc', 3))
    return Plan(layers, (6, 10 + y, 6, 3), (8, 12 + y), True)


def dusk(g, side, y):
    if side == 'side':
        body = g.e(8.5, 9 + y, 3, 3.4) | g.p([(7.5, 7 + y), (7.5, 2 + y), (10, 6 + y)])
        wing = g.p([(8, 8 + y), (12, 3 + y), (15.5, 6 + y), (14.5, 9 + y), (13, 8.5 + y), (12, 11 + y), (9, 10.5 + y)])
        return Plan([(wing, 'main', 1), (body, 'main', 'body'), (wing & ~g.e(12, 5 + y, 1.5, 1.2), 'acc', 1)],
                    (7, 7 + y, 4, 4), (8.5, 9 + y), False)
    ears = _pair(g, 'p', [(5, 7 + y), (5, 1.8 + y), (7.6, 6 + y)])
    body = g.e(8, 9 + y, 3.3, 3.5) | ears
    wings = _pair(g, 'p', [(5, 8 + y), (1.5, 4.5 + y), (0.3, 8 + y), (1, 11.5 + y), (2.5, 10 + y), (3.5, 12.5 + y),
                           (5, 11 + y)])
    web = wings & ~_pair(g, 'p', [(5, 8 + y), (1.5, 4.5 + y), (2, 6.5 + y)])
    layers = [(wings, 'main', 1), (web, 'acc', 1), (body, 'main', 'body')]
    if side == 'front':
        layers.append((g.r(7, 11.5 + y, 7, 11.5 + y) | g.r(9, 11.5 + y, 9, 11.5 + y), 'white', 3))
    return Plan(layers, (7, 7 + y, 4, 4), (8, 9 + y), False)


def mole(g, side, y):
    if side == 'side':
        body = g.e(9, 11 + y, 6, 3.5)
        snout = g.e(3, 11.5 + y, 1.6, 1.3)
        claws = g.p([(3.5, 12.5 + y), (1.5, 14.5), (4, 14.5), (6, 13 + y)])
        return Plan([(body, 'main', 'body'), (claws, 'acc', 'rim'), (snout, 'pink', 2)],
                    (7, 9 + y, 7, 4), (8, 10.5 + y), False)
    body = g.e(8, 11 + y, 6.2, 3.8)
    claws = _pair(g, 'p', [(1, 14.5), (1.5, 12 + y), (4.5, 12 + y), (4.5, 14.5)])
    layers = [(body, 'main', 'body'), (claws, 'acc', 'rim')]
    if side == 'front':
        layers.append((g.e(8, 12.3 + y, 1.8, 1.3), 'pink', 2))
        layers.append((g.e(8, 13 + y, 3.5, 1) & body & ~g.e(8, 12.3 + y, 1.8, 1.3), 'sand', 2))
    else:
        layers.append((g.r(6, 8 + y, 10, 8 + y) & body, 'main', 1))
    return Plan(layers, (6, 9 + y, 7, 4), (8, 10 + y), False)


def golem(g, side, y):
    w = 1 if side == 'side' else 0
    body = g.p([(3 + w, 14 + y), (2.5 + w, 7 + y), (5, 3.5 + y), (11, 3.5 + y), (13.5 - w, 7 + y), (13 - w, 14 + y)])
    arms = g.r(0.5 + 2 * w, 8 + y, 2.5 + w, 12.5 + y) | g.r(13.5 - w, 8 + y, 15.5 - 2 * w, 12.5 + y)
    moss = body & ~g.p([(0, 6 + y), (16, 6 + y), (16, 16), (0, 16)])
    cracks = (g.r(5, 10 + y, 5, 12 + y) | g.r(11, 9 + y, 11, 10 + y)) & body
    return Plan([(arms, 'main', 1), (body, 'main', 'body'), (cracks, 'main', 1), (moss, 'acc', 'rim')],
                (6, 6 + y, 7, 6), (8, 9 + y), True)


def flake(g, side, y):
    d = -0.5 if side == 'side' else 0
    body = g.e(8, 11 + y, 4.6, 3.8)
    spikes = g.p([(4 + d, 9 + y), (2.5 + d, 3.5 + y), (6.5 + d, 7.5 + y)]) | \
        g.p([(6.3 + d, 8 + y), (8 + d, 1.2 + y), (9.7 + d, 8 + y)]) | \
        g.p([(9.5 + d, 7.5 + y), (13.5 + d, 3.5 + y), (12 + d, 9 + y)])
    cheeks = _pair(g, 'e', 4.8, 12.5 + y, 0.8, 0.6) if side == 'front' else g.r(0, 0, -1, -1)
    return Plan([(spikes, 'acc', 'rim'), (body, 'main', 'body'), (cheeks & body, 'pink', 3)],
                (6, 9 + y, 6, 5), (8, 11 + y), True)


def ram(g, side, y):
    if side == 'side':
        body = g.e(9.5, 10.5 + y, 5, 3.5)
        head = g.e(4.2, 8 + y, 2.8, 2.6)
        horn = g.e(6.5, 6 + y, 2.4, 2.4) & ~g.e(6.5, 6 + y, 1, 1)
        wool = g.r(6, 8 + y, 14, 8 + y) & body
        return Plan([(body, 'main', 'body'), (wool, 'main', 1), (head, 'slate', 'body'), (horn, 'acc', 'rim')],
                    (7, 8 + y, 6, 5), (7.2, 8 + y), True)
    body = g.e(8, 11 + y, 5.6, 3.5)
    head = g.e(8, 7.5 + y, 3.1, 3)
    horns = _pair(g, 'e', 3.6, 6.5 + y, 2.3, 2.3) & ~_pair(g, 'e', 3.6, 6.5 + y, 1, 1)
    if side == 'back':
        return Plan([(body, 'main', 'body'), (head, 'main', 'body'), (horns, 'acc', 'rim')],
                    (6, 8 + y, 6, 5), None, True)
    return Plan([(body, 'main', 'body'), (head, 'slate', 'body'), (horns, 'acc', 'rim')],
                (6, 8 + y, 6, 5), (8, 7.5 + y), True)


def kite(g, side, y):
    if side == 'side':
        body = g.p([(2.5, 8 + y), (8, 4.5 + y), (13.5, 8 + y), (8, 12 + y)])
        tail = g.p([(11, 9 + y), (15.5, 10 + y), (13, 11 + y), (15.5, 14 + y), (11.5, 11.5 + y)])
        crest = g.p([(6.5, 5.5 + y), (9, 1 + y), (9.5, 5 + y)])
        beak = g.p([(3, 7.2 + y), (0.5, 8 + y), (3, 8.8 + y)])
        return Plan([(tail, 'acc', 'rim'), (body, 'main', 'body'), (crest, 'acc', 'rim'), (beak, 'acc', 1)],
                    (6, 6 + y, 6, 5), (8, 7.5 + y), False)
    body = g.p([(8, 3 + y), (12.5, 8.5 + y), (8, 14 + y), (3.5, 8.5 + y)])
    wings = _pair(g, 'p', [(5, 7.5 + y), (0.5, 4.5 + y), (1.5, 10.5 + y), (5, 10 + y)])
    crest = g.p([(7, 3.8 + y), (8, 0.5 + y), (9, 3.8 + y)])
    layers = [(wings, 'main', 1), (body, 'main', 'body'), (crest, 'acc', 'rim')]
    bolt = g.r(8, 10 + y, 8, 11 + y) | g.r(7, 11 + y, 7, 11 + y) | g.r(9, 12 + y, 9, 12 + y)
    layers.append((bolt & body, 'acc', 3))
    return Plan(layers, (6, 6 + y, 6, 6), (8, 8 + y), False)


def serpent(g, side, y):
    if side == 'side':
        coils = g.e(9, 12.5 + y, 5.5, 2.4) | g.e(7.5, 9.5 + y, 3.2, 2) | g.e(5.5, 6 + y, 3, 2.5)
        frill = g.p([(7, 4.5 + y), (11, 1.5 + y), (10, 6.5 + y)])
        belly = g.r(4, 13.5 + y, 13, 13.5 + y) & coils
        return Plan([(frill, 'acc', 'rim'), (coils, 'main', 'body'), (belly, 'acc', 2)],
                    (6, 7 + y, 6, 6), (8.2, 6 + y), False)
    base = g.e(8, 12.8 + y, 6.3, 2.3)
    neck = g.r(6.5, 7 + y, 9.5, 11.5 + y)
    head = g.e(8, 5.6 + y, 3.6, 2.7)
    frill = _pair(g, 'p', [(5, 5 + y), (1.2, 1.5 + y), (2, 6 + y), (5.5, 7 + y)])
    layers = [(frill, 'acc', 'rim'), (base, 'main', 'body'), (g.r(2, 11.5 + y, 13, 11.5 + y) & base, 'main', 1),
              (neck, 'main', 'body'), (head, 'main', 'body')]
    if side == 'front':
        layers.append((g.r(7.5, 8.5 + y, 8.5, 11.5 + y), 'acc', 3))
    else:
        layers.append((g.r(8, 4 + y, 8, 14 + y) & (base | neck | head), 'acc', 2))
    return Plan(layers, (6, 7 + y, 6, 6), (8, 6 + y), False)


def drake(g, side, y):
    if side == 'side':
        body = g.e(9, 10.5 + y, 4.5, 3.6) | g.e(5.2, 7 + y, 3, 2.8)
        horn = g.p([(6, 5 + y), (8.5, 1.2 + y), (7.8, 5.5 + y)])
        wing = g.p([(8, 8 + y), (12.5, 2 + y), (14.5, 8 + y)])
        tail = g.p([(12, 12 + y), (15.5, 9 + y), (15, 13.5 + y)])
        belly = g.e(8.5, 12 + y, 2.5, 1.6) & body
        return Plan([(wing, 'main', 1), (tail, 'acc', 'rim'), (body, 'main', 'body'), (belly, 'yellow', 3),
                     (horn, 'sand', 'rim')], (6, 7 + y, 6, 5), (8.2, 7 + y), True)
    body = g.e(8, 10.5 + y, 4.5, 4) | g.e(8, 6.8 + y, 3.6, 3)
    horns = _pair(g, 'p', [(5.2, 5 + y), (4, 0.8 + y), (6.8, 4 + y)])
    wings = _pair(g, 'p', [(4.5, 8 + y), (0.5, 3 + y), (1.2, 10.5 + y), (4.5, 11 + y)])
    tail = g.p([(11, 12 + y), (15, 8 + y), (14.5, 13 + y)])
    layers = [(wings, 'main', 1), (tail, 'acc', 'rim'), (body, 'main', 'body'), (horns, 'sand', 'rim')]
    if side == 'front':
        layers.append((g.e(8, 11.5 + y, 2.5, 2.2) & body, 'yellow', 3))
    else:
        layers.append((g.r(8, 5 + y, 8, 13 + y) & body, 'acc', 2))
    return Plan(layers, (6, 7 + y, 6, 5), (8, 7 + y), True)


PLANS = {f.__name__: f for f in (beetle, frog, wisp, snail, bush, owl, crab, gull, fish, wave, crystal, dusk, mole,
                                 golem, flake, ram, kite, serpent, drake)}
