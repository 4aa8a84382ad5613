#pragma once
// The awards overlay ("AWARDS"): capes, the Hall of Fame, bots met, every award, secrets and the
// collection log in one scrolling list. It only reads; the rows are rebuilt when what they
// watch changes (the fingerprint), never on a plain reopen.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/canvas_item.hpp"
#include "engine/util/json.hpp"
#include "ui/awards_rows.hpp"
#include "world/ports/book_port.hpp"
#include "world/world_parts.hpp"

class Art;
class GameState;
namespace eng {
class Control;
class Label;
class Scroll;
class VBox;
}  // namespace eng

class AwardsScreen : public eng::CanvasLayer, public BookScreen, public WarmScreen {
public:
    static constexpr int LAYER = 20;
    static constexpr float SHADE = 0.85f;
    static constexpr int ICON = 16;

    struct Env {
        GameState* state = nullptr;
        Art* art = nullptr;
        const eng::Json* variants = nullptr;
        const eng::Json* traits = nullptr;
        std::string account_path;                                        // "" for none
        std::function<eng::Json(const GameState&)> friends;              // empty: no bot met yet
        std::function<eng::Json(const GameState&)> secrets;              // empty or null: no section
        std::function<void(eng::Node&)> hook_buttons;
    };
    explicit AwardsScreen(Env env);

    void open() override;
    void close() override;
    bool shown() const override { return visible(); }
    void refresh();
    void warm(std::function<void()> finished) override;
    size_t row_count() const { return _rows.size(); }

    const std::vector<AwardsRow>& rows() const { return _rows; }
    std::string fingerprint() const;
    int builds() const { return _builds; }
    eng::Label* heading() const { return _heading; }

    bool input(const eng::InputEvent& e) override;
    void set_book_offset(eng::Vec2 offset) override { this->offset = offset; }
    eng::Control* book_trim() override;
    eng::Node* book_node() override { return this; }

private:
    AwardsInputs _inputs() const;
    void _widgets();

    Env _env;
    std::vector<AwardsRow> _rows;
    std::string _print;
    int _builds = 0;
    eng::Control* _root = nullptr;
    eng::VBox* _content = nullptr;
    eng::Label* _heading = nullptr;
    eng::Scroll* _scroll = nullptr;
    eng::VBox* _list = nullptr;
};
