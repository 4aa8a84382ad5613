"""Monster generator: each species is a body plan, a palette and a face, drawn per facing and
walking step. Walking sheets are 4x4 frames: columns down, up, left, right; rows the steps."""
import numpy as np

from pix import canvas, ellipse, rect, poly, sphere_light, rim_light, mirror, shift

SPECIES = {
    # id: body plan, main ramp, accent ramp, eye style
    'sprigg': {'plan': 'bulb', 'ramp': 'green', 'accent': 'leaf', 'eyes': 'round'},
    'puddlet': {'plan': 'drop', 'ramp': 'blue', 'accent': 'white', 'eyes': 'round'},
    'cindra': {'plan': 'fox', 'ramp': 'orange', 'accent': 'fire', 'eyes': 'sharp'},
    'pebblet': {'plan': 'rock', 'ramp': 'stone', 'accent': 'green', 'eyes': 'sleepy'},
    'mothwing': {'plan': 'bat', 'ramp': 'purple', 'accent': 'pink', 'eyes': 'round'},
    'budcap': {'plan': 'cap', 'ramp': 'red', 'accent': 'white', 'eyes': 'sleepy'},
}


def _body(plan, side, lift):
    """Body mask, its light centre and radii, and where the face sits, for a facing
    ('front', 'back', 'side' looking left)."""
    y = -lift
    extra = np.zeros((16, 16), bool)
    if plan == 'bulb':
        m = ellipse(8, 10.5 + y, 5.5, 4.5)
        stem = rect(8, 4 + y, 8, 6 + y)
        # one big leaf leaning right, a small one left: a sprout, not a pair of ears
        leaf_r = poly([(8.5, 4.5 + y), (10, 2.5 + y), (14, 1.8 + y), (12.5, 4.2 + y), (10, 5 + y)])
        leaf_l = poly([(8, 5 + y), (5.5, 3.2 + y), (4, 3.5 + y), (5.5, 5 + y)])
        extra = stem | leaf_l | leaf_r
        return m, (7, 9.5 + y, 6, 5), extra, (8, 10 + y)
    if plan == 'drop':
        m = ellipse(8, 10.5 + y, 5.2, 4.3) | poly([(8, 1.5 + y), (3.4, 9 + y), (12.6, 9 + y)])
        return m, (7, 9 + y, 6, 6.5), extra, (8, 10 + y)
    if plan == 'fox':
        m = ellipse(8, 10 + y, 4.6, 4) | ellipse(8, 7 + y, 4, 3.2)
        ears = poly([(4, 6 + y), (4.5, 2 + y), (7, 4.5 + y)]) | poly([(12, 6 + y), (11.5, 2 + y), (9, 4.5 + y)])
        if side == 'side':
            tail = poly([(11, 11 + y), (15, 5 + y), (15.5, 9 + y), (13, 13 + y)])
        else:
            tail = poly([(11, 12 + y), (14.5, 7 + y), (15, 11 + y)])
        return m | ears, (7, 8 + y, 5, 5), tail, (8, 8 + y)
    if plan == 'rock':
        m = poly([(3, 14 + y), (2, 9 + y), (4.5, 5 + y), (9, 4 + y), (13, 6.5 + y), (14, 12 + y), (12, 14 + y)])
        return m, (7, 8 + y, 7, 6), extra, (8, 10 + y)
    if plan == 'bat':
        m = ellipse(8, 9 + y, 3.8, 3.8)
        if side == 'side':
            wings = poly([(7, 8 + y), (12, 3 + y), (14, 9 + y), (11, 10 + y)])
        else:
            wings = poly([(5, 8 + y), (0.5, 4 + y), (1.5, 11 + y), (5, 11 + y)]) | \
                poly([(11, 8 + y), (15.5, 4 + y), (14.5, 11 + y), (11, 11 + y)])
        return m, (7, 8 + y, 4, 4), wings, (8, 9 + y)
    if plan == 'cap':
        cap = ellipse(8, 7 + y, 6.5, 4.5) & rect(0, 0, 15, int(8 + y))
        stalk = ellipse(8, 11 + y, 3.6, 3.5)
        return stalk, (7, 10 + y, 4, 4), cap, (8, 11 + y)
    raise KeyError(plan)


def draw(p, sid, facing, step):
    spec = SPECIES[sid]
    img = canvas()
    side = 'side' if facing in ('left', 'right') else ('back' if facing == 'up' else 'front')
    lift = 1 if step in (1, 3) else 0
    body, (cx, cy, rx, ry), extra, (fx, fy) = _body(spec['plan'], side, lift)
    main = p.r(spec['ramp'])
    acc = p.r(spec['accent'])
    # feet first, so the body sits on them; they alternate with the step
    feet_y = 14
    for i, x in enumerate((5, 10) if side != 'side' else (6, 9)):
        up = (step == 1 and i == 0) or (step == 3 and i == 1)
        f = rect(x, feet_y - (1 if up else 0), x + 1, feet_y - (1 if up else 0))
        img[f] = main[1]
    if spec['plan'] in ('cap',):
        p.sphere(img, extra, main, cx, cy - 4, rx + 3, ry + 1)
        for (x, y) in ((5, 4), (10, 5), (8, 3)):
            if extra[y - lift, x]:
                img[y - lift, x] = acc[3]
        p.sphere(img, body & ~extra, p.r('sand'), cx, cy, rx, ry)
    else:
        if extra.any() and spec['plan'] in ('fox', 'bat'):
            # tails and wings sit behind the body
            p.body(img, extra & ~body, acc if spec['plan'] == 'fox' else main,
                   np.clip(rim_light(extra, 0.55), 0, 0.99))
        p.sphere(img, body, main, cx, cy, rx, ry)
        if spec['plan'] == 'bulb':
            p.body(img, extra, acc, np.clip(rim_light(extra, 0.6), 0, 0.99))
            img[3 - lift, 12] = acc[1]
            img[3 - lift, 11] = acc[1]
            img[4 - lift, 10] = acc[1]
        if spec['plan'] == 'drop':
            img[rect(5, 6 - lift, 5, 7 - lift)] = acc[3]
            img[8 - lift, 4] = acc[3]
        if spec['plan'] == 'rock':
            moss = body & ~shift(body, 0, 2)
            img[moss] = acc[2]
            img[moss & ~shift(body, 0, 1)] = acc[3]
            img[rect(10, 9 - lift, 11, 9 - lift)] = main[1]
        if spec['plan'] == 'fox':
            img[rect(5, 4 - lift, 5, 5 - lift)] = acc[3]
            img[rect(11, 4 - lift, 11, 5 - lift)] = acc[3]
            belly = ellipse(8, 11 - lift, 2.5, 2) & body
            img[belly] = p.r('yellow')[3]
    if side != 'back':
        _face(p, img, spec['eyes'], fx, fy, side)
    else:
        # the back: a darker patch where the face would be, and a stripe
        img[rect(7, int(fy) - 1, 8, int(fy))] = main[1]
    if facing == 'right':
        img = mirror(img)
    return p.finish(img)


def _face(p, img, style, fx, fy, side):
    fy = int(fy)
    white = p.r('white')[3]
    if side == 'side':
        xs = [int(fx) - 3]
        mouth = [(int(fx) - 4, fy + 2)]
    else:
        xs = [int(fx) - 3, int(fx) + 2]
        mouth = [(int(fx) - 1, fy + 2), (int(fx), fy + 2)]
    for x in xs:
        if style == 'round':
            img[rect(x, fy - 1, x + 1, fy + 1)] = p.ol
            img[fy - 1, x] = white
        elif style == 'sharp':
            img[rect(x, fy, x + 1, fy)] = p.ol
            img[fy - 1, x + (1 if x > fx else 0)] = p.ol
            img[fy + 1, x + (0 if x > fx else 1)] = p.ol
            img[fy, x] = white if x < fx else p.ol
        else:  # sleepy
            img[rect(x, fy, x + 1, fy)] = p.ol
    for (x, y) in mouth:
        img[y, x] = p.ol


def still(p, sid):
    return draw(p, sid, 'down', 0)


def walk_sheet(p, sid):
    sheet = np.zeros((64, 64, 4), np.uint8)
    for step in range(4):
        for col, facing in enumerate(('down', 'up', 'left', 'right')):
            sheet[step * 16:step * 16 + 16, col * 16:col * 16 + 16] = draw(p, sid, facing, step)
    return sheet
