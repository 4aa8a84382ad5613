"""Item, skill and monster sprites (drawn in the default pack's palette), their contact sheet."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

import fx
import heroes
import icons
import monsters
import props
from pack import Pack, load_palettes
from pix import scale


def sprite_pack():
    """Sprites use the lush palette with a plain dark outline: they show in every pack."""
    spec = dict(load_palettes()['vantle'])
    spec['style'] = dict(spec['style'], outline='fixed')
    return Pack('sprites', spec)


def contact(entries, title, k=3, per=10):
    cw, ch = 16 * k + 40, 16 * k + 16
    rows = (len(entries) + per - 1) // per
    out = Image.new('RGBA', (per * cw + 4, rows * ch + 18), (58, 60, 70, 255))
    d = ImageDraw.Draw(out)
    font = ImageFont.load_default()
    d.text((4, 3), title, fill=(255, 255, 255, 255), font=font)
    for i, (name, img) in enumerate(entries):
        h, w = img.shape[:2]
        bg = np.zeros((h, w, 4), np.uint8)
        bg[...] = (150, 150, 160, 255)
        m = img[:, :, 3] > 0
        bg[m] = img[m]
        kk = max(1, (16 * k) // max(w, h))
        big = Image.fromarray(scale(bg, kk), 'RGBA')
        x0 = 4 + (i % per) * cw
        y0 = 18 + (i // per) * ch
        out.paste(big, (x0, y0))
        d.text((x0, y0 + 16 * k + 1), name, fill=(230, 230, 230, 255), font=font)
    return out


def big_contact(entries, k=2):
    """Whole sheets side by side at k times their size."""
    w = sum(img.shape[1] * k + 8 for _, img in entries) + 8
    h = max(img.shape[0] for _, img in entries) * k + 30
    out = Image.new('RGBA', (w, h), (58, 60, 70, 255))
    d = ImageDraw.Draw(out)
    font = ImageFont.load_default()
    x = 8
    for name, img in entries:
        bg = np.zeros(img.shape, np.uint8)
        bg[...] = (150, 150, 160, 255)
        m = img[:, :, 3] > 0
        bg[m] = img[m]
        out.paste(Image.fromarray(scale(bg, k), 'RGBA'), (x, 20))
        d.text((x, 4), name, fill=(230, 230, 230, 255), font=font)
        x += img.shape[1] * k + 8
    return out


def build(out):
    p = sprite_pack()
    items = []
    for iid, fn in icons.item_table().items():
        img = fn(p)
        out.png('assets/sprites/items/%s.png' % iid, img, 'icon')
        items.append((iid, img))
    skills = []
    for sid, fn in icons.SKILLS.items():
        img = fn(p)
        out.png('assets/sprites/skills/%s.png' % sid, img, 'icon')
        skills.append((sid, img))
    mons = []
    for mid in monsters.SPECIES:
        img = monsters.still(p, mid)
        sheet = monsters.walk_sheet(p, mid)
        out.png('assets/sprites/monsters/%s.png' % mid, img, 'icon')
        # walking sheets live in the folder the art service reads, under the species id
        out.png('assets/sprites/monsters/anim/%s.png' % mid, sheet, 'grid', frames=[4, 4])
        mons.append((mid, img))
        mons.append((mid + ' walk', sheet))
    tall_mons = {}
    tall_entries = []
    for mid, extras in monsters.TALL.items():
        tall, entry = monsters.tall_sheet(p, mid, extras)
        out.png('assets/sprites/monsters/tall/%s.png' % mid, tall, 'grid', frames=[8, tall.shape[0] // 64])
        tall_mons[mid] = entry
        tall_entries.append((mid + ' tall', tall))
    # ready to copy into the data table, as heroes_tall.json is
    out.json('assets/sprites/monsters/tall/monsters_tall.json', {'feet': monsters.FEET, 'monsters': tall_mons})
    hp = heroes.hero_pack()
    hero_entries = []
    tall_index = {}
    for name in heroes.SMALL_HEROES:
        sheet = heroes.small_sheet(hp, heroes.HEROES[name])
        out.png('assets/sprites/heroes/%s.png' % name, sheet, 'grid', frames=[4, 7])
        hero_entries.append((name, sheet))
    armor = heroes.small_sheet(hp, heroes.ARMOR)
    out.png('assets/sprites/heroes/%s.png' % heroes.ARMOR_SHEET, armor, 'grid', frames=[4, 7])
    hero_entries.append((heroes.ARMOR_SHEET, armor))
    for name in heroes.TALL_HEROES:
        tall, recs, hands, anims = heroes.tall_sheet(hp, heroes.HEROES[name], extras=True)
        out.png('assets/sprites/heroes_tall/%s.png' % name, tall, 'grid', frames=[8, tall.shape[0] // 64])
        tall_index[name] = heroes.tall_entry(recs, hands, anims)
        hero_entries.append((name + ' tall', tall[0:64 * 4:2, 0:512:2]))
    for name, outfit in heroes.NPC_TALL.items():
        tall, recs, _, _ = heroes.tall_sheet(hp, outfit)
        out.png('assets/sprites/heroes_tall/%s.png' % name, tall, 'grid', frames=[8, 16])
        tall_index[name] = dict(heroes.tall_entry(recs), npc=True)
        hero_entries.append((name + ' tall', tall[0:64 * 4:2, 0:512:2]))
    # grip: pixels from an icon's centre to where the hand holds it; hand_y lifts items held
    # by heroes without hand points
    out.json('assets/sprites/heroes_tall/heroes_tall.json', {'feet': 48, 'grip': 5, 'hand_y': -6, 'heroes': tall_index})
    psheet, layout = heroes.people_sheet(hp)
    out.png('assets/sprites/people/people.png', psheet, 'grid', frames=[8, 5])
    layout = dict({'sheet': 'assets/sprites/people/people.png', 'gap': 0, 'tile': 16}, **layout)
    out.json('assets/sprites/people/people.json', layout)
    # Each pack dresses its people in its own palette; the layouts are the shared ones.
    for pid in props.PACKS:
        pp = heroes.people_pack(pid)
        own, own_layout = heroes.people_sheet(pp)
        assert own_layout == {k: v for k, v in layout.items() if k in own_layout}, pid
        out.png('assets/sprites/people/%s/people.png' % pid, own, 'grid', frames=[8, 5])
        for name, outfit in heroes.NPC_TALL.items():
            tall, recs, _, _ = heroes.tall_sheet(pp, outfit)
            assert dict(heroes.tall_entry(recs), npc=True) == tall_index[name], (pid, name)
            out.png('assets/sprites/heroes_tall/%s/%s.png' % (pid, name), tall, 'grid', frames=[8, 16])
            hero_entries.append(('%s %s' % (pid, name), tall[0:64 * 4:2, 0:512:2]))
        hero_entries.append((pid + ' people', own))
    out.png('assets/sprites/fx/slash.png', fx.slash(p), 'grid', frames=[4, 1])
    for kind in ('quest_new', 'quest_ready'):
        out.png('assets/sprites/emotes/%s.png' % kind, fx.mark(p, kind), 'icon')
    out.png('assets/sprites/env/crawler/light.png', fx.light(), 'light')
    props.build(out, p)
    for sid, ramp in fx.SPELLS.items():
        icon = fx.spell_icon(p, ramp)
        out.png('assets/sprites/fx/spells/%s.png' % sid, icon, 'icon')
        out.png('assets/sprites/fx/spells/%s_fx.png' % sid, fx.spell_strip(p, ramp), 'grid', frames=[4, 1])
        skills.append(('spell ' + sid, icon))
    out.png('tools/out/heroes_contact.png', big_contact(hero_entries + [('people', psheet)]),
            'contact', record=False)
    out.png('tools/out/monsters_tall_contact.png', big_contact(tall_entries, 1), 'contact', record=False)
    out.png('tools/out/items_contact.png', contact(items, 'items'), 'contact', record=False)
    out.png('tools/out/skills_monsters_contact.png',
            contact(skills + mons, 'skills and monsters'), 'contact', record=False)
