"""Hero sheets (small 4x7 and tall 8x16), the armour sheet, the layered people sheet."""
import numpy as np

import people
from pack import Pack, load_palettes
from pix import canvas, rim_light, mirror, shift, ellipse, rect, line_mask

SMALL_FACINGS = ('down', 'up', 'left', 'right')   # small sheet columns
TALL_FACINGS = ('down', 'up', 'right', 'left')    # tall sheet rows within a block

# The shipped heroes by the names the hero tables use: the adventurer is drawn tall, the
# scout small.
HEROES = {
    'adventurer': {'h': 'hair', 's': 'skin', 'c': 'red', 'a': 'slate', 'p': 'blue', 'b': 'slate'},
    'scout': {'h': 'hair', 's': 'skin', 'c': 'green', 'a': 'slate', 'p': 'dirt', 'b': 'slate',
              't': 'green', 'hat': 'hat_fisher'},
}
TALL_HEROES = ('adventurer',)
# Tall sheets only non-player characters wear: the adventurer's figure in their own clothes.
NPC_TALL = {
    'rue': {'h': 'hair', 's': 'skin', 'c': 'green', 'a': 'wood', 'p': 'dirt', 'b': 'bark'},
}
SMALL_HEROES = ('scout',)
ARMOR_SHEET = 'scout_armor'  # the small heroes' armour sheet (hero_armor.sheet)
# The armour sheet: grey pieces the armour painter tints; skin stays as drawn.
ARMOR = {'h': 'iron', 's': 'skin', 'c': 'iron', 'a': 'slate', 'p': 'iron', 'b': 'iron',
         'm': 'iron', 'hat': 'hat_guard'}
# Rows of a 16-pixel frame each armour slot replaces (character.json's hero_armor parts).
ARMOR_PARTS = {'head': [1, 4], 'body': [9, 11], 'legs': [12, 14]}


def hero_pack():
    """The lush palette, with a near-black outline (the armour painters keep pixels that dark)
    and hair darker than any skin tone (the tall painter tells skin by its colour)."""
    spec = dict(load_palettes()['vantle'])
    spec['style'] = dict(spec['style'], outline='fixed')
    spec['outline'] = '#100c16'
    ramps = dict(spec['ramps'])
    ramps['hair'] = ['#1e120c', '#3e2416', '#5e3620', '#7e4c2c']
    spec['ramps'] = ramps
    return Pack('heroes', spec)


def people_pack(pid):
    """A pack's own palette and outline for the people drawn in it, never stippled: a dithered
    face reads as dirt."""
    spec = dict(load_palettes()[pid])
    spec['style'] = dict(spec['style'], dither=0.0)
    return Pack(pid, spec)


# --- small sheets -------------------------------------------------------------------------

def small_sheet(p, outfit):
    sheet = np.zeros((7 * 16, 4 * 16, 4), np.uint8)
    for c, f in enumerate(SMALL_FACINGS):
        frames = [people.figure_outfit(p, outfit, f, s) for s in range(4)]
        frames.append(people.attack_outfit(p, outfit, f))
        frames += [frames[0], frames[0]]
        for r, img in enumerate(frames):
            sheet[r * 16:r * 16 + 16, c * 16:c * 16 + 16] = img
    return sheet


# --- tall sheets --------------------------------------------------------------------------

K = 2           # the tall figure is the small grid drawn at twice the size
OX, OY = 16, 18  # where the doubled 16x16 figure sits in the 64x64 frame (feet on row 47)


def _draw2x(p, rows, outfit, arm=None):
    """Regions doubled, shaded at the new size with light from the top left, 1px outline."""
    big = [''.join(ch * K for ch in r) for r in rows for _ in range(K)]
    h, w = len(big), len(big[0])
    img = np.zeros((h, w, 4), np.uint8)
    ys, xs = np.mgrid[0:h, 0:w]
    for ch in set(''.join(big)) - {'.'}:
        m = np.array([[c == ch for c in r] for r in big])
        if ch == 'e':
            img[m] = p.ol
            continue
        yy, xx = np.nonzero(m)
        # a soft gradient across the region plus lit and shaded rims
        gx = (xs - xx.min()) / max(1, xx.max() - xx.min())
        gy = (ys - yy.min()) / max(1, yy.max() - yy.min())
        v = rim_light(m, 0.55) - 0.22 * (gx + gy - 1)
        p.body(img, m, p.r(outfit.get(ch, 'white')), np.clip(v, 0, 0.99))
    return img


def _frame(p, outfit, facing, legs=None, dy=0, arm=None, tool=None, dx=0, reach=1.0, hand=None):
    base = 'left' if facing == 'right' else facing
    rows = people.regions(base, legs, outfit)
    fig = _draw2x(p, rows, outfit)
    frame = np.zeros((64, 64, 4), np.uint8)
    sub = fig
    if dy:
        # the upper body moves (breathing, bobbing); the legs stay planted
        upper = fig[:24].copy()
        sub = fig.copy()
        sub[:24] = 0
        y0 = max(0, dy)
        sub[y0:24 + dy] = upper[y0 - dy:24] if dy >= 0 else upper[-dy:24]
    frame[OY:OY + 32, OX + dx:OX + dx + 32] = sub
    if arm is not None:
        h = _arm(p, frame, base, arm, tool, reach)
        if hand is not None:
            # where the hand is, relative to the frame's centre (right faces are mirrored)
            hx, hy = h
            hand.append([int(round((63 - hx if facing == 'right' else hx) - 32)), int(round(hy - 32))])
    frame = p.finish(frame)
    if facing == 'right':
        frame = mirror(frame)
    return frame


def _fallen(p, outfit, facing, k):
    """The figure sinking to the ground: squashed toward the feet, then lying on its side."""
    fig = _frame(p, outfit, facing)
    out = np.zeros_like(fig)
    if k < 4:
        h = int(round(32 * (1 - 0.12 * k)))
        rows = np.linspace(OY, OY + 31, h).round().astype(int)
        out[OY + 32 - h:OY + 32] = fig[rows]
        return out
    body = fig[OY:OY + 32, OX:OX + 32]
    lying = np.rot90(body, 1 if facing != 'left' else -1)
    out[OY + 14:OY + 46, OX:OX + 32] = lying[0:32]
    return out


def _arm(p, frame, base, t, tool, reach=1.0):
    """A raised arm with a blade or tool, at swing phase t (0 back .. 1 through); the hand's
    point in the frame."""
    steel = p.r('iron')
    skin = p.r('skin')
    wood = p.r('wood')
    if base == 'left':
        cx, cy = 26, 40
        ang = np.pi * (0.35 - 1.0 * t)     # from up-back to down-front
        dx, dy = -np.cos(ang), -np.sin(ang)
    elif base == 'up':
        cx, cy = 42, 38
        ang = np.pi * (0.6 - 0.8 * t)
        dx, dy = np.cos(ang) * 0.6, -np.sin(ang)
    else:
        cx, cy = 44, 40
        ang = np.pi * (0.6 - 1.0 * t)
        dx, dy = np.cos(ang) * 0.7, -np.sin(ang) * 0.4 + 0.6 * t
    hx, hy = cx + dx * 4 * reach, cy + dy * 4 * reach
    frame[int(hy) - 1:int(hy) + 1, int(hx) - 1:int(hx) + 1] = skin[2]
    if tool == 'bucket':
        # a small pail hanging from the hand, tipped as it pours
        bx, by = int(hx) - 2, int(hy) + 1
        frame[by:by + 4, bx:bx + 5] = steel[1]
        frame[by:by + 1, bx:bx + 5] = steel[3]
        if t > 0.5:
            water = p.r('blue')
            frame[by + 4:by + 7, bx + 4:bx + 5] = water[3]
        return hx, hy
    length = {'sword': 12, 'harpoon': 16, 'rod': 18}.get(tool, 9)
    tip = (int(hx + dx * length), int(hy + dy * length))
    core = line_mask(int(hx), int(hy), tip[0], tip[1], 64, 64)
    m = core | shift(core, 1, 0) | shift(core, 0, 1)
    if tool == 'rod':
        frame[core] = wood[2]
        line = line_mask(tip[0], tip[1], tip[0] + int(dx * 3), 46, 64, 64)
        frame[line] = p.r('white')[3]
        return hx, hy
    mat = steel if tool in ('sword', 'harpoon') else wood
    frame[m] = mat[1]
    frame[core] = mat[3] if tool in ('sword', 'harpoon') else mat[2]
    if tool == 'hammer':
        frame[tip[1] - 2:tip[1] + 2, tip[0] - 2:tip[0] + 3] = steel[2]
    elif tool == 'pickaxe':
        # a curved head across the handle's end
        px, py = -dy, dx
        head = np.zeros((64, 64), bool)
        for k in range(-4, 5):
            x = int(round(tip[0] + px * k + dx * (abs(k) * -0.3)))
            y = int(round(tip[1] + py * k + dy * (abs(k) * -0.3)))
            if 0 <= x < 64 and 0 <= y < 64:
                head[y, x] = True
        frame[head | shift(head, 0, 1)] = steel[2]
        frame[head] = steel[3]
    elif tool == 'harpoon':
        frame[tip[1] - 1:tip[1] + 2, tip[0] - 1:tip[0] + 2] = steel[3]
    return hx, hy


def _rec(dy):
    """[top, low, brow, chin] of a frame whose upper body moved by dy."""
    return [OY + 1 + dy, OY + 2 * 15, OY + 2 * 6 + dy, OY + 2 * 9 - 1 + dy]


# Extra animation blocks below the sixteen standard rows: name -> (frames, tool, swing phases).
EXTRA_ANIMS = [
    ('hit', 4, None, None),
    ('death', 6, None, None),
    ('crush', 6, 'pickaxe', [0.0, 0.2, 0.55, 0.9, 1.0, 0.6]),
    ('pierce', 6, 'harpoon', [0.3, 0.3, 0.5, 0.8, 0.8, 0.5]),
    ('fishing', 6, 'rod', [0.2, 0.22, 0.25, 0.25, 0.22, 0.2]),
    ('watering', 6, 'bucket', [0.3, 0.45, 0.7, 0.8, 0.7, 0.45]),
]


def tall_sheet(p, outfit, extras=False):
    """The sheet, its per-frame records (reading order), the hand point of each frame whose
    hand moves (else []) and the extra animations' rows."""
    rows = 16 + (4 * len(EXTRA_ANIMS) if extras else 0)
    sheet = np.zeros((rows * 64, 8 * 64, 4), np.uint8)
    recs = [[] for _ in range(8 * rows)]
    hands = [[] for _ in range(8 * rows)]
    anims = {}
    legs_cycle = [None, 'a', 'a', None, 'b', 'b', None]
    for r, facing in enumerate(TALL_FACINGS):
        base = 'left' if facing == 'right' else facing
        # rows 0-3: standing, then six walking frames
        for c in range(7):
            lg = legs_cycle[c]
            legs = None if lg is None else '%s_legs_%s' % (base, lg)
            dy = -1 if c in (2, 5) else 0
            sheet[r * 64:(r + 1) * 64, c * 64:(c + 1) * 64] = _frame(p, outfit, facing, legs, dy)
            recs[r * 8 + c] = _rec(dy)
        # rows 4-7: six attack frames
        for c in range(6):
            t = [0.0, 0.15, 0.45, 0.75, 1.0, 1.0][c]
            sheet[(r + 4) * 64:(r + 5) * 64, c * 64:(c + 1) * 64] = _frame(p, outfit, facing, None, 0, t, 'sword',
                                                                           hand=hands[(r + 4) * 8 + c])
            recs[(r + 4) * 8 + c] = _rec(0)
        # rows 8-11: idle breathing, eight frames
        for c in range(8):
            dy = [0, 0, 1, 1, 1, 0, 0, 0][c]
            sheet[(r + 8) * 64:(r + 9) * 64, c * 64:(c + 1) * 64] = _frame(p, outfit, facing, None, dy)
            recs[(r + 8) * 8 + c] = _rec(dy)
        # rows 12-15: working (hammering, chopping), six frames
        for c in range(6):
            t = [0.1, 0.4, 0.8, 1.0, 0.6, 0.3][c]
            dy = 1 if c == 3 else 0
            sheet[(r + 12) * 64:(r + 13) * 64, c * 64:(c + 1) * 64] = _frame(p, outfit, facing, None, dy, t, 'hammer',
                                                                             hand=hands[(r + 12) * 8 + c])
            recs[(r + 12) * 8 + c] = _rec(dy)
    if not extras:
        return sheet, recs, hands, anims
    for b, (name, n, tool, phases) in enumerate(EXTRA_ANIMS):
        row0 = 16 + 4 * b
        anims[name] = {'row': row0, 'n': n}
        for r, facing in enumerate(TALL_FACINGS):
            base = 'left' if facing == 'right' else facing
            back = 1 if base == 'left' else 0  # a flinch leans away from the faced side
            if facing == 'right':
                back = -1
            for c in range(n):
                i = (row0 + r) * 8 + c
                y0, x0 = (row0 + r) * 64, c * 64
                if name == 'hit':
                    dx = [1, 2, 2, 1][c] * back
                    dy = [0, 1, 1, 0][c]
                    img = _frame(p, outfit, facing, None, dy, dx=dx)
                    recs[i] = _rec(dy)
                elif name == 'death':
                    img = _fallen(p, outfit, facing, c)
                    if c == 0:
                        recs[i] = _rec(0)
                else:
                    img = _frame(p, outfit, facing, None, 0, phases[c], tool, hand=hands[i])
                    recs[i] = _rec(0)
                sheet[y0:y0 + 64, x0:x0 + 64] = img
    return sheet, recs, hands, anims


def tall_entry(frames, hands=None, anims=None):
    """The sheet's record for heroes_tall.json: bands of the standing frame (rows of the
    frame), per frame its top and low rows with brow and chin, hand points by facing, and with
    the extra blocks their animations and the hand of each frame whose hand moves."""
    extra = {}
    if anims:
        extra = {'anims': anims, 'hands': hands}
    return dict({
        'bands': {'head': [OY + 2 * 1, OY + 2 * 5 + 1], 'body': [OY + 2 * 9, OY + 2 * 11 + 1],
                  'legs': [OY + 2 * 12, OY + 2 * 14 + 1]},
        'frames': frames,
        'hand': {'down': [9, 9], 'up': [-9, 9], 'right': [4, 9], 'left': [-4, 9]},
        'idle': 8, 'interact': 6,
    }, **extra)


# --- the layered people sheet --------------------------------------------------------------

def _layer(p, rows, keep, outfit):
    """Only the regions in `keep` of a grid, shaded and outlined on their own."""
    rr = [''.join(ch if ch in keep else '.' for ch in r) for r in rows]
    return people.draw(p, rr, outfit)


def people_sheet(p):
    """Rows: 0 bodies (skin tones), 1 trousers, 2 shirts, 3 hair, 4 armour.
    Cloth and hair are drawn in greys so the look's colours tint them; the bodies carry their
    own tone and take only light tints."""
    grey = 'white'
    sheet = np.zeros((5 * 16, 8 * 16, 4), np.uint8)
    layout = {'layers': [], 'armor_tiles': {}}
    base = [''.join(r) for r in people.regions('down')]

    def put(c, r, img):
        sheet[r * 16:r * 16 + 16, c * 16:c * 16 + 16] = img

    bodies = []
    bare = [r.replace('c', 's').replace('a', 's').replace('p', 's') for r in base]
    for i, skin in enumerate(('skin', 'sand', 'dirt')):
        put(i, 0, _layer(p, bare, 'seb', {'s': skin, 'b': 'slate'}))
        bodies.append([i, 0])
    trousers = []
    short = [r for r in base]
    short[13] = '................'
    short[14] = '................'
    wide = [r for r in base]
    wide[13] = '...pppp..pppp...'
    for i, rows in enumerate((base, short, wide)):
        put(i, 1, _layer(p, rows, 'pb', {'p': grey, 'b': 'slate'}))
        trousers.append([i, 1])
    shirts = []
    tee = [r for r in base]
    vest = [r for r in base]
    vest[10] = '...sccccccccs...'
    vest[11] = '...sccaaaaccs...'
    long = [r for r in base]
    long[11] = '...cccaaaaccc...'
    for i, rows in enumerate((tee, long, vest)):
        put(i, 2, _layer(p, rows, 'ca', {'c': grey, 'a': 'slate'}))
        shirts.append([i, 2])
    hairs = []
    short_hair = [r for r in base]
    long_hair = [r for r in base]
    for y in (6, 7, 8):
        long_hair[y] = '..h' + long_hair[y][3:13] + 'h..'
    long_hair[9] = '..h' + long_hair[9][3:13] + 'h..'
    spiky = [r for r in base]
    spiky[0] = '....h..h..h.....'
    spiky[1] = '....hhhhhhhh....'
    for i, rows in enumerate((short_hair, long_hair, spiky)):
        put(i, 3, _layer(p, rows, 'h', {'h': grey}))
        hairs.append([i, 3])
    armor = people.regions('down', None, {'hat': 'hat_guard'})
    put(0, 4, _layer(p, armor, 'm', {'m': 'iron'}))
    put(1, 4, _layer(p, base, 'ca', {'c': 'iron', 'a': 'slate'}))
    put(2, 4, _layer(p, base, 'pb', {'p': 'iron', 'b': 'iron'}))
    layout['armor_tiles'] = {'head': [0, 4], 'body': [1, 4], 'legs': [2, 4]}
    layout['armor_layers'] = {'head': 'hair', 'body': 'shirt', 'legs': 'pants'}
    layout['layers'] = [
        {'id': 'skin', 'name': 'Skin', 'options': bodies,
         'colors': ['#ffffff', '#f4e0cc', '#e6c8a8']},
        {'id': 'pants', 'name': 'Pants', 'options': trousers,
         'colors': ['#5a6acf', '#6e5a40', '#444450', '#a0a0a8']},
        {'id': 'shirt', 'name': 'Shirt', 'options': shirts,
         'colors': ['#d84a4a', '#4aa860', '#4a78d6', '#e0c040', '#9a5ad0']},
        {'id': 'hair', 'name': 'Hair', 'options': hairs, 'none': True,
         'colors': ['#5a3420', '#2a1a12', '#e0c070', '#b04a20', '#d0d0d8']},
    ]
    layout['hero_armor'] = {'sheet': ARMOR_SHEET, 'parts': ARMOR_PARTS}
    return sheet, layout
