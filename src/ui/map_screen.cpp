/*
 * Shows the map page in two halves: the current map as coloured cells that can be tapped to walk
 * there, and a chart of places joined by their doors. open() pauses the tree and fills both halves
 * from the game state, so later changes show at the next opening; close() lifts the pause. The two
 * widgets draw only what they were last handed, and their sums (fit, cell_at, places, layout) work
 * from their arguments alone. A tap travels from gui_input through tapped to walk_to, which closes
 * the page before the hero sets off.
 */
#include "ui/map_screen.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/areas.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/secrets.hpp"
#include "core/world_map.hpp"
#include "engine/render/canvas.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json_file.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "ui/backdrop.hpp"
#include "ui/ui_theme.hpp"
#include "world/world_setup.hpp"

using eng::Color;
using eng::Json;
using eng::Vec2;

namespace {

constexpr Color DOT_RING{0, 0, 0, 1};
constexpr Color DOT{1.0f, 0.84f, 0.25f};
constexpr Color BOX_FILL{0.1f, 0.1f, 0.14f, 0.95f};
constexpr Color BORDER_HERE{1.0f, 0.84f, 0.25f};
constexpr Color BORDER{0.45f, 0.52f, 0.65f};
constexpr Color LINK{0.7f, 0.68f, 0.6f, 0.8f};
constexpr Color NAME_HERE{1.0f, 0.92f, 0.6f};
constexpr Color NAME{0.93f, 0.92f, 0.88f};
constexpr Color BAND{1.0f, 0.6f, 0.25f};
constexpr Color SAFE{0.45f, 0.85f, 0.45f};
constexpr int GAP = 6;

// A whole number that fits an int, 3.0 included.
bool whole_place(const Json& v, int& out) {
    if (!eng::is_number(v)) return false;
    const double d = eng::as_num(v);
    // 3.0 passes and 3.5 does not. The limit of a million keeps the cast to int in range, and also
    // the subtraction in places(), where two values can lie at most two million apart. On failure
    // out is left untouched.
    if (!std::isfinite(d) || std::trunc(d) != d || std::abs(d) > 1e6) return false;
    out = int(d);
    return true;
}

// Clipped, so a text wider than its box is cut off instead of running over the neighbouring one.
eng::Label* box_label(eng::Control* parent, const char* name, int px, Color color) {
    auto* l = parent->add<eng::Label>("", name);
    l->set_font_size(px);
    l->color = color;
    l->h_align = eng::HAlign::center;
    l->set_clip_text(true);
    l->mouse_filter = eng::MouseFilter::ignore;
    return l;
}

}  // namespace

// --- the mini map --------------------------------------------------------------------------------

MiniMap::Fit MiniMap::fit(Vec2 box, int w, int h) {
    // Keeps an empty map from dividing by zero below.
    if (w <= 0 || h <= 0) return {};
    const double k = std::min(double(box.x) / w, double(box.y) / h);
    // Whole pixels per cell keep the cells equal in size. A map of 30 by 20 in a box of 200 by 130
    // allows 6.5, so s is 6 and the origin (10, 5). A map too large for the box still gets 1, and
    // its origin turns negative: 120 cells in a width of 100 start at -10.
    const int s = std::max(1, int(std::clamp(std::floor(k), 1.0, 1e6)));
    return {s, {std::floor((box.x - float(w) * s) / 2), std::floor((box.y - float(h) * s) / 2)}};
}

Cell MiniMap::cell_at(const Fit& f, int w, int h, Vec2 p) {
    if (f.s <= 0) return {};
    // Rounds down instead of cutting toward zero, so a point just left of the map is not taken for
    // column 0. With an origin at 10 and s = 6, x = 9 gives -1 and is outside, while x = 25 gives
    // 2.
    const int x = int(std::floor((p.x - f.origin.x) / f.s)), y = int(std::floor((p.y - f.origin.y) / f.s));
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    return {x, y};
}

void MiniMap::set_cells(int w, int h, std::vector<Color> colors) {
    // A colour list of the wrong length empties the map. This is what lets color_at index the list
    // after checking the cell against _w and _h alone.
    const bool fits = w > 0 && h > 0 && colors.size() == size_t(w) * size_t(h);
    _w = fits ? w : 0;
    _h = fits ? h : 0;
    _colors = fits ? std::move(colors) : std::vector<Color>{};
}

Color MiniMap::color_at(Cell c) const {
    // Outside the map the answer is fully transparent, not an error.
    if (c.x < 0 || c.y < 0 || c.x >= _w || c.y >= _h) return {0, 0, 0, 0};
    return _colors[size_t(c.y) * size_t(_w) + size_t(c.x)];
}

// A press counts as handled even beside the map or with no tapped callback, so it does not go on
// to anything else.
bool MiniMap::gui_input(const eng::InputEvent& e, Vec2 local) {
    if (!Backdrop::is_press(e)) return false;
    const Cell c = cell_at(local);
    if (c.valid() && tapped) tapped(c);
    return true;
}

void MiniMap::draw(eng::Canvas& c) {
    const Fit f = fit(size(), _w, _h);
    if (f.s <= 0) return;
    const float s = float(f.s);
    // One rectangle per run of a colour along a row.
    for (int y = 0; y < _h; ++y) {
        int x = 0;
        while (x < _w) {
            const Color col = color_at({x, y});
            // end stops at the first cell of another colour. Five cells coloured A A A B B become
            // two rectangles, 3 and 2 cells wide, instead of five.
            int end = x + 1;
            while (end < _w && color_at({end, y}) == col) ++end;
            c.draw_rect({f.origin.x + x * s, f.origin.y + y * s, (end - x) * s, s}, col);
            x = end;
        }
    }
    // A player cell outside the map simply gets no dot.
    if (_player.x >= 0 && _player.y >= 0 && _player.x < _w && _player.y < _h) {
        const Vec2 at{f.origin.x + (_player.x + 0.5f) * s, f.origin.y + (_player.y + 0.5f) * s};
        // The black circle goes first and shows as a rim round the dot. The minimum sizes keep the
        // dot visible on large maps: at s = 1 the radii are 2 and 1.5, at s = 6 they are 4.2 and
        // 3.
        c.draw_circle(at, std::max(2.0f, 0.7f * s), DOT_RING);
        c.draw_circle(at, std::max(1.5f, 0.5f * s), DOT);
    }
}

// --- the chart -----------------------------------------------------------------------------------

std::vector<MapChart::Place> MapChart::places(const Json& where) {
    // One unusable entry costs only itself: it is logged and left out, and the rest still make a
    // chart. Anything but an object gives no places at all.
    std::vector<Place> out;
    if (!where.is_object()) return out;
    int min_c = INT_MAX, min_r = INT_MAX;
    for (auto it = where.begin(); it != where.end(); ++it) {
        const Json& v = it.value();
        Place p{it.key()};
        if (!v.is_array() || v.size() != 2 || !whole_place(v[0], p.col) || !whole_place(v[1], p.row)) {
            eng::log_warn(eng::strf("world_map.json: skipping \"%s\": its place is not two whole numbers",
                                    it.key().c_str()));
            continue;
        }
        // Only accepted entries reach this point, so a skipped one cannot shift the chart.
        min_c = std::min(min_c, p.col);
        min_r = std::min(min_r, p.row);
        out.push_back(std::move(p));
    }
    // Moves the smallest column and row to 0, as layout() expects: columns -2, 0 and 3 become 0, 2
    // and 5.
    for (Place& p : out) {
        p.col -= min_c;
        p.row -= min_r;
    }
    return out;
}

// Divides the area into equal grid cells and centres a box in each one used. The boxes come out in
// the order of the places, which _place relies on to match them with its children.
MapChart::Layout MapChart::layout(const std::vector<Place>& places, Vec2 size,
                                  const std::vector<std::pair<std::string, std::string>>& links) {
    Layout out;
    if (places.empty()) return out;
    int cols = 1, rows = 1;
    for (const Place& p : places) {
        cols = std::max(cols, p.col + 1);
        rows = std::max(rows, p.row + 1);
    }
    const float gw = std::max(0.0f, size.x) / cols, gh = std::max(0.0f, size.y) / rows;
    // In an area smaller than the gaps the boxes shrink to nothing instead of getting a negative
    // size.
    const float bw = std::max(0.0f, std::min(gw - GAP_W, BOX_W)), bh = std::max(0.0f, std::min(gh - GAP_H, BOX_H));
    for (const Place& p : places)
        out.boxes.push_back({p.id, {std::floor(p.col * gw + (gw - bw) / 2), std::floor(p.row * gh + (gh - bh) / 2), bw, bh}});
    // Hands back the whole rectangle, or null for an id without a box. The pointers stay good
    // because no more boxes are added from here on.
    auto centre = [&](const std::string& id) -> const eng::Rect2* {
        for (const Box& b : out.boxes)
            if (b.id == id) return &b.rect;
        return nullptr;
    };
    std::vector<std::pair<std::string, std::string>> drawn;
    for (const auto& [a, b] : links) {
        if (a == b) continue;
        // Puts the two ids in a fixed order, so the door from town to cave and the door back from
        // cave to town share one key and give one line.
        const auto key = a < b ? std::pair{a, b} : std::pair{b, a};
        if (std::find(drawn.begin(), drawn.end(), key) != drawn.end()) continue;
        const eng::Rect2* ra = centre(a);
        const eng::Rect2* rb = centre(b);
        // A link is dropped when either end has no box, so the caller may pass links to places
        // that are not on the chart.
        if (!ra || !rb) continue;
        drawn.push_back(key);
        out.lines.push_back({{ra->x + ra->w / 2, ra->y + ra->h / 2}, {rb->x + rb->w / 2, rb->y + rb->h / 2}});
    }
    return out;
}

// Makes one child per place, in the same order, each with its labels as Name, Band and, on the
// current map, You. _place finds boxes and labels by these positions, so a change of order here
// must be made there too.
void MapChart::set_maps(std::vector<Place> places, std::vector<Entry> entries,
                        std::vector<std::pair<std::string, std::string>> links) {
    _places = std::move(places);
    _entries = std::move(entries);
    _links = std::move(links);
    while (child_count() > 0) UiTheme::discard(children().back().get());
    for (const Place& p : _places) {
        const Entry* e = _entry(p.id);
        auto* box = add<eng::Control>(p.id);
        box->mouse_filter = eng::MouseFilter::ignore;
        const bool here = e && e->current;
        box_label(box, "Name", NAME_PX, here ? NAME_HERE : NAME)->set_text(e ? e->name : p.id);
        // A place without an entry is labelled the same way as one with an empty band.
        const bool safe = !e || e->band.empty();
        box_label(box, "Band", BAND_PX, safe ? SAFE : BAND)->set_text(safe ? std::string("safe") : e->band);
        if (here) box_label(box, "You", YOU_PX, BORDER_HERE)->set_text("you");
    }
    _place();
}

const MapChart::Entry* MapChart::_entry(const std::string& id) const {
    for (const Entry& e : _entries)
        if (e.id == id) return &e;
    return nullptr;
}

// Only moves and sizes the existing children, so it can run again for a new size without building
// them anew.
void MapChart::_place() {
    _layout = layout(_places, size(), _links);
    for (size_t i = 0; i < _layout.boxes.size() && i < child_count(); ++i) {
        auto* box = static_cast<eng::Control*>(child(i));
        const eng::Rect2& r = _layout.boxes[i].rect;
        box->set_position({r.x, r.y});
        box->set_size({r.w, r.h});
        const float inner = std::max(0.0f, r.w - 4);
        // Name on the first line, the band under it, "you" along the bottom. A long name steps
        // down in size before it is cut.
        float y = 1;
        for (size_t k = 0; k < box->child_count() && k < 3; ++k) {
            auto* l = static_cast<eng::Label*>(box->child(k));
            const int px = k == 0 ? NAME_PX : k == 1 ? BAND_PX : YOU_PX;
            l->set_font_size(px);
            if (k == 0) {
                // Clipping is off while measuring, so that minimum_size() reports the full width
                // of the text; it comes back on for a name still too wide at MIN_PX.
                l->set_clip_text(false);
                for (int p = px - 1; p >= MIN_PX && l->minimum_size().x > inner; --p) l->set_font_size(p);
                l->set_clip_text(true);
            }
            // Uses the size the label ended up with, so under a shrunken name the band moves up.
            // The "you" line ignores y and ends 5 above the bottom: in a box 40 high with h = 10
            // it starts at 25.
            const float h = float(l->effective_font_size() + 2);
            l->set_position({2, k == 2 ? r.h - h - 5 : y});
            l->set_size({inner, h});
            y += h;
        }
    }
}

void MapChart::draw(eng::Canvas& c) {
    // The lines run from centre to centre, so they are drawn first and the boxes cover their ends.
    for (const auto& [a, b] : _layout.lines) c.draw_line(a, b, LINK, 1);
    for (const Box& b : _layout.boxes) {
        const Entry* e = _entry(b.id);
        const bool here = e && e->current;
        c.draw_rect(b.rect, BOX_FILL);
        if (here) c.draw_rect({b.rect.x + 1, b.rect.y + 1, b.rect.w - 2, b.rect.h - 2}, BORDER_HERE, false, 2);
        else c.draw_rect(b.rect, BORDER, false, 1);
    }
}

// --- the screen ----------------------------------------------------------------------------------

MapScreen::MapScreen(Env env) : eng::CanvasLayer(LAYER, "MapScreen"), _env(std::move(env)) {
    set_visible(false);
    // open() pauses the tree, and the page itself has to go on working then, or it could not be
    // closed.
    set_process_mode(eng::ProcessMode::always);
    _build();
}

eng::Control* MapScreen::book_trim() { return _trim; }

void MapScreen::_build() {
    _root = Backdrop::shaded_root(this, SHADE);
    _trim = _root->add<eng::Margin>("book_trim");
    _trim->set_full_rect();
    _trim->set_margins(UiTheme::CARD_PAD, UiTheme::CARD_PAD, UiTheme::CARD_PAD, UiTheme::CARD_PAD);
    auto* col = _trim->add<eng::VBox>("Content");
    _title = static_cast<eng::Label*>(col->add_child(UiTheme::title("MAP")));
    _title->set_clip_text(true);
    auto* row = col->add<eng::HBox>("Halves");
    row->add_theme_constant_override("separation", GAP);
    row->set_size_flags_v(eng::SIZE_EXPAND_FILL);
    _mini = static_cast<MiniMap*>(row->add_child(std::make_unique<MiniMap>()));
    _mini->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    _mini->set_size_flags_v(eng::SIZE_EXPAND_FILL);
    _mini->set_stretch_ratio(MINI_SHARE);
    // The bare this is fine to hold here: the mini map is a child of this screen and goes with it.
    _mini->tapped = [this](Cell c) { walk_to(c); };
    _chart = static_cast<MapChart*>(row->add_child(std::make_unique<MapChart>()));
    _chart->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    _chart->set_size_flags_v(eng::SIZE_EXPAND_FILL);
    _chart->set_stretch_ratio(CHART_SHARE);
    // Silent on purpose: the book bar plays the page sounds.
    _back = col->add<eng::Button>("Back");
    _back->hold(_back->pressed.connect([this] { close(); }));
}

std::string MapScreen::map_name(const std::string& id) const {
    const Json names = WorldSetup::map_names(_env.data_dir);
    // An id without an entry in the names is shown as the id itself in title case.
    return eng::jstr(names, id, Areas::title_case(id));
}

Json MapScreen::layout() const {
    const eng::JsonParse r = eng::read_json_file(eng::join_path(_env.data_dir, "world_map.json"), "world_map.json");
    const Json& where = eng::jobj(r.value, "where");
    // Returned as a copy, because where may refer to data inside r, which ends with this function.
    return where;
}

void MapScreen::_draw_mini() {
    const MapRecord* m = _env.world ? _env.world->map() : nullptr;
    if (!m || !_env.state) {
        // Clears the cells, so the map from an earlier opening does not stay on the page.
        _mini->set_cells(0, 0, {});
        return;
    }
    const GameState& gs = *_env.state;
    const Data& d = gs.data();
    std::vector<Color> colors;
    if (m->w > 0 && m->h > 0) colors.reserve(size_t(m->w) * size_t(m->h));
    // Row by row from the top, the order in which color_at reads the list back. The colour comes
    // from the letter Secrets gives for the cell, which can depend on the walls opened so far, and
    // not straight from the map.
    for (int y = 0; y < m->h; ++y)
        for (int x = 0; x < m->w; ++x) {
            const std::string letter = Secrets::shown_letter(d.secrets, gs.map_id, m->letter_at({x, y}), gs.walls_open);
            colors.push_back(WorldMap::color_for(letter, d.legend));
        }
    _mini->set_cells(m->w, m->h, std::move(colors));
    _mini->set_player(_env.world->player_cell());
}

void MapScreen::_draw_chart() {
    if (!_env.state) return;
    const GameState& gs = *_env.state;
    const Data& d = gs.data();
    // The filter runs before places(), so the shift to column and row 0 counts only the places
    // that are let through, and hidden ones leave no empty margin.
    std::vector<MapChart::Place> places = MapChart::places(Secrets::visible_layout(d.secrets, layout(), gs.visited));
    std::vector<MapChart::Entry> entries;
    for (const MapChart::Place& p : places) {
        const Json* text = eng::jget(d.maps, p.id);
        // A map whose text is missing or not a string gets an empty band.
        const std::string band =
            text && text->is_string() ? WorldMap::band(text->get_ref<const std::string&>(), d.legend, d.encounters) : "";
        entries.push_back({p.id, map_name(p.id), band, p.id == gs.map_id});
    }
    // Passes the links of all doors, hidden places included; layout() drops those whose ends have
    // no box.
    _chart->set_maps(std::move(places), std::move(entries), WorldMap::links(d.doors));
}

void MapScreen::open() {
    const std::string id = _env.state ? _env.state->map_id : std::string();
    _title->set_text(eng::strf("MAP   %s   (tap the map to walk there)", map_name(id).c_str()));
    set_visible(true);
    if (eng::SceneTree* t = tree()) t->set_paused(true);
    _draw_mini();
    _draw_chart();
    // Gives the keyboard a starting point on the page.
    UiTheme::focus_first(_root);
}

// The pause is a plain on and off switch, so one call ends it however often open() ran.
void MapScreen::close() {
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
}

// The book and the page close first because that lifts the pause, and the hero should set off in a
// running world. When there is no way, the message comes after the closing too, and the page stays
// shut.
bool MapScreen::walk_to(Cell c) {
    if (_env.world) _env.world->close_book();
    close();
    if (_env.world && _env.world->walk(c)) return true;
    if (_env.state) _env.state->say(NO_WAY);
    return false;
}

bool MapScreen::input(const eng::InputEvent& e) {
    // A hidden page takes no input, so cancel stays free for others. While it is shown, the true
    // below keeps the same press from also acting elsewhere.
    if (!visible()) return false;
    if (e.is_action_pressed("ui_cancel")) {
        close();
        return true;
    }
    return false;
}
