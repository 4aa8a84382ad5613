#pragma once
// The areas page of the book: every encounter zone with its fixed level band, the maps it lies
// on, its monsters and how dangerous it is for the party's lead. Zones only on secret maps not
// yet visited stay off the list. It pauses play while shown.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"
#include "world/ports/book_port.hpp"
#include "world/world_parts.hpp"

class Data;
class GameState;
namespace eng {
class Button;
class Control;
class Label;
class Margin;
class Scroll;
class VBox;
}  // namespace eng

class AreasScreen : public eng::CanvasLayer, public BookScreen, public WarmScreen {
public:
    static constexpr int LAYER = 20;
    static constexpr float SHADE = 0.85f;

    struct Env {
        GameState* state = nullptr;
        std::function<eng::TextureRegion(const std::string& species)> icon;  // none: no icons
    };
    explicit AreasScreen(Env env);

    // --- the plain model ---
    struct Monster {
        std::string species, name;
    };
    struct Line {
        std::string zone, name, levels, danger, on;
        eng::Color color;
        std::vector<Monster> monsters;
    };
    // The first party monster's level whatever its hit points; 1 with an empty party.
    static int lead_level(const GameState& gs);
    static std::string heading(int lead);
    static std::string fingerprint(const GameState& gs);
    static std::vector<Line> lines(const Data& d, int lead, const eng::Json& visited);

    // --- the screen ---
    void open() override;
    void close() override;
    bool shown() const override { return visible(); }
    void refresh();
    void warm(std::function<void()> finished) override;
    int row_count() const { return int(_lines.size()); }
    const std::vector<Line>& rows() const { return _lines; }
    eng::Label* heading_label() const { return _heading; }
    eng::VBox* list_rows() const { return _rows; }
    eng::Button* back_button() const { return _back; }

    // BookScreen
    void set_book_offset(eng::Vec2 offset) override { this->offset = offset; }
    eng::Control* book_trim() override;
    eng::Node* book_node() override { return this; }

    bool input(const eng::InputEvent& e) override;

private:
    void _build();
    void _add_line(const Line& l);

    Env _env;
    std::string _print;
    std::vector<Line> _lines;
    eng::Control* _root = nullptr;
    eng::Margin* _trim = nullptr;
    eng::Label* _heading = nullptr;
    eng::Scroll* _scroll = nullptr;
    eng::VBox* _rows = nullptr;
    eng::Button* _back = nullptr;
};
