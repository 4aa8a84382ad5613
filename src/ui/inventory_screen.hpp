#pragma once
// The bag: what the character carries and wears, with use, equip, eat, drink and drop. Made once
// per world as its "inventory_screen" part; the hot bar uses items through it unopened.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/canvas_item.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"
#include "engine/util/signal.hpp"
#include "world/ports/book_port.hpp"
#include "world/ports/inventory_port.hpp"

class Art;
class GameState;
class SoundSink;
namespace eng {
class Button;
class ButtonGroup;
class Control;
class ItemList;
class Label;
class TextureRect;
class VBox;
}  // namespace eng

// What the bag hands on to the world. The defaults do nothing.
struct InventoryWorld {
    virtual ~InventoryWorld() = default;
    virtual void ate() {}  // the real-time fight delays the player's next swing
    virtual void use_trap(const std::string& /*item*/) {}
    // The weapon changed without a signal: the hot bar's border and the hero's hand follow.
    virtual void weapon_changed() {}
    virtual bool picker_open() const { return false; }  // the editor's picture picker is up
    // The editor's picture picker for an item; `closed` runs when it closes. False: none opened.
    virtual bool open_retile(const std::string& /*item*/, std::function<void()> /*closed*/) { return false; }
};

class InventoryScreen : public eng::CanvasLayer, public InventoryPort, public BookScreen {
public:
    static constexpr int LAYER = 20;
    static constexpr double LONG_PRESS_S = 0.6;
    static constexpr float HOLD_SLOP = 12;
    static constexpr std::array<std::string_view, 3> ARMOR_SLOTS = {"head", "body", "legs"};
    static constexpr std::array<std::string_view, 4> TABS = {"All", "Gear", "Food", "Stuff"};
    static constexpr std::array<std::string_view, 6> KIND_ORDER = {"weapon", "armor", "tool",
                                                                   "food",   "potion", "trap"};
    static constexpr const char* TITLE = "INVENTORY   (pick a row, then Use)";
    static constexpr const char* PICK_FIRST = "Pick an item first.";

    struct Env {
        GameState* state = nullptr;
        SoundSink* sound = nullptr;
        Art* art = nullptr;
        std::shared_ptr<InventoryWorld> world;  // none: the defaults
        std::optional<uint64_t> seed;  // of the screen's own draws (nests); none: from the clock
    };
    explicit InventoryScreen(Env env);

    // --- pure pieces ---
    // By kind in KIND_ORDER (other kinds after), then name, then id.
    static std::vector<std::string> sorted_ids(const eng::Json& bag, const eng::Json& items);
    static bool in_tab(std::string_view id, std::string_view tab, const eng::Json& items);
    static std::string row_text(std::string_view id, const GameState& gs);
    static std::string weapon_text(const GameState& gs);
    static std::string armor_text(const GameState& gs, std::string_view slot);
    static std::string potion_message(const eng::Json& item);
    static std::string egg_text(const eng::Json& egg);

    // --- the screen ---
    void open() override;
    void close() override;
    bool shown() const override { return visible(); }
    void refresh();
    void set_tab(std::string_view tab);
    const std::string& tab() const { return _tab; }
    void use_item(const std::string& id) override;
    void use_selected();
    int64_t drop_selected(int64_t n);
    int64_t drop(const std::string& id, int64_t n);
    void take_off(std::string_view slot);
    void unequip();
    std::string show_info(int row) const;
    void retile_selected();

    eng::Signal<> closed;

    eng::ItemList* list() const { return _list; }
    const std::vector<std::string>& ids() const { return _ids; }  // "" for rows without an item
    eng::Label* description() const { return _desc; }
    eng::Label* weapon_label() const { return _weapon_text; }
    eng::Button* unequip_button() const { return _unequip; }
    eng::Control* card() const;
    bool holding() const { return _hold_left > 0; }

    // BookScreen
    void set_book_offset(eng::Vec2 offset) override { this->offset = offset; }
    eng::Control* book_trim() override { return _trim; }
    eng::Node* book_node() override { return this; }

    bool input(const eng::InputEvent& e) override;
    void process(double dt) override;
    void enter_tree() override;

private:
    void _build();
    void _select(int row);
    std::string _selected_id() const;
    void _say(const std::string& text);
    void _play(const char* sound);
    void _eat(const std::string& id, const eng::Json& it);
    bool _hold_event(const eng::InputEvent& e, eng::Vec2 local);
    bool _player_mode() const;

    Env _env;
    eng::Rng _rng;
    std::string _tab = "All";
    std::vector<std::string> _ids;
    eng::Control* _root = nullptr;
    eng::Control* _trim = nullptr;
    eng::VBox* _content = nullptr;
    eng::ItemList* _list = nullptr;
    eng::Label* _desc = nullptr;
    eng::TextureRect* _weapon_pic = nullptr;
    eng::Label* _weapon_text = nullptr;
    eng::Button* _unequip = nullptr;
    struct Slot {
        eng::TextureRect* pic = nullptr;
        eng::Label* text = nullptr;
        eng::Button* x = nullptr;
    };
    std::array<Slot, 3> _slots;
    std::vector<eng::Button*> _tab_buttons;
    std::shared_ptr<eng::ButtonGroup> _group;
    // The long press on a row.
    double _hold_left = 0;
    int _hold_row = -1;
    eng::Vec2 _hold_at;
    std::vector<eng::Connection> _links;
};
