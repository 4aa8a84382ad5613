"""Monster generator: each species is a body plan, a palette and a face, drawn per facing and
walking step. Walking sheets are 4x4 frames: columns down, up, left, right; rows the steps.
Tall sheets draw the same plan at twice the size into 64 px frames (8 columns, 16 rows and the
extra blocks), shaded and outlined at the new size."""
import numpy as np

from pix import canvas, ellipse, rect, poly, sphere_light, rim_light, mirror, shift
from monster_plans import PLANS

SPECIES = {
    # id: body plan, main ramp, accent ramp, eye style
    'sprigg': {'plan': 'bulb', 'ramp': 'green', 'accent': 'leaf', 'eyes': 'round'},
    'puddlet': {'plan': 'drop', 'ramp': 'blue', 'accent': 'white', 'eyes': 'round'},
    'cindra': {'plan': 'fox', 'ramp': 'orange', 'accent': 'fire', 'eyes': 'sharp'},
    'pebblet': {'plan': 'rock', 'ramp': 'stone', 'accent': 'green', 'eyes': 'sleepy'},
    'mothwing': {'plan': 'bat', 'ramp': 'purple', 'accent': 'pink', 'eyes': 'round'},
    'budcap': {'plan': 'cap', 'ramp': 'red', 'accent': 'white', 'eyes': 'sleepy'},
    'thornet': {'plan': 'beetle', 'ramp': 'leaf', 'accent': 'yellow', 'eyes': 'sharp'},
    'croakle': {'plan': 'frog', 'ramp': 'green', 'accent': 'yellow', 'eyes': 'round'},
    'mirewisp': {'plan': 'wisp', 'ramp': 'verdite', 'accent': 'white', 'eyes': 'sleepy'},
    'mossnail': {'plan': 'snail', 'ramp': 'oak', 'accent': 'sand', 'eyes': 'sleepy'},
    'thornback': {'plan': 'bush', 'ramp': 'green', 'accent': 'red', 'eyes': 'sharp'},
    'hootle': {'plan': 'owl', 'ramp': 'wood', 'accent': 'sand', 'eyes': 'round'},
    'clawdle': {'plan': 'crab', 'ramp': 'orange', 'accent': 'sand', 'eyes': 'round'},
    'skerrow': {'plan': 'gull', 'ramp': 'white', 'accent': 'iron', 'eyes': 'sharp'},
    'brinefin': {'plan': 'fish', 'ramp': 'water', 'accent': 'verdite', 'eyes': 'round'},
    'tidewell': {'plan': 'wave', 'ramp': 'blue', 'accent': 'white', 'eyes': 'sharp'},
    'quartzle': {'plan': 'crystal', 'ramp': 'purple', 'accent': 'white', 'eyes': 'round'},
    'duskwing': {'plan': 'dusk', 'ramp': 'slate', 'accent': 'pink', 'eyes': 'sharp'},
    'cindermole': {'plan': 'mole', 'ramp': 'bark', 'accent': 'fire', 'eyes': 'sleepy'},
    'bouldron': {'plan': 'golem', 'ramp': 'dirt', 'accent': 'green', 'eyes': 'sharp'},
    'frostling': {'plan': 'flake', 'ramp': 'white', 'accent': 'water', 'eyes': 'round'},
    'cragram': {'plan': 'ram', 'ramp': 'stone', 'accent': 'sand', 'eyes': 'sharp'},
    'stormkite': {'plan': 'kite', 'ramp': 'blue', 'accent': 'yellow', 'eyes': 'sharp'},
    'rimewyrm': {'plan': 'serpent', 'ramp': 'starsteel', 'accent': 'water', 'eyes': 'sharp'},
    'cindrake': {'plan': 'drake', 'ramp': 'red', 'accent': 'fire', 'eyes': 'sharp'},
}


class _Grid:
    """Shapes given in the 16 px design grid, drawn k times larger."""

    def __init__(self, k):
        self.k = k
        self.n = 16 * k

    def e(self, cx, cy, rx, ry):
        k = self.k
        return ellipse(cx * k, cy * k, rx * k, ry * k, self.n, self.n)

    def r(self, x0, y0, x1, y1):
        k = self.k
        return rect(int(round(x0 * k)), int(round(y0 * k)), int(round((x1 + 1) * k)) - 1,
                    int(round((y1 + 1) * k)) - 1, self.n, self.n)

    def p(self, pts):
        return poly([(x * self.k, y * self.k) for x, y in pts], self.n, self.n)

    def dot(self, img, x, y, c):
        img[self.r(x, y, x, y)] = c


def _body(g, plan, side, lift):
    """Body mask, its light centre and radii, and where the face sits, for a facing
    ('front', 'back', 'side' looking left); centres and radii in the design grid."""
    y = -lift
    extra = np.zeros((g.n, g.n), bool)
    if plan == 'bulb':
        m = g.e(8, 10.5 + y, 5.5, 4.5)
        stem = g.r(8, 4 + y, 8, 6 + y)
        # one big leaf leaning right, a small one left: a sprout, not a pair of ears
        leaf_r = g.p([(8.5, 4.5 + y), (10, 2.5 + y), (14, 1.8 + y), (12.5, 4.2 + y), (10, 5 + y)])
        leaf_l = g.p([(8, 5 + y), (5.5, 3.2 + y), (4, 3.5 + y), (5.5, 5 + y)])
        extra = stem | leaf_l | leaf_r
        return m, (7, 9.5 + y, 6, 5), extra, (8, 10 + y)
    if plan == 'drop':
        m = g.e(8, 10.5 + y, 5.2, 4.3) | g.p([(8, 1.5 + y), (3.4, 9 + y), (12.6, 9 + y)])
        return m, (7, 9 + y, 6, 6.5), extra, (8, 10 + y)
    if plan == 'fox':
        m = g.e(8, 10 + y, 4.6, 4) | g.e(8, 7 + y, 4, 3.2)
        ears = g.p([(4, 6 + y), (4.5, 2 + y), (7, 4.5 + y)]) | g.p([(12, 6 + y), (11.5, 2 + y), (9, 4.5 + y)])
        if side == 'side':
            tail = g.p([(11, 11 + y), (15, 5 + y), (15.5, 9 + y), (13, 13 + y)])
        else:
            tail = g.p([(11, 12 + y), (14.5, 7 + y), (15, 11 + y)])
        return m | ears, (7, 8 + y, 5, 5), tail, (8, 8 + y)
    if plan == 'rock':
        m = g.p([(3, 14 + y), (2, 9 + y), (4.5, 5 + y), (9, 4 + y), (13, 6.5 + y), (14, 12 + y), (12, 14 + y)])
        return m, (7, 8 + y, 7, 6), extra, (8, 10 + y)
    if plan == 'bat':
        m = g.e(8, 9 + y, 3.8, 3.8)
        if side == 'side':
            wings = g.p([(7, 8 + y), (12, 3 + y), (14, 9 + y), (11, 10 + y)])
        else:
            wings = g.p([(5, 8 + y), (0.5, 4 + y), (1.5, 11 + y), (5, 11 + y)]) | \
                g.p([(11, 8 + y), (15.5, 4 + y), (14.5, 11 + y), (11, 11 + y)])
        return m, (7, 8 + y, 4, 4), wings, (8, 9 + y)
    if plan == 'cap':
        cap = g.e(8, 7 + y, 6.5, 4.5) & g.r(0, 0, 15, int(8 + y))
        stalk = g.e(8, 11 + y, 3.6, 3.5)
        return stalk, (7, 10 + y, 4, 4), cap, (8, 11 + y)
    raise KeyError(plan)


def _sphere(g, p, img, mask, ramp, cx, cy, rx, ry):
    k = g.k
    p.body(img, mask, ramp, sphere_light(mask, cx * k, cy * k, rx * k, ry * k, g.n, g.n))


def draw(p, sid, facing, step, k=1, lift=None):
    """One frame; `lift` (design pixels, may be half of one) overrides the step's bob."""
    g = _Grid(k)
    spec = SPECIES[sid]
    img = canvas(g.n, g.n)
    side = 'side' if facing in ('left', 'right') else ('back' if facing == 'up' else 'front')
    if lift is None:
        lift = 1 if step in (1, 3) else 0
    if spec['plan'] in PLANS:
        img = _draw_layers(g, p, img, spec, side, step, lift)
        return p.finish(mirror(img) if facing == 'right' else img)
    body, (cx, cy, rx, ry), extra, (fx, fy) = _body(g, spec['plan'], side, lift)
    main = p.r(spec['ramp'])
    acc = p.r(spec['accent'])
    # feet first, so the body sits on them; they alternate with the step
    feet_y = 14
    for i, x in enumerate((5, 10) if side != 'side' else (6, 9)):
        up = (step == 1 and i == 0) or (step == 3 and i == 1)
        f = g.r(x, feet_y - (1 if up else 0), x + 1, feet_y - (1 if up else 0))
        img[f] = main[1]
    ly = int(round(lift)) if k == 1 else lift
    if spec['plan'] in ('cap',):
        _sphere(g, p, img, extra, main, cx, cy - 4, rx + 3, ry + 1)
        for (x, y) in ((5, 4), (10, 5), (8, 3)):
            yy = int(np.floor((y - ly) * k))
            if 0 <= yy < g.n and extra[yy, x * k]:
                g.dot(img, x, y - ly, acc[3])
        _sphere(g, p, img, body & ~extra, p.r('sand'), cx, cy, rx, ry)
    else:
        if extra.any() and spec['plan'] in ('fox', 'bat'):
            # tails and wings sit behind the body
            p.body(img, extra & ~body, acc if spec['plan'] == 'fox' else main,
                   np.clip(rim_light(extra, 0.55), 0, 0.99))
        _sphere(g, p, img, body, main, cx, cy, rx, ry)
        if spec['plan'] == 'bulb':
            p.body(img, extra, acc, np.clip(rim_light(extra, 0.6), 0, 0.99))
            g.dot(img, 12, 3 - ly, acc[1])
            g.dot(img, 11, 3 - ly, acc[1])
            g.dot(img, 10, 4 - ly, acc[1])
        if spec['plan'] == 'drop':
            img[g.r(5, 6 - ly, 5, 7 - ly)] = acc[3]
            g.dot(img, 4, 8 - ly, acc[3])
        if spec['plan'] == 'rock':
            moss = body & ~shift(body, 0, 2 * k)
            img[moss] = acc[2]
            img[moss & ~shift(body, 0, k)] = acc[3]
            img[g.r(10, 9 - ly, 11, 9 - ly)] = main[1]
        if spec['plan'] == 'fox':
            img[g.r(5, 4 - ly, 5, 5 - ly)] = acc[3]
            img[g.r(11, 4 - ly, 11, 5 - ly)] = acc[3]
            belly = g.e(8, 11 - ly, 2.5, 2) & body
            img[belly] = p.r('yellow')[3]
    if side != 'back':
        _face(g, p, img, spec['eyes'], fx, fy, side)
    else:
        # the back: a darker patch where the face would be, and a stripe
        fyi = int(fy) if k == 1 else fy
        img[g.r(7, fyi - 1, 8, fyi)] = main[1]
    if facing == 'right':
        img = mirror(img)
    return p.finish(img)


def _feet(g, img, side, step, color):
    """Feet alternate with the step, so the body sits on them."""
    feet_y = 14
    for i, x in enumerate((5, 10) if side != 'side' else (6, 9)):
        up = (step == 1 and i == 0) or (step == 3 and i == 1)
        img[g.r(x, feet_y - (1 if up else 0), x + 1, feet_y - (1 if up else 0))] = color


def _draw_layers(g, p, img, spec, side, step, lift):
    plan = PLANS[spec['plan']](g, side, -lift)
    ramps = {'main': p.r(spec['ramp']), 'acc': p.r(spec['accent'])}
    if plan.feet:
        _feet(g, img, side, step, ramps['main'][1])
    for mask, ramp_id, shade in plan.layers:
        ramp = ramps.get(ramp_id) or p.r(ramp_id)
        if shade == 'body':
            _sphere(g, p, img, mask, ramp, *plan.light)
        elif shade == 'rim':
            p.body(img, mask, ramp, np.clip(rim_light(mask, 0.55), 0, 0.99))
        elif shade == 'ol':
            img[mask] = p.ol
        else:
            img[mask] = ramp[shade]
    if side != 'back' and plan.face:
        _face(g, p, img, spec['eyes'], plan.face[0], plan.face[1], side)
    return img


def _face(g, p, img, style, fx, fy, side):
    fy = int(fy) if g.k == 1 else fy
    white = p.r('white')[3]
    if side == 'side':
        xs = [int(fx) - 3]
        mouth = [(int(fx) - 4, fy + 2)]
    else:
        xs = [int(fx) - 3, int(fx) + 2]
        mouth = [(int(fx) - 1, fy + 2), (int(fx), fy + 2)]
    for x in xs:
        if style == 'round':
            img[g.r(x, fy - 1, x + 1, fy + 1)] = p.ol
            g.dot(img, x, fy - 1, white)
        elif style == 'sharp':
            img[g.r(x, fy, x + 1, fy)] = p.ol
            g.dot(img, x + (1 if x > fx else 0), fy - 1, p.ol)
            g.dot(img, x + (0 if x > fx else 1), fy + 1, p.ol)
            g.dot(img, x, fy, white if x < fx else p.ol)
        else:  # sleepy
            img[g.r(x, fy, x + 1, fy)] = p.ol
    for (x, y) in mouth:
        g.dot(img, x, y, p.ol)


def still(p, sid):
    return draw(p, sid, 'down', 0)


def walk_sheet(p, sid):
    sheet = np.zeros((64, 64, 4), np.uint8)
    for step in range(4):
        for col, facing in enumerate(('down', 'up', 'left', 'right')):
            sheet[step * 16:step * 16 + 16, col * 16:col * 16 + 16] = draw(p, sid, facing, step)
    return sheet


# --- tall sheets --------------------------------------------------------------------------

TALL_K = 2
TALL_FACINGS = ('down', 'up', 'right', 'left')    # tall rows within a block
OX, OY = 16, 18     # the doubled figure in its 64 px frame: feet on row 47, outline on 48
FEET = 48
# Species drawn tall, and whether their sheet carries the hit and death blocks.
TALL = {'sprigg': True, 'cindra': False, 'mossnail': True, 'hootle': True, 'clawdle': True, 'quartzle': True, 'cragram': True,
        'thornback': True, 'tidewell': True, 'bouldron': True, 'cindrake': True}
EXTRA = [('hit', 4), ('death', 6)]
_DIR = {'down': (0, 1), 'up': (0, -1), 'right': (1, 0), 'left': (-1, 0)}


def _squash(fig, s):
    """Pressed toward the feet to s of its height."""
    rows = np.nonzero(fig[:, :, 3].any(axis=1))[0]
    if not len(rows) or s >= 1:
        return fig
    top, low = rows[0], rows[-1]
    h = low - top + 1
    nh = max(1, int(round(h * s)))
    out = np.zeros_like(fig)
    src = np.linspace(top, low, nh).round().astype(int)
    out[low - nh + 1:low + 1] = fig[src]
    return out


def _flash(fig, color, amount):
    out = fig.copy()
    m = out[:, :, 3] > 0
    c = np.array(color[:3], float)
    out[m, :3] = (out[m, :3] * (1 - amount) + c * amount).round().astype(np.uint8)
    return out


def _thin(fig, keep):
    """Drops pixels on an ordered pattern, so a fading body breaks up instead of blurring."""
    from pix import BAYER
    h, w = fig.shape[:2]
    ys, xs = np.mgrid[0:h, 0:w]
    out = fig.copy()
    out[BAYER[ys % 4, xs % 4] >= keep] = 0
    return out


def _put(sheet, row, col, fig, dx=0, dy=0):
    frame = np.zeros((64, 64, 4), np.uint8)
    n = fig.shape[0]
    y0, x0 = OY + dy, OX + dx
    frame[y0:y0 + n, x0:x0 + n] = fig
    sheet[row * 64:(row + 1) * 64, col * 64:(col + 1) * 64] = frame


def tall_sheet(p, sid, extras=False):
    """The tall sheet and its record for monsters_tall.json."""
    rows = 16 + (4 * len(EXTRA) if extras else 0)
    sheet = np.zeros((rows * 64, 8 * 64, 4), np.uint8)
    fig = lambda facing, step=0, lift=None: draw(p, sid, facing, step, TALL_K, lift)
    for r, facing in enumerate(TALL_FACINGS):
        ux, uy = _DIR[facing]
        # standing, then six walking frames: one foot up and the body bobbing, then the other
        _put(sheet, r, 0, fig(facing))
        for c, (step, lift) in enumerate(((1, 1), (1, 0.5), (0, 0), (3, 1), (3, 0.5), (0, 0))):
            _put(sheet, r, 1 + c, fig(facing, step, lift))
        # attack: wind back, pressed down, then a lunge along the facing and back
        for c, (d, s, lift) in enumerate(((0, 1, 0), (-1, 0.92, 0), (-2, 0.85, 0), (3, 1, 1), (5, 1, 1), (2, 1, 0))):
            _put(sheet, r + 4, c, _squash(fig(facing, 0, lift), s), ux * d, uy * d)
        # idle: breathing, the body rising half a design pixel over the planted feet
        for c, lift in enumerate((0, 0, 0.5, 0.5, 0.5, 0.5, 0, 0)):
            _put(sheet, r + 8, c, fig(facing, 0, lift))
        # working: a small hop in place
        for c, dy in enumerate((0, -2, -4, -4, -2, 0)):
            _put(sheet, r + 12, c, fig(facing, 1 if dy else 0), 0, dy)
    anims = {}
    if extras:
        white, red = p.r('white')[3], p.r('red')[2]
        for b, (name, n) in enumerate(EXTRA):
            row0 = 16 + 4 * b
            anims[name] = {'row': row0, 'n': n}
            for r, facing in enumerate(TALL_FACINGS):
                ux, uy = _DIR[facing]
                base = fig(facing)
                for c in range(n):
                    if name == 'hit':
                        # a flash, then knocked back away from what it faces
                        d = (1, 2, 2, 1)[c]
                        img = _flash(base, white if c < 2 else red, (0.6, 0.35, 0.2, 0.0)[c])
                        _put(sheet, row0 + r, c, img, -ux * d, -uy * d)
                    else:
                        s = (1.0, 0.85, 0.7, 0.5, 0.32, 0.2)[c]
                        img = _squash(_flash(base, white, 0.5) if c == 0 else base, s)
                        if c >= 4:
                            img = _thin(img, (0.5, 0.25)[c - 4])
                        _put(sheet, row0 + r, c, img)
    top = int(np.nonzero(sheet[0:64, 0:64, 3].any(axis=1))[0][0])
    entry = {'feet': FEET, 'top': top, 'idle': 8}
    if anims:
        entry['anims'] = anims
    return sheet, entry
