"""Figures from the hand-drawn region grids in grids/people.txt, shaded per pack."""
import os

import numpy as np

from pix import canvas, rim_light, mirror, shift

HERE = os.path.dirname(os.path.abspath(__file__))


def load_grids(name='people.txt'):
    grids = {}
    cur = None
    with open(os.path.join(HERE, 'grids', name)) as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('#'):
                continue
            if line.startswith('== '):
                cur = line[3:].strip()
                grids[cur] = []
                continue
            if cur is not None and line:
                grids[cur].append(line)
    return grids


GRIDS = load_grids()

# Outfits: region letter -> ramp name. 'e' (eyes) is always the outline colour.
OUTFITS = {
    'player': {'h': 'hair', 's': 'skin', 'c': 'red', 'a': 'wood', 'p': 'blue', 'b': 'bark'},
    'farmer': {'h': 'hair', 's': 'skin', 'c': 'green', 'a': 'wood', 'p': 'dirt', 'b': 'bark',
               't': 'yellow', 'hat': 'hat_farmer'},
    'smith': {'h': 'bark', 's': 'skin', 'c': 'white', 'a': 'wood', 'p': 'slate', 'b': 'bark',
              'x': 'wood', 'apron': True},
    'fisher': {'h': 'yellow', 's': 'skin', 'c': 'blue', 'a': 'wood', 'p': 'sand', 'b': 'bark',
               't': 'orange', 'hat': 'hat_fisher'},
    'guard': {'h': 'hair', 's': 'skin', 'c': 'blue', 'a': 'gold', 'p': 'slate', 'b': 'bark',
              'm': 'iron', 'hat': 'hat_guard'},
    'gardener': {'h': 'yellow', 's': 'skin', 'c': 'orange', 'a': 'wood', 'p': 'green', 'b': 'bark',
                 't': 'green', 'hat': 'hat_farmer'},
    'keeper': {'h': 'white', 's': 'skin', 'c': 'purple', 'a': 'gold', 'p': 'bark', 'b': 'bark',
               'x': 'gold', 'apron': True},
}


def regions(facing, legs=None, outfit=None):
    rows = [list(r) for r in GRIDS[facing]]
    if legs:
        for i, r in enumerate(GRIDS[legs]):
            rows[12 + i] = list(r)
    o = outfit or {}
    if o.get('hat') and facing in ('down', 'up', 'left'):
        for i, r in enumerate(GRIDS[o['hat']]):
            for x, ch in enumerate(r):
                if ch != '.':
                    rows[1 + i][x] = ch
    if o.get('apron') and facing == 'down':
        for i, r in enumerate(GRIDS['apron']):
            for x, ch in enumerate(r):
                if ch != '.':
                    rows[9 + i][x] = ch
    return rows


def draw(p, rows, outfit):
    """Region grid -> shaded, outlined 16x16 figure."""
    img = canvas()
    letters = set(ch for r in rows for ch in r if ch != '.')
    for ch in letters:
        m = np.array([[c == ch for c in r] for r in rows])
        if ch == 'e':
            img[m] = p.ol
            continue
        ramp = p.r(outfit.get(ch, 'white'))
        p.body(img, m, ramp, rim_light(m, 0.5))
    return p.finish(img)


def figure(p, who, facing, step=0):
    return figure_outfit(p, OUTFITS[who], facing, step)


def attack(p, who, facing):
    return attack_outfit(p, OUTFITS[who], facing)


def figure_outfit(p, outfit, facing, step=0):
    """facing down/up/left/right; step 0 stands, 1 and 3 stride, 2 passes."""
    base = 'left' if facing == 'right' else facing
    legs = None
    if step == 1:
        legs = base + '_legs_a'
    elif step == 3:
        legs = base + '_legs_b'
    img = draw(p, regions(base, legs, outfit), outfit)
    if facing == 'right':
        img = mirror(img)
    return img


def attack_outfit(p, outfit, facing):
    """The attack frame: body leaning into the swing, arm and blade out in front."""
    img = figure_outfit(p, outfit, facing)
    steel = p.r('iron')
    if facing == 'down':
        img = np.roll(img, 1, axis=0)
        img[0] = 0
        for k in range(4):
            img[12 + k if 12 + k < 16 else 15, 13] = steel[3 - (k > 1)]
        img[11, 13] = p.r('skin')[2]
    elif facing == 'up':
        img = np.roll(img, -1, axis=0)
        img[15] = 0
        for k in range(4):
            img[2 + k, 2] = steel[3 - (k > 1)]
        img[6, 2] = p.r('skin')[2]
    else:
        base = img if facing == 'left' else mirror(img)
        base = np.roll(base, -1, axis=1)
        for k in range(4):
            base[10, 1 + k] = steel[3] if k < 2 else steel[2]
        base[10, 5] = p.r('skin')[2]
        img = base if facing == 'left' else mirror(base)
    return img
