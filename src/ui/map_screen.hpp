#pragma once
// The map page of the book: a mini map of the current map that sends the player walking to the
// tapped cell, beside a chart of the game's maps joined where doors link them. Both halves are
// drawn anew on every opening; play is paused while it is shown.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/ui/control.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"
#include "world/ports/book_port.hpp"

class GameState;
namespace eng {
class Button;
class Label;
class Margin;
}  // namespace eng

// What the map page reaches of the world.
struct MapWorld {
    virtual ~MapWorld() = default;
    virtual const MapRecord* map() const = 0;  // none: no map loaded
    virtual Cell player_cell() const = 0;
    virtual bool walk(Cell c) = 0;  // the walker's go: false when it refuses
    virtual void close_book() = 0;
};

// The current map at a whole number of pixels per cell, centred in its box.
class MiniMap : public eng::Control {
public:
    struct Fit {
        int s = 0;  // pixels per cell; 0: nothing to draw
        eng::Vec2 origin;
    };
    // Never below 1 px a cell, so a wide map overflows its box, still centred.
    static Fit fit(eng::Vec2 box, int w, int h);
    // The cell under a point of the box, (-1, -1) off the map.
    static Cell cell_at(const Fit& f, int w, int h, eng::Vec2 p);

    MiniMap() : eng::Control("MiniMap") {}
    void set_cells(int w, int h, std::vector<eng::Color> colors);
    void set_player(Cell c) { _player = c; }
    Cell cell_at(eng::Vec2 local) const { return cell_at(fit(size(), _w, _h), _w, _h, local); }
    eng::Color color_at(Cell c) const;
    std::function<void(Cell)> tapped;

    bool gui_input(const eng::InputEvent& e, eng::Vec2 local) override;
    void draw(eng::Canvas& c) override;

private:
    int _w = 0, _h = 0;
    std::vector<eng::Color> _colors;  // row by row
    Cell _player;
};

// The game's maps as boxes on a grid, links drawn under them. It takes no input.
class MapChart : public eng::Control {
public:
    struct Place {
        std::string id;
        int col = 0, row = 0;
    };
    struct Entry {
        std::string id, name, band;  // band "": safe
        bool current = false;
    };
    struct Box {
        std::string id;
        eng::Rect2 rect;
    };
    struct Layout {
        std::vector<Box> boxes;  // in place order
        std::vector<std::pair<eng::Vec2, eng::Vec2>> lines;
    };
    static constexpr float BOX_W = 92, BOX_H = 40, GAP_W = 8, GAP_H = 10;
    static constexpr int NAME_PX = 11, BAND_PX = 9, YOU_PX = 8, MIN_PX = 7;

    // The grid places of a "where" object: an entry that is not two whole numbers is left out
    // (one log line); the places are shifted so that the least column and row are 0.
    static std::vector<Place> places(const eng::Json& where);
    // Boxes centred in their grid cells, and one line per pair of linked maps both on the chart.
    static Layout layout(const std::vector<Place>& places, eng::Vec2 size,
                         const std::vector<std::pair<std::string, std::string>>& links);

    MapChart() : eng::Control("Chart") { mouse_filter = eng::MouseFilter::ignore; }
    void set_maps(std::vector<Place> places, std::vector<Entry> entries,
                  std::vector<std::pair<std::string, std::string>> links);
    const Layout& drawn() const { return _layout; }
    const std::vector<Entry>& entries() const { return _entries; }

    void size_changed() override { _place(); }
    void draw(eng::Canvas& c) override;

private:
    void _place();
    const Entry* _entry(const std::string& id) const;

    std::vector<Place> _places;
    std::vector<Entry> _entries;
    std::vector<std::pair<std::string, std::string>> _links;
    Layout _layout;
};

class MapScreen : public eng::CanvasLayer, public BookScreen {
public:
    static constexpr int LAYER = 20;
    static constexpr float SHADE = 0.85f;
    static constexpr float MINI_SHARE = 1.1f, CHART_SHARE = 1.0f;
    static constexpr const char* NO_WAY = "You can't get there from here.";

    struct Env {
        GameState* state = nullptr;
        std::string data_dir;  // map_names.json and world_map.json, read on each use
        std::shared_ptr<MapWorld> world;
    };
    explicit MapScreen(Env env);

    void open() override;
    void close() override;
    bool shown() const override { return visible(); }
    // Closes the book and this page, then asks the walker; says NO_WAY when it refuses.
    bool walk_to(Cell c);
    std::string map_name(const std::string& id) const;
    eng::Json layout() const;  // the "where" object, {} without one

    eng::Label* title_label() const { return _title; }
    MiniMap* mini() const { return _mini; }
    MapChart* chart() const { return _chart; }
    eng::Button* back_button() const { return _back; }

    // BookScreen
    void set_book_offset(eng::Vec2 offset) override { this->offset = offset; }
    eng::Control* book_trim() override;
    eng::Node* book_node() override { return this; }

    bool input(const eng::InputEvent& e) override;

private:
    void _build();
    void _draw_mini();
    void _draw_chart();

    Env _env;
    eng::Control* _root = nullptr;
    eng::Margin* _trim = nullptr;
    eng::Label* _title = nullptr;
    MiniMap* _mini = nullptr;
    MapChart* _chart = nullptr;
    eng::Button* _back = nullptr;
};
