#pragma once
// The character screen: the hero's name, one row per look layer, the hero sheet, the outfit
// mode, the title and the worn armour, with a preview on the left. Every change goes to the
// character at once; the only file it writes is the overrides file, when the picked sprite is
// reset. Play is paused while it is shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/canvas_item.hpp"
#include "engine/ui/control.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"
#include "engine/util/signal.hpp"
#include "ui/character_model.hpp"
#include "world/ports/book_port.hpp"

class Art;
class GameState;
struct EditorPort;
namespace eng {
class Button;
class Label;
class LineEdit;
}  // namespace eng

// What the character screen reaches of the world.
struct CharacterWorld {
    virtual ~CharacterWorld() = default;
    virtual EditorPort* editor() = 0;  // the map editor, made on first ask; none where there is none
    virtual void reload_look() = 0;    // the looks drawn anew, the ground left as it is
};

// The preview's pictures, drawn in order over the pack's background.
class CharPreview : public eng::Control {
public:
    struct Picture {
        eng::TextureRegion region;
        eng::Color tint;
        bool flip_h = false;
    };
    CharPreview() : eng::Control("Preview") { mouse_filter = eng::MouseFilter::ignore; }
    eng::Color bg;
    std::vector<Picture> pictures;
    void draw(eng::Canvas& c) override;
};

class CharacterScreen : public eng::CanvasLayer, public BookScreen {
public:
    static constexpr int LAYER = 20;
    static constexpr int SWATCH = 24, PREVIEW = 96;
    static constexpr float SHADE = 0.55f;
    static constexpr const char* NO_DATA = "No character data.";
    static constexpr const char* NO_WRITE = "Could not write the overrides file.";
    static constexpr const char* BACK_TO_HERO = "Back to the hero.";
    static constexpr const char* NOT_HERE = "Not here.";
    static constexpr const char* BUSY = "Finish the fight first.";

    struct Env {
        GameState* state = nullptr;
        Art* art = nullptr;  // none: an empty preview
        std::shared_ptr<CharacterWorld> world;
        std::function<void(eng::Node&)> hook_buttons;
        // Before each "Random": none seeds from the clock.
        std::function<void(eng::Rng&)> reseed;
    };
    explicit CharacterScreen(Env env);

    void open() override;
    void close() override;
    bool shown() const override { return visible(); }
    void step_layer(const std::string& layer, int d);
    void set_none(const std::string& layer, bool on);
    void pick_color(const std::string& layer, const std::string& color);
    void step_hero(int d);
    void step_title(int d);  // forward only: any d steps once
    void flip_outfit();
    void randomize();
    void reset_sprite();
    void pick_sprite();
    std::string armor_line() const;
    void refresh();
    eng::Rng rng;

    // For tests and the book.
    struct LayerRow {
        std::string id;
        eng::Label* label = nullptr;
        eng::Button* prev = nullptr;
        eng::Button* next = nullptr;
        eng::Button* none = nullptr;  // none when the layer must show
        std::vector<eng::Button*> swatches;
        std::vector<std::string> colors;
    };
    const std::vector<LayerRow>& layer_rows() const { return _layers; }
    eng::LineEdit* name_field() const { return _name; }
    eng::Label* hero_label() const { return _hero; }
    eng::Button* outfit_button() const { return _outfit; }
    eng::Button* pick_button() const { return _pick; }
    eng::Button* reset_button() const { return _reset; }
    eng::Label* armor_label() const { return _armor; }
    eng::Button* title_button() const { return _title; }
    eng::Button* random_button() const { return _random; }
    eng::Button* done_button() const { return _done; }
    eng::Control* card() const;
    CharPreview* preview() const { return _preview; }
    const CharModel::Preview& preview_plan() const { return _plan; }
    static bool swatch_on(const eng::Button* b);

    // BookScreen
    void set_book_offset(eng::Vec2 offset) override { this->offset = offset; }
    eng::Node* book_node() override { return this; }

    bool input(const eng::InputEvent& e) override;

private:
    void _build();
    void _build_layers();
    void _apply(const eng::Json& look);
    void _refresh_preview();

    Env _env;
    CharModel::NoneMemory _none_memory;
    std::vector<LayerRow> _layers;
    eng::Control* _root = nullptr;
    eng::Control* _content = nullptr;
    eng::Control* _rows = nullptr;
    eng::LineEdit* _name = nullptr;
    eng::Label* _hero = nullptr;
    eng::Button* _outfit = nullptr;
    eng::Button* _pick = nullptr;
    eng::Button* _reset = nullptr;
    eng::Label* _armor = nullptr;
    eng::Button* _title = nullptr;
    eng::Button* _random = nullptr;
    eng::Button* _done = nullptr;
    CharPreview* _preview = nullptr;
    CharModel::Preview _plan;
    eng::Connection _look_conn;
};
