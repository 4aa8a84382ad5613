/*
 * Builds the map's ground layer and object sprites from the tile packs, dresses the objects and
 * answers questions about cells. load_pack_state has to come before build_map, which gathers the
 * packs into _tilesets_cache; _choice reads that cache, so it must be renewed before a changed
 * pack can show. Dressing runs in two steps: Dress::dress works out a Dressing from plain input,
 * and _apply writes it to the sprite. Objects are children of the world, found by cell in
 * _node_sprites, with side lists for people and tall props that must be kept in step when one is
 * removed.
 */
#include "world/world.hpp"
#include "world/world_views.hpp"
#include "world/fx.hpp"

#include <cmath>

#include "core/secrets.hpp"
#include "core/services.hpp"
#include "core/settings_keys.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "engine/scene/tween.hpp"

World::World(Services& services, WorldArt& art)
    : eng::Node2D("World"), _reads(std::make_unique<WorldViews>(*this)), _s(services), _art(art) {
    rng.seed_from_clock();
}

// Objects use the active pack and the ground its own pack, which may be the same one.
void World::load_pack_state() {
    const eng::Json& ts = _s.data->tilesets;
    _pack_id = eng::jstr(ts, "active");
    _gpack_id = Data::ground_pack(ts);
    _pack = eng::jobj(ts, _pack_id);
    _gpack = eng::jobj(ts, _gpack_id);
    // Puts a pack's main sheet and its named extra sheets into one table. Extras whose value is
    // not text are left out.
    auto sheets = [](const eng::Json& pack) {
        eng::Json out = eng::Json::object();
        out[""] = eng::jstr(pack, "sheet");
        const eng::Json& extra = eng::jobj(pack, "extra");
        for (auto it = extra.begin(); it != extra.end(); ++it)
            if (it.value().is_string()) out[it.key()] = it.value();
        return out;
    };
    _sheets = sheets(_pack);
    _gsheets = sheets(_gpack);
}

// Put together from the world's own copies of the packs, not from the data's table. When both ids
// are equal the pack is written once.
eng::Json World::_tilesets() const {
    eng::Json ts = eng::Json::object();
    ts["active"] = _pack_id;
    ts["ground"] = _gpack_id;
    ts[_pack_id] = _pack;
    if (_gpack_id != _pack_id) ts[_gpack_id] = _gpack;
    return ts;
}

// Made afresh by each caller, so it follows the current map id and cache. Fill _tilesets_cache
// first.
TileChoice World::_choice() const {
    const Data& d = *_s.data;
    return TileChoice(d.legend, _tilesets_cache, d.overrides, map_id, TileChoice::indoor_floor(d.day, map_id),
                      [this](const std::string& pack, const std::string& sheet) { return _art.sheet_cells(pack, sheet); });
}

std::string World::under_of(const eng::Json& legend_entry) const {
    return TileChoice::under_of(legend_entry, _s.data->legend, TileChoice::indoor_floor(_s.data->day, map_id));
}

// --- building ---------------------------------------------------------------------------

void World::build_map() {
    // An earlier build goes first: its layer, objects and lists.
    if (ground) {
        remove_child(ground);
        ground = nullptr;
    }
    while (!_node_sprites.empty()) remove_object(_node_sprites.at_index(0).first);
    // The loop above takes the first entry until none is left, because remove_object erases from
    // the very list it would otherwise be walking.
    _source_ids.clear();
    _people.clear();
    _tall_props.clear();
    // Must come before _choice, which reads this cache.
    _tilesets_cache = _tilesets();
    const TileChoice tc = _choice();

    auto layer = std::make_unique<eng::TileLayer>("Ground");
    layer->z_index = GROUND_Z;
    for (const std::string& key : tc.sources()) {
        auto [pack, sheet] = tc.sheet_of(key);
        // A sheet without a picture gets no source id, and set_ground_cell then leaves the cells
        // that need it empty.
        eng::TextureRef tex = _art.picture(tc.sheet_file(pack, sheet));
        if (!tex) continue;
        const int g = tc.gap(pack);
        _source_ids[key] = layer->add_source(tex, {g, g});
    }
    // Animated ground tiles, from the ground pack's table, once per tile.
    if (tc.two_packs()) {
        std::vector<TileSpot> seen;
        auto animate = [&](const TileSpot& t) {
            if (std::find(seen.begin(), seen.end(), t) != seen.end()) return;
            seen.push_back(t);
            auto a = tc.ground_anim(t);
            auto src = _source_ids.find(t.source);
            // Tiles without an animation, or whose sheet failed to load, stay still.
            if (!a || src == _source_ids.end()) return;
            layer->set_animation(src->second, {t.col, t.row}, eng::TileAnimation{a->frames, a->fps, a->sep});
        };
        const eng::Json& legend = _s.data->legend;
        for (auto it = legend.begin(); it != legend.end(); ++it) {
            if (auto g = tc.ground_tile(it.key())) animate(*g);
            for (const TileSpot& t : tc.ground_alts(it.key())) animate(t);
        }
    }
    ground = static_cast<eng::TileLayer*>(add_child(std::move(layer)));
    move_child(ground, 0);
    // Without a display this is built only when asked for by argument.
    if (_s.has_display() || _s.args.has("--beyond")) build_beyond();

    for (int y = 0; y < int(map.cells.size()); ++y)
        for (int x = 0; x < int(map.cells[size_t(y)].size()); ++x) {
            // Each row is walked to its own length, so rows may differ. The ground is set before
            // the object that stands on it.
            const Cell c{x, y};
            set_ground_cell(c);
            const eng::Json& e = tc.entry(map.letter_at(c));
            if (eng::jhas(e, "node") || eng::jhas(e, "station") || eng::jhas(e, "npc") || eng::jbool(e, "decor"))
                place_object(c);
        }
    _built = true;
}

void World::set_ground_cell(Cell c, bool live_edit) {
    // Nothing to draw on until build_map has made the layer.
    if (!ground) return;
    const TileChoice tc = _choice();
    const std::string letter = map.letter_at(c);
    const eng::Json& e = tc.entry(letter);
    std::optional<TileSpot> t;
    if (eng::jhas(e, "node") || eng::jhas(e, "station") || eng::jhas(e, "npc") || eng::jbool(e, "decor")) {
        // A live edit takes the floor letter alone, without the neighbour rule of the full build.
        const std::string floor = live_edit ? under_of(e) : tc.floor_letter(map, c, letter);
        // A floor letter that the legend does not know falls back to this one.
        static const std::string PLAIN = ".";
        t = tc.letter_tile(eng::jhas(_s.data->legend, floor) ? floor : PLAIN);
    } else if (live_edit) {
        // The editor shows a hidden door as its digit, not as the wall it hides behind.
        t = tc.cell_tile(c, letter);
    } else {
        // A secret wall shows its hidden letter or its cover depending on walls_open. Without a
        // game state no wall counts as open.
        const GameState* gs = _s.game_state.get();
        const std::string shown = Secrets::shown_letter(_s.data->secrets, map_id, letter,
                                                        gs ? gs->walls_open : eng::empty_object());
        t = tc.cell_tile(c, shown);
    }
    // No tile and no loaded source end up the same way: the cell is erased, so a former tile does
    // not stay behind.
    auto src = t ? _source_ids.find(t->source) : _source_ids.end();
    if (src == _source_ids.end()) {
        ground->erase_cell({c.x, c.y});
        return;
    }
    ground->set_cell({c.x, c.y}, src->second, {t->col, t->row});
}

// A node without a "reveal" object is never hidden. Otherwise the decision gets the level of just
// the one skill named there, or no levels when there is no game state or skill name.
bool World::_node_hidden(const std::string& node_id) const {
    const eng::Json& def = eng::jobj(_s.data->nodes, node_id);
    const eng::Json* reveal = eng::jget(def, "reveal");
    if (!reveal || !reveal->is_object()) return false;
    const std::string skill = eng::jstr(*reveal, "skill");
    eng::Json levels = eng::Json::object();
    if (_s.game_state && !skill.empty()) levels[skill] = _s.game_state->skill_level(skill);
    return Secrets::hidden(def, levels);
}

void World::place_object(Cell c) {
    // Clearing the cell first means a repeated call replaces the sprite instead of adding a second
    // one.
    remove_object(c);
    const TileChoice tc = _choice();
    const std::string letter = map.letter_at(c);
    const eng::Json& e = tc.entry(letter);
    // A hidden node gets no sprite. Calling this again once the skill suffices puts it up.
    if (eng::jhas(e, "node") && _node_hidden(eng::jstr(e, "node"))) return;

    auto s = std::make_unique<ObjectSprite>();
    s->cell = c;
    s->letter = letter;
    s->position = cell_centre(c);
    // The plain picture has to be stored before _dress, which starts from it.
    if (auto plain = tc.object_tile(c, letter)) {
        s->plain_texture = _art.picture(plain->file);
        s->plain_region = plain->region;
    }
    _dress(*s, tc);
    ObjectSprite* sp = static_cast<ObjectSprite*>(add_child(std::move(s)));
    _node_sprites.set(c, sp);

    const std::string npc = eng::jstr(e, "npc");
    if (!npc.empty()) {
        const std::string look = eng::jstr(eng::jobj(_s.data->npcs, npc), "look");
        if (!look.empty()) _set_up_person(*sp, look);
        // NPCs that did not become a person get a breathing motion, if there is a display and
        // effects are on. Missing settings count as on.
        if (!sp->is_person() && _s.has_display() && (!_s.settings || _s.settings->get(SettingKeys::EFFECTS)))
            _breathe(*sp);
    }
}

void World::remove_object(Cell c) {
    ObjectSprite* s = _node_sprites.get(c, nullptr);
    if (!s) return;
    _node_sprites.erase(c);
    // The side lists let go of the sprite before it leaves the tree, so none keeps a pointer to
    // it.
    _drop_tall(s);
    _people.erase(std::remove(_people.begin(), _people.end(), s), _people.end());
    remove_child(s);
}

// --- dressing -----------------------------------------------------------------------------

DressInput World::_dress_input(const ObjectSprite& s, const TileChoice& tc) const {
    DressInput in;
    in.cell = s.cell;
    in.letter = s.letter;
    in.legend_entry = &tc.entry(s.letter);
    in.props = &_s.data->props;
    in.pack = _pack_id;
    in.declines = tc.has_pick(s.cell, s.letter) || tc.retiled(s.letter);
    in.sway = s.sway;
    in.hd = _art.hd_on();
    in.sprite_y = s.position.y;
    // Calls back into this world's art, so the input is meant for immediate use. A missing picture
    // reports a size of zero.
    in.picture_size = [this](const std::string& path) {
        eng::TextureRef t = _art.picture(path);
        return t ? eng::Vec2i{t->width(), t->height()} : eng::Vec2i{};
    };
    return in;
}

void World::_drop_tall(const ObjectSprite* s) {
    // Also sweeps out handles whose sprite is already gone.
    _tall_props.erase(std::remove_if(_tall_props.begin(), _tall_props.end(),
                                     [s](const NodeHandle<ObjectSprite>& h) { return h.get() == s || !h.get(); }),
                      _tall_props.end());
}

void World::_strip_prop(ObjectSprite& s) {
    for (eng::Sprite* c : s.prop_children) s.remove_child(c);
    s.prop_children.clear();
    // The overlays point at children just removed, so this list must be emptied with the other.
    s.prop_overlays.clear();
    s.prop_anim = {};
    s.prop_tall = false;
    s.prop_tint.reset();
    s.prop_foot.reset();
    _drop_tall(&s);
}

void World::_dress(ObjectSprite& s, const TileChoice& tc) {
    _strip_prop(s);
    // Back to the plain tile first, so nothing of an earlier dressing stays.
    s.texture = s.plain_texture;
    s.region_enabled = true;
    s.region = s.plain_region;
    s.offset = {0, s.sway ? -8.f : 0.f};
    s.scale = {1, 1};
    s.z_index = 0;
    s.big = false;
    s.variant = false;
    s.light_y.reset();
    _apply(s, Dress::dress(_dress_input(s, tc)));
}

void World::_apply(ObjectSprite& s, const Dressing& d) {
    // Without a file the sprite keeps the plain picture that _dress put back. An empty rectangle
    // with a file means the whole picture.
    if (!d.file.empty()) {
        s.texture = _art.picture(d.file);
        s.region_enabled = d.rect.w > 0 && d.rect.h > 0;
        s.region = d.rect;
    }
    s.offset = d.offset;
    s.scale = {d.scale, d.scale};
    s.z_index = d.z;
    if (d.color) {
        s.self_modulate = *d.color;
        s.look_alpha = d.color->a;
        // The look's own alpha is kept apart from the see-through alpha and the two are
        // multiplied: 0.8 and 0.5 show as 0.4. Storing only the product would lose the look's
        // share.
        s.self_modulate.a = s.look_alpha * s.see_alpha;
    }
    s.variant = d.variant;
    s.big = d.big;
    s.prop_tint = d.prop_tint;
    s.light_y = d.light_y;
    s.prop_foot = d.prop_foot;
    s.prop_anim = d.anim;
    if (d.tall) {
        s.prop_tall = true;
        // _strip_prop took out any earlier handle, so a redressed prop is listed once.
        _tall_props.emplace_back(&s);
    }
    for (const DressChild& c : d.children) {
        auto child = std::make_unique<eng::Sprite>(c.name);
        child->texture = _art.picture(c.file);
        child->region_enabled = true;
        child->region = c.rect;
        child->position = c.pos;
        // The shadow lies under the prop's picture; overlays and flecks come after it.
        child->z_index = c.kind == DressChild::Kind::shadow ? -1 : 0;
        eng::Sprite* cp = static_cast<eng::Sprite*>(s.add_child(std::move(child)));
        if (c.kind == DressChild::Kind::shadow) s.move_child(cp, 0);
        s.prop_children.push_back(cp);
        // Overlays are in both lists: prop_children for removal, prop_overlays for their
        // animation.
        if (c.kind == DressChild::Kind::overlay) s.prop_overlays.push_back({cp, c.anim});
    }
}

void World::edit_reload_look(bool rebuild_ground) {
    // The cache goes first, so the redraws below fetch pictures anew instead of reusing the old
    // ones.
    _art.clear_cache();
    avatar().redraw_player();
    parts.wild().redress_wild();
    _tilesets_cache = _tilesets();
    const TileChoice tc = _choice();
    for (const auto& [cell, s] : _node_sprites) {
        // People are skipped and keep the look set up when they were placed.
        if (s->is_person()) continue;
        // If the letter no longer has a plain tile, the former picture stays as the base for
        // dressing.
        if (auto plain = tc.object_tile(cell, s->letter)) {
            s->plain_texture = _art.picture(plain->file);
            s->plain_region = plain->region;
        }
        _dress(*s, tc);
    }
    if (rebuild_ground) _rebuild_after_text();
}

// --- cell queries ---------------------------------------------------------------------------

Cell World::cell_at(eng::Vec2 pos) {
    // Floor rather than a bare cast, which rounds towards zero: half a tile left of the map gives
    // -1, not 0.
    return {int(std::floor(pos.x / float(TILE))), int(std::floor(pos.y / float(TILE)))};
}

bool World::is_solid(Cell c) const {
    // Everything outside the map is solid, so its edges block without border tiles.
    if (c.x < 0 || c.y < 0 || c.x >= map.w || c.y >= map.h) return true;
    return map.solid.contains(c);
}

const MapNode* World::node_at(Cell c) const {
    // A hidden node answers like no node at all, in line with place_object, which draws none. Only
    // the first node on the cell counts.
    for (const MapNode& n : map.nodes)
        if (n.pos == c) return _node_hidden(n.id) ? nullptr : &n;
    return nullptr;
}

// Cells outside any zone give an empty name.
std::string World::zone_at(Cell c) const { return map.zones.get(c, ""); }

AvatarPort& World::avatar() const {
    // Callers always get a port to call: with no player, or one that is not an avatar, it is this
    // shared base object.
    static AvatarPort none;
    auto* a = dynamic_cast<AvatarPort*>(player.get());
    return a ? *a : none;
}
