#!/usr/bin/python3
"""Writes data/sprite_groups.json from the tile manifest: the editor's tile picker suggests
these cells first, by what kind of thing is given a look.

Run after the tiles step of make_assets: tools/art/sprite_groups.py
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Group name -> cell names of the manifest (a trailing * takes every cell with that start).
GROUPS = {
    'ground': ['grass', 'grass_alt', 'grass_alt_2', 'tall_grass', 'flowers', 'dirt', 'dirt_alt', 'sand',
               'sand_alt', 'floor_wood', 'island_stone', 'farmland', 'farmland_wet'],
    'paths': ['path', 'path_alt', 'paving', 'bridge', 'stairs'],
    'water': ['water', 'water_2', 'water_3', 'shore_*', 'lily_pad', 'fishing_spot', 'net_spot', 'harpoon_spot'],
    'trees': ['tree', 'oak', 'stump', 'bush', 'hedge', 'log_pile'],
    'rocks': ['copper_rock', 'iron_rock', 'cobalt_rock', 'verdite_rock', 'starsteel_rock', 'rock_empty'],
    'walls': ['wall', 'wall_top', 'fence', 'door', 'portal', 'roof', 'window'],
    'stations': ['fire', 'furnace', 'anvil', 'task_board', 'bed', 'nest', 'trophy_shelf', 'cape_rack',
                 'village_chest', 'chest', 'sign', 'well'],
    'props': ['barrel', 'crate', 'lamp_post', 'mushrooms', 'glowcap', 'weeds', 'bucket', 'bucket_full'],
    'crops': ['crop_*'],
    'people': ['npc_*'],
    'player': ['player_*'],
}

KINDS = {
    'legend': ['ground', 'paths', 'water', 'trees', 'rocks', 'walls', 'stations', 'props'],
    'legend.node': ['trees', 'rocks', 'water'],
    'legend.station': ['stations'],
    'legend.npc': ['people'],
    'player': ['player', 'people'],
    'monsters': ['people', 'props'],
    'items': ['props', 'crops'],
    'items.food': ['crops', 'props'],
}


def cells_of(pack, names):
    cells = pack['cells']
    out = []
    for n in names:
        picked = [k for k in cells if k.startswith(n[:-1])] if n.endswith('*') else [n] if n in cells else []
        for k in picked:
            c = tuple(cells[k])
            if c not in out:
                out.append(c)
    return out


def boxes(pack_id, cells):
    """Runs of neighbouring cells in a row, in the order the group names them."""
    out = []
    for c, r in cells:
        last = out[-1] if out else None
        if last and last[3] == r and last[5] == r and last[4] + 1 == c:
            last[4] = c
        else:
            out.append([pack_id, '', c, r, c, r])
    return out


def main():
    with open(os.path.join(ROOT, 'assets/tiles/manifest.json')) as f:
        packs = json.load(f)['packs']
    groups = {}
    for name, names in GROUPS.items():
        groups[name] = [b for pid, pack in packs.items() for b in boxes(pid, cells_of(pack, names))]
    table = {
        '_comment': 'Made by tools/art/sprite_groups.py from the tile manifest. A box is '
                    '[pack, sheet, first col, first row, last col, last row].',
        'kinds': KINDS,
        'groups': groups,
    }
    path = os.path.join(ROOT, 'data/sprite_groups.json')
    with open(path, 'w') as f:
        json.dump(table, f, indent=2)
        f.write('\n')
    subprocess.run([sys.executable, os.path.join(ROOT, 'tools/fmt_json.py'), path], check=True)


if __name__ == '__main__':
    main()
