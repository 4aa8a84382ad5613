"""The three tile packs: one shared layout, one main sheet per pack, the manifest and
contact sheets."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

import tiles as T
import people
from pack import Pack, load_palettes
from pix import canvas, scale

COLS = 16

# (name, col, row, drawer). Rows 0-4 are fixed by the content tables; 5+ are ours.
LAYOUT = [
    ('grass', 0, 0, lambda p: T.grass(p)),
    ('grass_alt', 1, 0, lambda p: T.grass(p, alt=True)),
    ('path', 2, 0, T.path),
    ('paving', 3, 0, T.paving),
    ('bridge', 4, 0, T.bridge),
    ('water', 5, 0, lambda p: T.water(p, 0)),
    ('water_2', 6, 0, lambda p: T.water(p, 1)),
    ('water_3', 7, 0, lambda p: T.water(p, 2)),
    ('sand', 8, 0, T.sand),
    ('floor_wood', 9, 0, T.floor_wood),
    ('dirt', 10, 0, T.dirt),
    ('tall_grass', 11, 0, T.tall_grass),
    ('flowers', 12, 0, T.flowers),
    ('farmland', 13, 0, T.farmland),
    ('farmland_wet', 14, 0, lambda p: T.farmland(p, wet=True)),
    ('wall', 0, 1, T.wall),
    ('wall_top', 1, 1, T.wall_top),
    ('fence', 2, 1, T.fence),
    ('door', 3, 1, T.door),
    ('portal', 4, 1, T.portal),
    ('island_stone', 5, 1, T.island_stone),
    ('hedge', 6, 1, T.hedge),
    ('roof', 7, 1, T.roof),
    ('window', 8, 1, T.window),
    ('stairs', 9, 1, T.stairs),
    ('tree', 0, 2, T.tree),
    ('oak', 1, 2, T.oak),
    ('copper_rock', 2, 2, T.copper_rock),
    ('fishing_spot', 3, 2, T.fishing_spot),
    ('stump', 4, 2, T.stump),
    ('rock_empty', 5, 2, T.rock_empty),
    ('iron_rock', 6, 2, T.iron_rock),
    ('cobalt_rock', 7, 2, T.cobalt_rock),
    ('verdite_rock', 8, 2, T.verdite_rock),
    ('starsteel_rock', 9, 2, T.starsteel_rock),
    ('net_spot', 10, 2, T.net_spot),
    ('harpoon_spot', 11, 2, T.harpoon_spot),
    ('fire', 0, 3, T.fire),
    ('furnace', 1, 3, T.furnace),
    ('anvil', 2, 3, T.anvil),
    ('task_board', 3, 3, T.task_board),
    ('bed', 4, 3, T.bed),
    ('nest', 5, 3, T.nest),
    ('trophy_shelf', 6, 3, T.trophy_shelf),
    ('cape_rack', 7, 3, T.cape_rack),
    ('village_chest', 8, 3, T.village_chest),
    ('chest', 9, 3, T.chest),
    ('sign', 10, 3, T.sign),
    ('player_down', 0, 4, lambda p: people.figure(p, 'player', 'down')),
    ('player_up', 1, 4, lambda p: people.figure(p, 'player', 'up')),
    ('player_left', 2, 4, lambda p: people.figure(p, 'player', 'left')),
    ('player_right', 3, 4, lambda p: people.figure(p, 'player', 'right')),
    ('npc_farmer', 4, 4, lambda p: people.figure(p, 'farmer', 'down')),
    ('npc_smith', 5, 4, lambda p: people.figure(p, 'smith', 'down')),
    ('npc_fisher', 6, 4, lambda p: people.figure(p, 'fisher', 'down')),
    ('npc_guard', 7, 4, lambda p: people.figure(p, 'guard', 'down')),
    ('npc_keeper', 8, 4, lambda p: people.figure(p, 'keeper', 'down')),
    ('npc_gardener', 9, 4, lambda p: people.figure(p, 'gardener', 'down')),
]
# Crops: row 5 and the start of row 6, four stages each, the same in every pack.
_i = 0
for _crop in T.CROPS:
    for _s in range(T.CROP_STAGES):
        LAYOUT.append(('crop_%s_%d' % (_crop, _s), _i % COLS, 5 + _i // COLS,
                       (lambda c, s: lambda p: T.crop(p, c, s))(_crop, _s)))
        _i += 1
LAYOUT += [
    ('bush', 4, 6, T.bush),
    ('lamp_post', 5, 6, T.lamp_post),
    ('barrel', 6, 6, T.barrel),
    ('crate', 7, 6, T.crate),
    ('well', 8, 6, T.well),
    ('mushrooms', 9, 6, T.mushrooms),
    ('weeds', 10, 6, T.weeds),
    ('lily_pad', 11, 6, T.lily_pad),
    ('log_pile', 12, 6, T.log_pile),
    ('glowcap', 13, 6, T.glowcap),
    ('cracked_wall', 14, 6, T.cracked_wall),
    ('chest_open', 15, 6, T.chest_open),
    ('shore_n', 0, 7, lambda p: T.shore(p, 'n')),
    ('shore_s', 1, 7, lambda p: T.shore(p, 's')),
    ('shore_w', 2, 7, lambda p: T.shore(p, 'w')),
    ('shore_e', 3, 7, lambda p: T.shore(p, 'e')),
    ('shore_ne', 4, 7, lambda p: T.shore(p, 'ne')),
    ('shore_nw', 5, 7, lambda p: T.shore(p, 'nw')),
    ('shore_se', 6, 7, lambda p: T.shore(p, 'se')),
    ('shore_sw', 7, 7, lambda p: T.shore(p, 'sw')),
    # ground alternates: the same ground drawn from other seeds, for mixing in by cell
    ('grass_alt_2', 8, 7, lambda p: T.grass(p, key='grass_alt_2')),
    ('path_alt', 9, 7, lambda p: T.path(p, key='path_alt')),
    ('dirt_alt', 10, 7, lambda p: T.dirt(p, key='dirt_alt')),
    ('sand_alt', 11, 7, lambda p: T.sand(p, key='sand_alt')),
    ('bucket', 12, 7, T.bucket),
    ('bucket_full', 13, 7, lambda p: T.bucket(p, full=True)),
    ('thicket', 14, 7, T.thicket),
    ('marsh', 15, 7, T.marsh),
]
# The wild maps' grounds: forest, shore, cave and pass.
LAYOUT += [
    ('forest_floor', 0, 8, T.forest_floor),
    ('dune_grass', 1, 8, T.dune_grass),
    ('cave_gravel', 2, 8, T.cave_gravel),
    ('scree', 3, 8, T.scree),
    ('cave_floor', 4, 8, T.cave_floor),
    ('cliff', 5, 8, T.cliff),
    ('ferns', 6, 8, T.ferns),
    ('heath', 7, 8, T.heath),
    ('bog', 8, 8, T.bog),
    ('trail_gate', 9, 8, T.trail_gate),
    ('trail_gate_across', 10, 8, lambda p: T.trail_gate(p, across=True)),
]
ROWS = 1 + max(r for _, _, r, _ in LAYOUT)


def packs():
    pal = load_palettes()
    return [Pack(pid, pal[pid]) for pid in ('vantle', 'ruvo', 'tiny')]


def build_sheet(p):
    step = 16 + p.gap
    w = COLS * step - p.gap
    h = ROWS * step - p.gap
    sheet = np.zeros((h, w, 4), np.uint8)
    cells = {}
    seen = set()
    for name, c, r, fn in LAYOUT:
        assert (c, r) not in seen, name
        seen.add((c, r))
        img = fn(p)
        assert img.shape == (16, 16, 4), name
        sheet[r * step:r * step + 16, c * step:c * step + 16] = img
        cells[name] = [c, r]
    return sheet, cells


def manifest_entry(p, cells):
    return {'sheet': 'assets/tiles/%s/main.png' % p.id, 'gap': p.gap, 'cols': COLS, 'rows': ROWS,
            'crops': {c: ['crop_%s_%d' % (c, s) for s in range(T.CROP_STAGES)] for c in T.CROPS},
            'cells': cells}


def contact(sheet_img, p, cells, k=4, bg=(58, 60, 70, 255)):
    """Every tile scaled up with its name under it, over a checker so transparency shows."""
    step = 16 + p.gap
    cw, ch = 16 * k + 40, 16 * k + 16
    names = sorted(cells.items(), key=lambda kv: (kv[1][1], kv[1][0]))
    per = 10
    rows = (len(names) + per - 1) // per
    out = Image.new('RGBA', (per * cw + 4, rows * ch + 18), bg)
    d = ImageDraw.Draw(out)
    font = ImageFont.load_default()
    d.text((4, 3), 'pack %s' % p.id, fill=(255, 255, 255, 255), font=font)
    for i, (name, (c, r)) in enumerate(names):
        tile = sheet_img[r * step:r * step + 16, c * step:c * step + 16]
        check = np.zeros((16, 16, 4), np.uint8)
        yy, xx = np.mgrid[0:16, 0:16]
        check[...] = (150, 150, 160, 255)
        check[((yy // 4 + xx // 4) % 2) == 0] = (120, 120, 132, 255)
        m = tile[:, :, 3] > 0
        check[m] = tile[m]
        big = Image.fromarray(scale(check, k), 'RGBA')
        x0 = 4 + (i % per) * cw
        y0 = 18 + (i // per) * ch
        out.paste(big, (x0, y0))
        d.text((x0, y0 + 16 * k + 1), name, fill=(230, 230, 230, 255), font=font)
    return out
