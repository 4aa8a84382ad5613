/*
 * Decides what the world root is made of and when. Two constant tables list the parts and the
 * screens, and a registry keeps one factory per key. Parts are made in a single pass in table
 * order, so their factories must be plugged before it; screens are made when first asked for, and
 * the warm-up asks for some of them early through its callbacks. The root owns the nodes, while
 * the maps here pair each pointer with a life token, so a freed node reads as null.
 */
#include "world/world_parts.hpp"

#include <algorithm>

namespace {

// Row order is making order, and each part is already in the root when the next factory runs, so
// moving a row changes what a factory can find there.
const std::vector<PartRow> PARTS = {
    {"hud"},          {"walker"},        {"focus"},     {"remote"},     {"interact"},
    {"inventory_screen"}, {"talk_box"},  {"wild"},      {"fight"},      {"traps"},      {"readout"},
    {"level_tags"},   {"ambient"},       {"target_marker", false}, {"plots"}, {"touch_controls"},
    {"pet", true, true}, {"ai"},         {"bots"},      {"magic"},      {"spell_bar"},
    {"home_decor"},   {"village_sync"},
};

// The number is the place in the warm-up, not in this list: skills_screen, party_screen and
// quest_log come first. Places must differ, because the sort in warm_order() promises no order
// between equals.
const std::vector<ScreenRow> SCREENS = {
    {"skills_screen", false, 1},   {"character_screen", false, 4}, {"craft_screen", false, 9},
    {"party_screen", false, 2},    {"quest_log", false, 3},        {"drops_screen", false, 5},
    {"shop_screen", false, 10},    {"seed_picker"},                {"perk_picker"},
    {"areas_screen", false, 6},    {"achievements_screen", false, 7}, {"death_screen", true},
    {"catch_ring", true},          {"board_screen", false, 11},    {"nest_screen"},
    {"island_screen", true},       {"village_screen", true},       {"map_screen", false, 8},
    {"chat_screen", false, 13},    {"trade_screen", false, 12},    {"edit_mode"},
};

const ScreenRow* screen_row(std::string_view key) {
    for (const ScreenRow& r : SCREENS)
        if (r.key == key) return &r;
    return nullptr;
}

}  // namespace

const std::vector<PartRow>& WorldFactories::part_rows() { return PARTS; }
const std::vector<ScreenRow>& WorldFactories::screen_rows() { return SCREENS; }

const std::vector<std::string_view>& WorldFactories::warm_order() {
    static const std::vector<std::string_view> order = [] {
        std::vector<ScreenRow> rows;
        for (const ScreenRow& r : SCREENS)
            if (r.warm > 0) rows.push_back(r);
        std::sort(rows.begin(), rows.end(), [](const ScreenRow& a, const ScreenRow& b) { return a.warm < b.warm; });
        std::vector<std::string_view> keys;
        for (const ScreenRow& r : rows) keys.push_back(r.key);
        return keys;
    }();
    return order;
}

bool WorldFactories::is_part(std::string_view key) {
    return key == BOOK || key == EVENTS || key == BATTLE ||
           std::any_of(PARTS.begin(), PARTS.end(), [&](const PartRow& r) { return r.key == key; });
}

bool WorldFactories::is_screen(std::string_view key) { return screen_row(key) != nullptr; }

bool WorldFactories::plug(std::string_view key, PartFactory f) {
    if (!is_part(key) && !is_screen(key)) return false;
    _f[std::string(key)] = std::move(f);
    return true;
}

const PartFactory* WorldFactories::find(std::string_view key) const {
    auto it = _f.find(std::string(key));
    // An empty function counts as none, so callers can call through any pointer they get.
    return it == _f.end() || !it->second ? nullptr : &it->second;
}

// --- parts ---

void WorldParts::make_all(eng::Node& root, const WorldFactories& f, bool pets_enabled, const After& after) {
    for (const PartRow& row : WorldFactories::part_rows()) {
        eng::Node* made = nullptr;
        const PartFactory* make = (row.pets_only && !pets_enabled) ? nullptr : f.find(row.key);
        if (make) {
            if (std::unique_ptr<eng::Node> n = (*make)(root)) {
                made = root.add_child(std::move(n));
                _made.emplace_back(row.key);
                _added(made);
                if (row.member) _parts[std::string(row.key)] = {made, made->life()};
            }
        }
        if (after) after(row.key, made);
    }
}

eng::Node* WorldParts::get(std::string_view key) const {
    auto it = _parts.find(std::string(key));
    return it == _parts.end() ? nullptr : it->second.get();
}

// Records the part without adding it to the root. A second adopt under the same key replaces the
// entry in _parts, but made() then lists the key twice.
void WorldParts::adopt(std::string_view key, eng::Node* part) {
    if (!part) return;
    _parts[std::string(key)] = {part, part->life()};
    _made.emplace_back(key);
    _added(part);
}

// Both make_all() and adopt() end here. _gen goes up with each addition, not when a part is freed.
void WorldParts::_added(eng::Node* part) {
    std::erase_if(_order, [](const HeldNode& h) { return h.life.expired(); });  // battles come and go
    _order.push_back({part, part->life()});
    ++_gen;
}

// --- lazy screens ---

eng::Node* LazyScreens::get(std::string_view key) {
    const ScreenRow* row = screen_row(key);
    if (!row) return nullptr;
    if (eng::Node* n = peek(key)) return n;
    const PartFactory* make = _f.find(key);
    if (!make) return nullptr;
    std::unique_ptr<eng::Node> n = (*make)(_root);
    if (!n) return nullptr;
    if (row->world_first)
        if (auto* link = dynamic_cast<WorldLink*>(n.get())) link->world = &_root;
    eng::Node* added = _root.add_child(std::move(n));
    _screens[std::string(key)] = {added, added->life()};
    // Counts makings, not screens: one that was freed and made again counts twice.
    ++_made_count;
    return added;
}

eng::Node* LazyScreens::peek(std::string_view key) const {
    auto it = _screens.find(std::string(key));
    return it == _screens.end() ? nullptr : it->second.get();
}

// --- warm-up ---

void WarmUp::_stop() {
    _state = State::done;
    _stopped = true;
}

void WarmUp::advance(double dt) {
    const auto& order = WorldFactories::warm_order();
    while (_state != State::done) {
        if (_state == State::wait) {
            // A wait within a rounding error of its end is over: sums of frame times drift.
            if (_wait > dt + 1e-9) {
                _wait -= dt;
                return;
            }
            dt = std::max(0.0, dt - _wait);
            _wait = 0;
            _state = _after_wait;
            continue;
        }
        auto wait_then = [&](double s, State next) {
            _wait = s;
            _after_wait = next;
            _state = State::wait;
        };
        if (_state == State::check) {
            if (_next >= order.size()) {
                _state = State::done;
                return;
            }
            if ((_env.gone && _env.gone()) || (_env.editing && _env.editing())) {
                _stop();
                return;
            }
            // _next stays put, so the same screen is tried again after 0.5 s.
            if (_env.busy && _env.busy()) {
                wait_then(BUSY_WAIT, State::check);
                continue;
            }
            eng::Node* n = _env.make ? _env.make(order[_next]) : nullptr;
            // A null screen still goes through the wait and is then passed over. The life token
            // covers one that is freed during the wait.
            _made = {n, n ? n->life() : eng::Life{}};
            _warm_started = false;
            wait_then(AFTER_MAKE, State::warming);
            continue;
        }
        if (_state == State::warming) {
            if (!_warm_started) {
                _warm_started = true;
                auto* w = dynamic_cast<WarmScreen*>(_made.get());
                if (w) {
                    _warm_done = std::make_shared<bool>(false);
                    // The callback holds the flag weakly and never touches this object, so a
                    // screen that finishes after the warm-up is gone finds nothing to set. One
                    // that finishes inside warm() is seen just below.
                    std::weak_ptr<bool> flag = _warm_done;
                    w->warm([flag] {
                        if (auto f = flag.lock()) *f = true;
                    });
                } else {
                    _warm_done.reset();
                }
            }
            // Only a screen that had a warm step waits another 0.9 s here; others go straight on
            // to the stations.
            if (_warm_done) {
                if (!*_warm_done) return;  // until the screen says it is ready
                _warm_done.reset();
                _station = 0;
                wait_then(AFTER_MAKE, State::stations);
                continue;
            }
            _station = 0;
            _state = State::stations;
            continue;
        }
        if (_state == State::stations) {
            // After the craft screen the three stations are fetched one per pass, each followed by
            // 0.3 s, the last included; then _station is 3 and the machine moves to the next
            // screen.
            if (order[_next] == "craft_screen" && _station < 3) {
                if (_env.fetch_station) _env.fetch_station(STATIONS[_station]);
                ++_station;
                wait_then(AFTER_STATION, State::stations);
                continue;
            }
            ++_next;
            _state = State::check;
            continue;
        }
    }
}
