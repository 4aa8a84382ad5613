/*
 * Resolves content ids and tile references into a texture and a rectangle on it, and paints armour
 * onto hero sheets. Image files are read by _sheet, which remembers each path, while finished
 * pictures and armoured sheets are kept in _pictures under keys built from whatever changes them.
 * A lookup that finds nothing gives an empty picture, which texture and player_texture replace
 * with the placeholder. Monsters use a tall sheet first, then an animated one, then a still tile.
 * Armour is painted on a copy of the pixels, so the shared base sheet stays bare.
 */
#include "core/art.hpp"

#include <algorithm>
#include <cmath>

#include "core/char_look.hpp"
#include "core/data.hpp"
#include "core/hero_sheet.hpp"
#include "core/tile_ref.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;
using eng::Rgba;

namespace {

// File names are appended to these folders as plain text, so each must end in a slash.
constexpr const char* HERO_DIR = "assets/sprites/heroes/";
constexpr const char* TALL_DIR = "assets/sprites/heroes_tall/";
constexpr const char* ANIM_DIR = "assets/sprites/monsters/anim/";
constexpr const char* MON_TALL_DIR = "assets/sprites/monsters/tall/";
constexpr const char* HD_DIR = "assets/sprites/heroes_hd/adventurer/";

// Armour sheet names come from item entries and name files: plain base names only.
bool plain_name(std::string_view s) {
    // Slashes and dots are refused, so a sheet name cannot lead to another folder or bring its own
    // extension. An empty name would leave just ".png" and is refused too.
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

eng::Rgba8 to8(Rgba c) { return {eng::to_byte(c.r), eng::to_byte(c.g), eng::to_byte(c.b), eng::to_byte(c.a)}; }

}  // namespace

Art::Art(const Data& data, std::string root, bool hd_arg) : _data(data), _root(std::move(root)), _hd_arg(hd_arg) {
    // A solid magenta tile, built up front so that lookups have something to return when no sheet
    // can be loaded.
    auto img = std::make_shared<eng::Image>(TILE, TILE, eng::Rgba8{255, 0, 255, 255});
    _placeholder = {eng::Texture::from_pixels(std::move(img)), {0, 0, TILE, TILE}};
}

// --- sheets ------------------------------------------------------------------------------

eng::TextureRef Art::_sheet(const std::string& rel) {
    if (rel.empty()) return nullptr;
    auto it = _sheets.find(rel);
    if (it != _sheets.end()) return it->second;
    // A path that starts with a slash is used as it is; others are taken relative to the root.
    const std::string path = rel[0] == '/' ? rel : eng::join_path(_root, rel);
    eng::TextureRef t;
    if (eng::file_exists(path)) {
        auto img = std::make_shared<eng::Image>();
        std::string err;
        if (img->load(path, &err)) t = eng::Texture::from_pixels(std::move(img));
        else eng::log_warn(eng::strf("art: cannot load %s: %s", rel.c_str(), err.c_str()));
    }
    // A null result is stored as well, so a missing or broken file is tried only once and a load
    // failure is logged only once. A file that appears later is not picked up by this object.
    _sheets.emplace(rel, t);
    return t;
}

const Json& Art::_pack(const std::string& pack) const { return eng::jobj(_data.tilesets, pack); }

std::string Art::_active() const { return eng::jstr(_data.tilesets, "active"); }

std::string Art::pack_path(const Json& pack, const std::string& rel,
                           const std::function<bool(const std::string&)>& exists) {
    const Json& folders = eng::jobj(pack, "pictures");
    size_t best = 0;
    std::string twin;
    for (auto it = folders.begin(); it != folders.end(); ++it) {
        const std::string& from = it.key();
        // The longest matching prefix wins whatever the order of the keys. With "a/" and "a/b/"
        // both listed, "a/b/x.png" takes the folder given for "a/b/". The test against best also
        // skips shorter matches found later.
        if (from.empty() || from.size() <= best || !it.value().is_string() || !rel.starts_with(from)) continue;
        best = from.size();
        twin = it.value().get<std::string>() + rel.substr(from.size());
    }
    // When the twin does not exist the original path is returned; a shorter matching prefix is not
    // tried instead.
    return best && exists(twin) ? twin : rel;
}

std::string Art::pack_path(const std::string& rel) {
    // A path counts as existing when its sheet loads, so a file that is present but unreadable
    // falls back to the original. The load is cached for the caller's next step.
    return pack_path(_pack(_active()), rel, [this](const std::string& p) { return _sheet(p) != nullptr; });
}

Art::Picture Art::_cell(const eng::TextureRef& sheet, int col, int row, int gap) const {
    if (!sheet) return {};
    // The cell is checked against the real sheet size, so a ref outside it gives an empty picture
    // and not a rectangle past the edge.
    if (!TileRef::inside(col, row, TileRef::sheet_cells(sheet->width(), sheet->height(), gap))) return {};
    return {sheet, TileRef::cell_rect(col, row, gap)};
}

eng::Vec2i Art::sheet_dims(const std::string& pack, const std::string& sheet_id) {
    const Json& p = _pack(pack);
    // An empty id and "main" both mean the pack's own sheet, and other ids are looked up under
    // "extra". An unknown id ends with no sheet and so with {0, 0}.
    const std::string file = sheet_id.empty() || sheet_id == "main" ? eng::jstr(p, "sheet")
                                                                     : eng::jstr(eng::jobj(p, "extra"), sheet_id);
    const eng::TextureRef t = _sheet(file);
    if (!t) return {0, 0};
    return TileRef::sheet_cells(t->width(), t->height(), eng::jint(p, "gap", 0));
}

Art::Picture Art::atlas(const std::string& pack, int col, int row, const std::string& sheet_id) {
    const Json& p = _pack(pack);
    const std::string file = sheet_id.empty() || sheet_id == "main" ? eng::jstr(p, "sheet")
                                                                     : eng::jstr(eng::jobj(p, "extra"), sheet_id);
    return _cell(_sheet(file), col, row, eng::jint(p, "gap", 0));
}

Art::Picture Art::ref_texture(const std::string& pack, const Json& ref) {
    if (!TileRef::is_ref(ref)) return {};
    const std::string id = TileRef::sheet_id(ref);
    if (!id.empty() && id != "main" && !eng::jobj(_pack(pack), "extra").contains(id)) return {};
    return atlas(pack, TileRef::col(ref), TileRef::row(ref), id);
}

Art::Picture Art::people_tile(const Json& ref) {
    const Json& cfg = _data.character;
    // Only refs of exactly two elements are taken, because the sheet comes from the character
    // table and the ref may not name one.
    if (!cfg.is_object() || cfg.empty() || !TileRef::is_ref(ref) || ref.size() != 2) return {};
    return _cell(pack_picture(eng::jstr(cfg, "sheet")), TileRef::col(ref), TileRef::row(ref), eng::jint(cfg, "gap", 0));
}

Art::PlayerTile Art::player_texture(eng::Vec2i facing) {
    const std::string pack = _active();
    const Json& p = _pack(pack);
    const Json& player = eng::jobj(p, "player");
    const Json& tiles = eng::jobj(player, "tiles");
    // Only exactly {0, -1} is up. Otherwise the sideways part decides, so {1, -1} reads as right,
    // and whatever is left, {0, 0} included, reads as down.
    std::string want = facing == eng::Vec2i{0, -1} ? "up" : facing.x < 0 ? "left" : facing.x > 0 ? "right" : "down";
    std::string name = want;
    bool flip = false;
    if (!tiles.contains(name)) {
        // A missing side is made by mirroring the opposite one. With neither side drawn both use
        // "down", flipped for right only, so the two still differ.
        if (want == "right" && tiles.contains("left")) name = "left", flip = true;
        else if (want == "left" && tiles.contains("right")) name = "right", flip = true;
        else name = "down", flip = want == "right";
    }
    Json ref = Json::array({0, 0});
    // The tile for the facing comes first, then the player's single "tile", and cell {0, 0} if
    // neither is given.
    if (const Json* r = eng::jget(tiles, name)) ref = *r;
    else if (const Json* t = eng::jget(player, "tile")) ref = *t;

    PlayerTile out;
    out.flip_h = flip;
    // A ref of three elements names its sheet and is resolved through the pack. A shorter one is a
    // cell on the player's own sheet, or on the pack's sheet when the player has none.
    if (TileRef::is_ref(ref) && ref.size() == 3) {
        out.texture = ref_texture(pack, ref);
    } else if (TileRef::is_ref(ref)) {
        std::string file = eng::jstr(player, "sheet");
        if (file.empty()) file = eng::jstr(p, "sheet");
        out.texture = _cell(_sheet(file), TileRef::col(ref), TileRef::row(ref), eng::jint(p, "gap", 0));
    }
    if (!out.texture.texture) out.texture = _placeholder;
    return out;
}

// --- content pictures ----------------------------------------------------------------------

bool Art::_retiled(const std::string& id) const {
    // An override tile for the active pack must win over the species' own sheets, so anim_sheet
    // and tall_monster_sheet both give way when this is true. An override for another pack has no
    // effect.
    const Json& tile = eng::jobj(eng::jobj(eng::jobj(_data.overrides, "monsters"), id), "tile");
    const Json* r = eng::jget(tile, _active());
    return r && TileRef::is_ref(*r);
}

eng::TextureRef Art::anim_sheet(const std::string& id) {
    const Json& m = eng::jobj(_data.monsters, id);
    const std::string file = eng::jstr(m, "anim");
    if (file.empty() || !_animated() || _retiled(id)) return nullptr;
    return _sheet(ANIM_DIR + file);
}

eng::TextureRef Art::tall_monster_sheet(const std::string& id) {
    const Json& m = eng::jobj(_data.monsters, id);
    const std::string file = eng::jstr(m, "tall");
    // There is no _animated() test here, unlike in anim_sheet: a tall monster keeps its sheet with
    // animation off, and dress_monster just leaves it on one frame.
    if (file.empty() || _retiled(id)) return nullptr;
    return _sheet(MON_TALL_DIR + file);
}

Art::Picture Art::texture(const std::string& kind, const std::string& id, int stage) {
    if (kind == "monsters") {
        // These two return before the picture cache is asked, so a change in _animated() or the
        // overrides takes effect on the next call. The sheets themselves are still cached.
        if (eng::TextureRef t = tall_monster_sheet(id)) return {t, HeroSheet::preview_rect("tall")};
        if (eng::TextureRef t = anim_sheet(id)) return {t, {0, 0, TILE, TILE}};
    }
    const Json& table = kind == "items" ? _data.items : kind == "monsters" ? _data.monsters
                      : kind == "crops" ? _data.crops : eng::empty_object();
    const Json& entry = eng::jobj(table, id);
    // The hook is optional and is tested before it is called. Without it, an item with a
    // "tile_full" picture shows its plain tile.
    const bool full = kind == "items" && entry.contains("tile_full") && hooks.tool_uses && hooks.tool_uses(id) > 0;
    const std::string pack = _active();
    // Whatever can change the picture must be part of the key, or a stale one would be returned.
    // Stage 2 of a crop "corn" in a pack "base" gives "crops|corn|2|base|0".
    const std::string key = eng::strf("%s|%s|%d|%s|%d", kind.c_str(), id.c_str(), stage, pack.c_str(), int(full));
    if (auto it = _pictures.find(key); it != _pictures.end()) return it->second;

    Picture pic;
    if (table.contains(id)) {
        const Json* ref = full ? eng::jget(eng::jobj(entry, "tile_full"), pack) : nullptr;
        // An item with no full tile for this pack falls back to its plain one.
        if (!ref) ref = eng::jget(eng::jobj(entry, "tile"), pack);
        if (ref && kind == "crops") {
            // A crop's tile is a list with one ref per stage. A stage outside the list leaves the
            // picture empty, so the sprite file below gets its turn.
            if (ref->is_array() && stage >= 0 && size_t(stage) < ref->size()) pic = ref_texture(pack, (*ref)[size_t(stage)]);
        } else if (ref) {
            pic = ref_texture(pack, *ref);
        }
        const std::string sprite = eng::jstr(entry, "sprite");
        if (!pic.texture && !sprite.empty()) {
            // The empty rectangle stands for the whole file; dress_monster reads a width of 0 as
            // no region.
            if (eng::TextureRef t = _sheet(std::string(Data::SPRITES_DIR) + kind + "/" + sprite)) pic = {t, {}};
        }
    }
    if (!pic.texture) pic = _placeholder;
    _pictures.emplace(key, pic);
    return pic;
}

Rgba Art::species_tint(const Json& monsters, std::string_view id) {
    const Json& m = eng::jobj(monsters, id);
    const auto tint = eng::parse_html_color(eng::jstr(m, "tint"));
    if (!tint) return Rgba{};
    // The strength is limited to 0 to 1, so a tint_mix of 3 acts as 1; without one it is 0.6. A
    // species with no readable tint has already returned the default colour.
    return eng::mix(Rgba{}, *tint, std::clamp(eng::jnum(m, "tint_mix", 0.6), 0.0, 1.0));
}

// Returns whether the sprite should be animated. The frame grid, offset, frame and both flags are
// set on each of the three paths, so a sprite reused from another species keeps none of its old
// layout.
bool Art::dress_monster(SheetSprite& s, const std::string& id) {
    if (!eng::jstr(eng::jobj(_data.monsters, id), "tint").empty())
        s.modulate = eng::to_color(species_tint(_data.monsters, id));
    s.region_enabled = false;
    s.flip_h = false;
    if (eng::TextureRef t = tall_monster_sheet(id)) {
        s.texture = t;
        s.hframes = HeroSheet::TALL_COLS;
        s.vframes = HeroSheet::sheet_rows(t->height());
        // The feet position differs by species, so it is looked up by id and wrapped in the small
        // object that HeroSheet::offset takes.
        Json tall = Json{{"feet", HeroSheet::mon_feet(id, _data.monsters_tall)}};
        s.offset = HeroSheet::offset("tall", tall);
        s.frame = HeroSheet::frame("tall", {0, 1}, "idle", 0);
        s.tall = true;
        s.anim = _animated();
        return s.anim;
    }
    if (eng::TextureRef t = anim_sheet(id)) {
        s.texture = t;
        s.hframes = 4;
        s.vframes = 4;
        s.offset = {};
        s.frame = 0;
        s.tall = false;
        s.anim = true;
        return true;
    }
    const Picture p = texture("monsters", id);
    s.texture = p.texture;
    // A sprite that fills its whole file has an empty rectangle, and turning the region on for it
    // would show nothing.
    s.region_enabled = p.rect.w > 0;
    s.region = p.rect;
    s.hframes = s.vframes = 1;
    s.offset = {};
    s.frame = 0;
    s.tall = false;
    s.anim = false;
    return false;
}

int Art::anim_frame(eng::Vec2i dir, int step) {
    // Columns are facings (down, up, left, right) and rows are steps. Facing right at step 6 gives
    // row 2, column 3, so frame 11. Up is tested first and wins on a diagonal, while down loses to
    // either side.
    const int c = dir.y < 0 ? 1 : dir.x < 0 ? 2 : dir.x > 0 ? 3 : 0;
    return int(pos_mod(step, 4)) * 4 + c;
}

// --- heroes --------------------------------------------------------------------------------

std::string Art::hero_kind(std::string_view name) const {
    return HeroSheet::kind(name, _data.heroes, _data.heroes_tall);
}

// Returns null for an unknown name or a missing file. Without armour parts the cached base sheet
// itself is returned, so callers must not paint on it.
eng::TextureRef Art::hero_sheet(const std::string& name, const Json& armor) {
    // Only names the tables know become file names: peers send hero names.
    const std::string k = hero_kind(name);
    if (k.empty()) return nullptr;
    if (k == "small") {
        const std::string file = pack_path(HERO_DIR + name + ".png");
        const eng::TextureRef base = _sheet(file);
        if (!base) return nullptr;
        const Json parts = CharLook::hero_parts(armor, _data.items, _data.character);
        return parts.empty() ? base : _small_armored(file, base, parts);
    }
    const std::string file = pack_path(TALL_DIR + name + ".png");
    const eng::TextureRef base = _sheet(file);
    if (!base) return nullptr;
    const Json& entry = eng::jobj(eng::jobj(_data.heroes_tall, "heroes"), name);
    const Json parts = HeroSheet::tall_parts(armor, _data.items, eng::jobj(entry, "bands"),
                                             eng::jobj(_data.character, "armor_shade"));
    return parts.empty() ? base : _tall_armored(name, file, base, parts);
}

eng::TextureRef Art::_small_armored(const std::string& file, const eng::TextureRef& base, const Json& parts) {
    // The full parts are in the key, so a different tint or row range makes a new sheet, while
    // heroes dressed alike share one.
    const std::string key = "small|" + file + "|" + parts.dump();
    if (auto it = _pictures.find(key); it != _pictures.end()) return it->second.texture;
    auto img = std::make_shared<eng::Image>(*base->pixels());
    const int fw = img->width() / TILE, fh = img->height() / TILE;
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        const std::string sheet = eng::jstr(it.value(), "sheet");
        if (!plain_name(sheet)) continue;
        const eng::TextureRef arm = _sheet(HERO_DIR + sheet + ".png");
        // Pixels are copied between equal positions, so an armour sheet of another size cannot be
        // used and its part is left out.
        if (!arm || arm->width() != img->width() || arm->height() != img->height()) continue;
        const eng::Image& a = *arm->pixels();
        const Json& rows = eng::jarr(it.value(), "rows");
        const int y0 = std::clamp(eng::as_int(rows[0]), 0, TILE - 1);
        // The end is held at or below the start row and inside the tile, so a reversed pair paints
        // one row and cannot spill into the next frame.
        const int y1 = std::clamp(eng::as_int(rows[1]), y0, TILE - 1);
        const Rgba tint = HeroSheet::tint_of(eng::jarr(it.value(), "tint"));
        for (int fy = 0; fy < fh; ++fy)
            for (int fx = 0; fx < fw; ++fx)
                for (int y = fy * TILE + y0; y <= fy * TILE + y1; ++y)
                    for (int x = fx * TILE; x < (fx + 1) * TILE; ++x)
                        img->set(x, y, to8(CharLook::metal_pixel(eng::to_rgba(a.get(x, y)), tint)));
    }
    eng::TextureRef t = eng::Texture::from_pixels(std::move(img));
    _pictures.emplace(key, Picture{t, {}});
    return t;
}

eng::TextureRef Art::_tall_armored(const std::string& name, const std::string& file, const eng::TextureRef& base,
                                   const Json& parts) {
    const std::string key = "tall|" + file + "|" + parts.dump();
    if (auto it = _pictures.find(key); it != _pictures.end()) return it->second.texture;
    const Json& entry = eng::jobj(eng::jobj(_data.heroes_tall, "heroes"), name);
    const Json& bands = eng::jobj(entry, "bands");
    const Json& frames = eng::jarr(entry, "frames");
    auto img = std::make_shared<eng::Image>(*base->pixels());
    const int F = HeroSheet::TALL_FRAME;
    const int cols = img->width() / F, rows = img->height() / F;  // narrower than a frame: none
    // Reads one end of a slot's [first, last] pair. A slot that is missing, is not a pair or holds
    // something other than a number gives the default, and so does a null b.
    auto band = [](const Json& b, const char* slot, size_t i, int def) {
        const Json& v = eng::jarr(b, slot);
        return v.size() == 2 && eng::is_number(v[i]) ? eng::as_int(v[i]) : def;
    };
    for (int fy = 0; fy < rows; ++fy)
        for (int fx = 0; fx < cols; ++fx) {
            // Frames are numbered row by row: with 4 columns, row 2 and column 1 is frame 9.
            // Frames past the end of the list get an empty entry and use the parts' own rows.
            const size_t index = size_t(fy) * size_t(cols) + size_t(fx);
            const Json& tb = index < frames.size() ? frames[index] : eng::empty_array();
            Json fb;  // null: no bands of its own
            if (tb.is_array() && tb.size() >= 2 && !frames.empty()) fb = HeroSheet::frame_bands(bands, frames[0], tb);
            // The frame's fourth number is the chin row when it is above 0. Otherwise the row just
            // above the body is used: a body from row 20 puts it at 19.
            const int chin = tb.is_array() && tb.size() >= 4 && eng::as_int(tb[3]) > 0
                                 ? eng::as_int(tb[3])
                                 : band(fb, "body", 0, band(bands, "body", 0, 0)) - 1;
            for (auto it = parts.begin(); it != parts.end(); ++it) {
                const std::string& slot = it.key();
                const Json& own = eng::jarr(it.value(), "rows");
                // The rows of the part itself are the defaults, used when this frame has no band
                // for the slot.
                const int b0 = band(fb, slot.c_str(), 0, eng::as_int(own[0]));
                const int b1 = band(fb, slot.c_str(), 1, eng::as_int(own[1]));
                int y0 = std::clamp(b0, 0, F - 1);
                const int y1 = std::clamp(b1, y0, F - 1);
                const Rgba tint = HeroSheet::tint_of(eng::jarr(it.value(), "tint"));
                if (slot == "head") {
                    HeroSheet::helm_dome(*img, fx * F, fy * F, y0, y1, tint);
                    continue;
                }
                if (slot == "body") {
                    // The plate reaches up to the head, so it also covers the neck.
                    const int head_last = band(fb, "head", 1, band(bands, "head", 1, y0 - 1));
                    // If the head ends at row 17 and the body band is 20 to 30, the plate starts
                    // at 18. Without any head band the default leaves y0 as it was, and the limit
                    // keeps it from passing y1.
                    y0 = std::clamp(head_last + 1, 0, y1);
                }
                // The chin matters to the body plate only; other slots pass -1 instead.
                HeroSheet::plate_rows(*img, fx * F, fy * F, y0, y1, slot == "body" ? chin : -1, tint);
            }
        }
    eng::TextureRef t = eng::Texture::from_pixels(std::move(img));
    _pictures.emplace(key, Picture{t, {}});
    return t;
}

bool Art::hero_setup(eng::Sprite& s, const std::string& name, const Json& armor) {
    const eng::TextureRef sheet = hero_sheet(name, armor);
    // Fails before the sprite is touched, so the caller's previous picture stays in place.
    if (!sheet) return false;
    const std::string k = hero_kind(name);
    s.texture = sheet;
    s.region_enabled = false;
    const eng::Vec2i g = HeroSheet::grid(k);
    s.hframes = g.x;
    // Tall sheets can differ in their number of rows, so it is worked out from the height, while
    // small ones have a fixed grid.
    s.vframes = k == "tall" ? HeroSheet::sheet_rows(sheet->height()) : g.y;
    s.offset = HeroSheet::offset(k, _data.heroes_tall);
    s.frame = HeroSheet::frame(k, {0, 1}, "idle", 0);
    return true;
}

Art::Picture Art::hero_preview(const std::string& name, const Json& armor) {
    const eng::TextureRef sheet = hero_sheet(name, armor);
    if (!sheet) return {};
    return {sheet, HeroSheet::preview_rect(hero_kind(name))};
}

// The constructor argument forces this on. Otherwise the optional hook is asked on each call, so
// its answer may change while running.
bool Art::hd_on() const { return _hd_arg || (hooks.hd_sprites && hooks.hd_sprites()); }

const std::map<std::string, Art::HdAnimation>& Art::hero_hd_frames() {
    if (_hd_built) return _hd;
    // Set before loading, so a build that finds no strips is not repeated either.
    _hd_built = true;
    for (const char* action : {"idle", "walk", "run", "slice", "collect", "crush", "fishing", "watering", "hit"})
        for (const char* facing : {"down", "up", "side"}) {
            const eng::TextureRef strip = _sheet(eng::strf("%s%s_%s.png", HD_DIR, action, facing));
            // Frames are 64 pixels wide, so a strip of 640 holds 10. A missing strip, or one
            // narrower than a frame, is skipped, and callers must expect keys such as "walk_down"
            // to be absent.
            const int n = strip ? strip->width() / 64 : 0;
            if (n <= 0) continue;
            HdAnimation a;
            a.strip = strip;
            a.hframes = n;
            for (int i = 0; i < n; ++i) a.anim.frames.push_back(i);
            a.anim.fps = std::string_view(action) == "idle" ? 6 : 10;
            a.anim.loop = true;
            _hd.emplace(eng::strf("%s_%s", action, facing), std::move(a));
        }
    return _hd;
}

// Cuts the picture's part out of its sheet as an image of its own; a picture without a texture or
// pixels gives an empty image.
eng::Image Art::pixels(const Picture& p) {
    if (!p.texture || !p.texture->pixels()) return {};
    const eng::Recti r = p.resolved();
    return p.texture->pixels()->sub_image(r.x, r.y, r.w, r.h);
}
