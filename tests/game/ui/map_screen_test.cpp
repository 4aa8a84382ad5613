// The map page: the mini map's scale and taps, the chart's grid, and the page over a fake world.
#include <gtest/gtest.h>

#include <fstream>

#include "core/game_state.hpp"
#include "core/world_map.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"
#include "support/temp_dir.hpp"
#include "ui/map_screen.hpp"

using eng::Json;
using eng::Vec2;

namespace {

TEST(MiniMapGeometry, ScaleCentringAndTheCellUnderAPoint) {
    const struct {
        Vec2 box;
        int w, h, s;
        Vec2 origin;
    } fits[] = {
        {{100, 60}, 10, 10, 6, {20, 0}},    // the smaller ratio wins, centred across
        {{99, 50}, 100, 10, 1, {-1, 20}},   // one pixel too narrow: 1 px a cell, overflowing evenly
        {{10, 10}, 300, 200, 1, {-145, -95}},
        {{64, 64}, 8, 8, 8, {0, 0}},
        {{65, 64}, 8, 8, 8, {0, 0}},         // the odd pixel left over stays on the right
    };
    for (const auto& f : fits) {
        const MiniMap::Fit got = MiniMap::fit(f.box, f.w, f.h);
        EXPECT_EQ(got.s, f.s) << f.w << "x" << f.h;
        EXPECT_EQ(got.origin, f.origin) << f.w << "x" << f.h;
    }
    EXPECT_EQ(MiniMap::fit({100, 100}, 0, 5).s, 0) << "a map with no width draws nothing";
    EXPECT_EQ(MiniMap::fit({100, 100}, 5, 0).s, 0);

    const MiniMap::Fit f = MiniMap::fit({100, 60}, 10, 10);  // 6 px, from (20, 0)
    const struct {
        Vec2 p;
        Cell cell;
    } taps[] = {
        {{20, 0}, {0, 0}},      {{25.9f, 5.9f}, {0, 0}}, {{26, 6}, {1, 1}},     {{79.9f, 59.9f}, {9, 9}},
        {{80, 30}, {-1, -1}},   {{19.9f, 30}, {-1, -1}}, {{50, 60}, {-1, -1}},  {{50, -0.1f}, {-1, -1}},
        {{-500, -500}, {-1, -1}},
    };
    for (const auto& t : taps) EXPECT_EQ(MiniMap::cell_at(f, 10, 10, t.p), t.cell) << t.p.x << "," << t.p.y;
    EXPECT_EQ(MiniMap::cell_at(MiniMap::fit({100, 100}, 0, 0), 0, 0, {1, 1}), (Cell{-1, -1}));
    // Overflowing: the drawn cells are still the tapped ones.
    const MiniMap::Fit wide = MiniMap::fit({99, 50}, 100, 10);
    EXPECT_EQ(MiniMap::cell_at(wide, 100, 10, {-1, 20}), (Cell{0, 0}));
    EXPECT_EQ(MiniMap::cell_at(wide, 100, 10, {98.5f, 29.5f}), (Cell{99, 9}));
}

TEST(MapChartLayout, PlacesSkipBadEntriesAndStartAtZero) {
    const Json where = Json::parse(R"({
      "starter": [0, 0], "town": [0, -1], "marsh": [-1, 0], "half": [0.5, 1], "whole": [2.0, 1],
      "one": [1], "text": ["1", 0], "flag": [true, 0], "none": null, "far": [1e12, 0]
    })");
    std::vector<std::string> got;
    for (const MapChart::Place& p : MapChart::places(where))
        got.push_back(p.id + " " + std::to_string(p.col) + "," + std::to_string(p.row));
    EXPECT_EQ(got, (std::vector<std::string>{"starter 1,1", "town 1,0", "marsh 0,1", "whole 3,2"}));
    EXPECT_TRUE(MapChart::places(Json::array()).empty());
}

TEST(MapChartLayout, GridBoxesAndLinks) {
    const std::vector<MapChart::Place> places = {{"starter", 0, 1}, {"town", 0, 0}, {"forest", 1, 1}};
    const std::vector<std::pair<std::string, std::string>> links = {
        {"starter", "town"}, {"town", "starter"}, {"starter", "town"},  // three doors, one line
        {"starter", "starter"},                                            // within one map: none
        {"forest", "grotto"},                                              // grotto is not on the chart
        {"forest", "starter"},
    };
    MapChart::Layout l = MapChart::layout(places, {300, 200}, links);
    ASSERT_EQ(l.boxes.size(), 3u);
    // Grid cells 150 x 100: boxes at their largest, centred.
    EXPECT_EQ(l.boxes[0].rect, (eng::Rect2{29, 130, 92, 40}));
    EXPECT_EQ(l.boxes[1].rect, (eng::Rect2{29, 30, 92, 40}));
    EXPECT_EQ(l.boxes[2].rect, (eng::Rect2{179, 130, 92, 40}));
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0], (std::pair<Vec2, Vec2>{{75, 150}, {75, 50}}));
    EXPECT_EQ(l.lines[1], (std::pair<Vec2, Vec2>{{225, 150}, {75, 150}}));

    // Small grid cells keep the gaps; too small ones give empty boxes, never negative ones.
    l = MapChart::layout(places, {100, 60}, links);
    EXPECT_EQ(l.boxes[0].rect, (eng::Rect2{4, 35, 42, 20}));
    l = MapChart::layout(places, {10, 10}, links);
    EXPECT_EQ(l.boxes[0].rect.w, 0);
    EXPECT_EQ(l.boxes[0].rect.h, 0);
    EXPECT_TRUE(MapChart::layout({}, {300, 200}, links).boxes.empty());
}

// The world as the page sees it: a map, the player's cell and a walker that says yes or no.
struct FakeMapWorld : MapWorld {
    MapRecord record;
    Cell me{1, 1};
    bool walker_says = true;
    std::vector<std::string> calls;
    const MapRecord* map() const override { return &record; }
    Cell player_cell() const override { return me; }
    bool walk(Cell c) override {
        calls.push_back("walk " + std::to_string(c.x) + "," + std::to_string(c.y));
        return walker_says;
    }
    void close_book() override { calls.push_back("close_book"); }
};

struct MapFixture : test::ScreenFixture {
    test::TempDir dir;
    std::shared_ptr<FakeMapWorld> world = std::make_shared<FakeMapWorld>();
    MapScreen* screen = nullptr;

    MapFixture() {
        Data& d = state.data();
        d.legend = Json::parse(R"({".": {}, "#": {"solid": true}, "g": {"zone": "meadow"}, "T": {"node": "tree", "solid": true},
                                   "3": {"door": "3"}, "1": {"door": "1"}})");
        d.encounters = Json::parse(R"({"meadow": {"levels": [1, 3]}})");
        d.maps = Json::parse(R"({"starter": "#1#\n.T.\ng.3\n", "town": "1..\n", "grotto": "3g\n"})");
        d.doors = Json::parse(R"([{"a": "starter:1", "b": "town:1"}, {"a": "starter:3", "b": "grotto:3"}])");
        d.secrets = Json::parse(R"({"list": [{"id": "g", "name": "G", "check": {"kind": "visited", "value": "grotto"}}],
                                    "walls": {"starter:2,2": {"floor": ".", "door": "3", "look": "#"}}})");
        gs().map_id = "starter";
        gs().visited = Json::object();
        gs().walls_open = Json::object();
        world->record = MapLoader::parse(eng::jstr(d.maps, "starter"), d.legend, false);
        write("map_names.json", R"({"starter": "Fernbrook Meadow"})");
        write("world_map.json", R"({"where": {"starter": [0, 0], "town": [0, -1], "grotto": [-1, 0], "dark_wood": [1, 0]}})");
        screen = static_cast<MapScreen*>(tree.root()->add_child(std::make_unique<MapScreen>(MapScreen::Env{&gs(), dir.path(), world})));
        listen();
    }
    void write(const char* name, const char* text) { std::ofstream(dir.file(name), std::ios::trunc) << text; }
    void frame() {
        tree.before_draw.emit();
        tree.step(1.0 / 60);
    }
    std::vector<std::string> chart() const {
        std::vector<std::string> out;
        for (const MapChart::Entry& e : screen->chart()->entries())
            out.push_back(e.id + "|" + e.name + "|" + e.band + (e.current ? "|here" : ""));
        return out;
    }
    void press(Vec2 at, eng::InputKind kind = eng::InputKind::mouse_button, bool from_touch = false) {
        eng::InputEvent e;
        e.kind = kind;
        e.pressed = true;
        e.button = 1;
        e.from_touch = from_touch;
        e.x = at.x;
        e.y = at.y;
        tree.push_input(e);
        frame();
    }
    // The canvas point at the middle of a mini map cell.
    Vec2 cell_point(Cell c) const {
        MiniMap* m = screen->mini();
        const MiniMap::Fit f = MiniMap::fit(m->size(), world->record.w, world->record.h);
        const eng::Rect2 r = m->global_rect();
        return {r.x + f.origin.x + (c.x + 0.5f) * f.s, r.y + f.origin.y + (c.y + 0.5f) * f.s};
    }
};

}  // namespace

TEST(MapScreen, OpensWithTitleMiniMapAndChart) {
    MapFixture f;
    f.screen->open();
    f.frame();
    EXPECT_TRUE(f.screen->shown());
    EXPECT_TRUE(f.tree.paused());
    EXPECT_EQ(f.screen->title_label()->text(), "MAP   Fernbrook Meadow   (tap the map to walk there)");
    EXPECT_EQ(f.chart(), (std::vector<std::string>{"starter|Fernbrook Meadow|Lv 1-3|here", "town|Town|", "dark_wood|Dark Wood|"}))
        << "the grotto waits for a visit; a map without a name is its id in words";
    EXPECT_EQ(f.screen->chart()->drawn().lines.size(), 1u);

    // Colours through the shown letter: the hidden door is drawn as its wall.
    MiniMap* m = f.screen->mini();
    EXPECT_EQ(m->color_at({1, 0}), WorldMap::DOOR);
    EXPECT_EQ(m->color_at({2, 2}), WorldMap::WALL);
    EXPECT_EQ(m->color_at({1, 1}), WorldMap::TREE);
    EXPECT_EQ(m->color_at({0, 2}), WorldMap::ZONE);
    EXPECT_GT(m->size().x, f.screen->chart()->size().x) << "the mini map takes the larger share";

    // Opened wall, visited grotto, names file gone: all redrawn on the next opening.
    f.screen->close();
    EXPECT_FALSE(f.tree.paused());
    f.gs().walls_open["starter:2,2"] = true;
    f.gs().visited["grotto"] = true;
    std::filesystem::remove(f.dir.file("map_names.json"));
    f.screen->open();
    f.frame();
    EXPECT_EQ(m->color_at({2, 2}), WorldMap::DOOR);
    EXPECT_EQ(f.chart(), (std::vector<std::string>{"starter|Starter|Lv 1-3|here", "town|Town|", "grotto|Grotto|Lv 1-3",
                                                    "dark_wood|Dark Wood|"}));
    EXPECT_EQ(f.screen->chart()->drawn().lines.size(), 2u);

    // No world_map.json: no chart, the mini map still there.
    f.screen->close();
    std::filesystem::remove(f.dir.file("world_map.json"));
    f.screen->open();
    EXPECT_TRUE(f.chart().empty());
    EXPECT_TRUE(f.screen->layout().empty());
    EXPECT_EQ(m->color_at({1, 1}), WorldMap::TREE);
}

TEST(MapScreen, TappingTheMiniMapWalksThere) {
    MapFixture f;
    f.screen->open();
    f.frame();

    // A mouse press made from a touch is left alone: the touch itself counts.
    f.press(f.cell_point({0, 1}), eng::InputKind::mouse_button, true);
    EXPECT_TRUE(f.world->calls.empty());
    EXPECT_TRUE(f.screen->shown());

    f.press(f.cell_point({0, 1}), eng::InputKind::touch);
    EXPECT_EQ(f.world->calls, (std::vector<std::string>{"close_book", "walk 0,1"}));
    EXPECT_FALSE(f.screen->shown());
    EXPECT_FALSE(f.tree.paused());
    EXPECT_TRUE(f.heard("message ").empty());

    // Refused (the player's own cell): closed all the same, and said.
    f.world->calls.clear();
    f.world->walker_says = false;
    f.screen->open();
    f.frame();
    f.press(f.cell_point({1, 1}));
    EXPECT_EQ(f.world->calls, (std::vector<std::string>{"close_book", "walk 1,1"}));
    EXPECT_FALSE(f.screen->shown());
    EXPECT_EQ(f.heard("message "), (std::vector<std::string>{MapScreen::NO_WAY}));

    // Off the map but on the mini map's box: consumed, nothing walks, the page stays.
    f.world->calls.clear();
    f.screen->open();
    f.frame();
    const eng::Rect2 box = f.screen->mini()->global_rect();
    f.press({box.x + 1, box.y + 1});
    EXPECT_TRUE(f.world->calls.empty());
    EXPECT_TRUE(f.screen->shown());

    // A map of no cells draws nothing and takes no walk.
    f.world->record = MapRecord{};
    f.screen->close();
    f.screen->open();
    f.frame();
    f.press({box.x + box.w / 2, box.y + box.h / 2});
    EXPECT_TRUE(f.world->calls.empty());
}

TEST(MapScreen, CancelAndBackClose) {
    MapFixture f;
    f.screen->open();
    EXPECT_TRUE(f.screen->input(test::pressed_action("ui_cancel")));
    EXPECT_FALSE(f.screen->shown());
    EXPECT_FALSE(f.tree.paused());
    EXPECT_FALSE(f.screen->input(test::pressed_action("ui_cancel"))) << "hidden, it leaves the key to others";
    f.screen->open();
    f.screen->back_button()->pressed.emit();
    EXPECT_FALSE(f.screen->shown());
    EXPECT_NE(f.screen->book_trim(), nullptr);
}
