// The map border's build on the world root.
#include "core/services.hpp"
#include "world/beyond.hpp"
#include "world/world.hpp"

namespace {

// A rebuild finds the earlier layers by these names, so creation and lookup must share them.
constexpr const char* GROUND_NAME = "BeyondGround";
constexpr const char* THINGS_NAME = "BeyondThings";

bool is_thing(const eng::Json& e) { return eng::jhas(e, "node") || eng::jhas(e, "station") || eng::jbool(e, "decor"); }

// A legend door is a digit text; a person or the spawn only needs to be present.
bool is_person_or_door(const eng::Json& e) {
    return eng::jhas(e, "npc") || !eng::jstr(e, "door").empty() || eng::jhas(e, "spawn");
}

}  // namespace

void World::build_beyond() {
    // The old layers go before the early returns, so a map that gets no border does not keep the
    // one of the map before it.
    for (const char* name : {GROUND_NAME, THINGS_NAME})
        if (eng::Node* old = find_child(name)) remove_child(old);
    const Data& d = *_s.data;
    if (!Beyond::outdoor(map_id, d.maps, d.day)) return;
    const Beyond::Rows own = Beyond::rows_of(eng::jstr(d.maps, map_id));
    if (own.empty()) return;

    const eng::Json world_map = eng::read_json_file(_s.paths.data + "/world_map.json", "world_map.json").value;
    std::map<std::string, Beyond::Rows> sides;
    for (const auto& [side, id] : Beyond::neighbours(map_id, world_map, d.maps, d.day))
        sides[side] = Beyond::rows_of(eng::jstr(d.maps, id));

    const TileChoice tc = _choice();
    auto make_layer = [&](const char* name, int z) {
        auto layer = std::make_unique<eng::TileLayer>(name);
        layer->z_index = z;
        layer->modulate = Beyond::DIM;
        std::map<std::string, int> ids;
        for (const std::string& key : tc.sources()) {
            auto [pack, sheet] = tc.sheet_of(key);
            // A sheet without a picture gets no id, and put then leaves its tiles out.
            if (eng::TextureRef tex = _art.picture(tc.sheet_file(pack, sheet))) {
                const int g = tc.gap(pack);
                ids[key] = layer->add_source(tex, {g, g});
            }
        }
        auto* l = static_cast<eng::TileLayer*>(add_child(std::move(layer)));
        // Each layer moves to the front of the child list, so the things layer ends up before the
        // ground; z_index, not child order, keeps it on top.
        move_child(l, 0);
        return std::pair{l, ids};
    };
    auto [ground_l, ground_ids] = make_layer(GROUND_NAME, Beyond::GROUND_Z);
    auto [things_l, things_ids] = make_layer(THINGS_NAME, Beyond::THINGS_Z);
    auto put = [&](eng::TileLayer* l, const std::map<std::string, int>& ids, eng::Vec2i at, const std::string& letter) {
        const std::optional<TileSpot> t = tc.letter_tile(letter);
        if (!t) return;
        if (auto src = ids.find(t->source); src != ids.end()) l->set_cell(at, src->second, {t->col, t->row});
    };

    const int w = map.w, h = map.h, D = Beyond::DEPTH;
    for (int y = -D; y < h + D; ++y)
        for (int x = -D; x < w + D; ++x) {
            // Only the ring outside the map is filled. With a depth of 3 and a map 20 cells wide,
            // x runs from -3 to 22, and 0 to 19 is skipped on the map's own rows.
            if (x >= 0 && x < w && y >= 0 && y < h) continue;
            const std::string letter = Beyond::letter_at(x, y, w, h, own, sides);
            const eng::Json& e = eng::jobj(d.legend, letter);
            if (e.empty()) continue;
            if (is_thing(e) || is_person_or_door(e)) {
                // A thing's tile lies over the ground named by its under letter, "." when it names
                // none. A person, door or spawn that is no thing leaves just that ground, so it
                // does not show beyond the edge.
                const std::string under = eng::jstr(e, "under", ".");
                if (eng::jhas(d.legend, under)) put(ground_l, ground_ids, {x, y}, under);
                if (is_thing(e)) put(things_l, things_ids, {x, y}, letter);
            } else {
                put(ground_l, ground_ids, {x, y}, letter);
            }
        }
}
