#pragma once
// The HUD's row of item buttons at the bottom centre: up to nine slots the bar picks by itself
// (the context items first) and the Bag button last. One slot is selected; selecting a weapon
// wields it. A slot never takes focus. What a press leads to goes through `HotbarHost`.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/widgets.hpp"
#include "ui/hud/hotbar_rules.hpp"

class GameState;
class SoundSink;

// What the hot bar hands on to the HUD and the world around it; the defaults do nothing.
class HotbarHost {
public:
    virtual ~HotbarHost() = default;
    // Whether the world has its inventory screen; without one a press only selects.
    virtual bool has_inventory_screen() { return false; }
    // Wield, eat or drink through the inventory screen.
    virtual void use_item(const std::string&) {}
    // The world acts with a context item on the context cell; false when it refused.
    virtual bool use_context_item(const std::string&) { return false; }
    virtual void use_trap(const std::string&) {}
    // The Bag button: the book's "bag" tab, else the inventory screen.
    virtual void open_bag() {}
    // The player redraws the item in the hero's hand.
    virtual void update_weapon() {}
    virtual void hint(const std::string&) {}
    virtual eng::TextureRegion icon(const std::string&) { return {}; }
};

class HotbarSlot : public eng::Button {
public:
    static constexpr int ICON_INSET = 5;
    static constexpr float BORDER = 2, STRIP = 3;
    static constexpr eng::Color SELECTED = eng::Color::white();
    static constexpr eng::Color WIELDED = eng::Color::rgba8(242, 210, 122);
    static constexpr eng::Color CONTEXT = eng::Color::rgba8(96, 210, 96);

    HotbarSlot(std::string id, int px);
    const std::string id;
    bool selected = false, wielded = false, context = false;
    eng::TextureRect* icon_rect() const { return _icon; }
    eng::Label* count_label() const { return _count; }
    // The border drawn now; none without one.
    std::optional<eng::Color> border() const;
    void draw(eng::Canvas& c) override;

private:
    eng::TextureRect* _icon;
    eng::Label* _count;
};

struct HotbarEnv {
    GameState* state = nullptr;
    SoundSink* sound = nullptr;  // null plays nothing
    HotbarHost* host = nullptr;  // null: nothing around the bar
    std::function<bool()> is_touch;
};

class Hotbar : public eng::Control {
public:
    static constexpr int HOTBAR_MAX = HotbarRules::HOTBAR_MAX;
    static constexpr int SLOT = 36, GAP = 3, PAD = 2, BAG_EXTRA = 6;
    static constexpr int BAG_FONT = 7;  // the pixel font's own size: "Bag  [I]" fits the button
    static constexpr float BOTTOM = 30;  // 1.25 message lines above the screen's bottom edge
    static constexpr const char* TRAP_GROUP = "trap_slot";
    static constexpr const char* BAG_TIP = "Open the bag (I)";

    explicit Hotbar(HotbarEnv env);

    int slot_px() const;
    std::vector<std::string> hotbar_ids() const;
    std::vector<std::string> context_ids() const;
    const std::vector<std::string>& context() const { return _context; }
    void set_context(const std::vector<std::string>& ids);
    // Rebuilds when what the bar would show differs from what it shows.
    void refresh();

    std::string selected_id() const;
    int selected_index() const { return _index; }
    void select_slot(int index);
    void select_step(int by);
    // Quiet: no sound, no hint, no wielding.
    void select_id(const std::string& id);
    void use_selected();
    // A tap or click on a slot.
    void press(const std::string& id);

    // The bar's rectangle on the canvas; none while it has no item slot.
    std::optional<eng::Rect2> screen_rect() const;
    const std::vector<HotbarSlot*>& slots() const { return _slots; }
    eng::Button* bag_button() const { return _bag; }
    int rebuilds() const { return _rebuilds; }

private:
    bool _touch() const;
    void _rebuild(const std::vector<std::string>& ids);
    void _force() {
        _shown.clear();
        refresh();
    }
    void _common_select();
    std::string _tooltip(const std::string& id) const;
    int _index_of(const std::vector<std::string>& ids, const std::string& id) const;

    HotbarEnv _env;
    eng::HBox* _row = nullptr;
    std::vector<HotbarSlot*> _slots;
    eng::Button* _bag = nullptr;
    std::vector<std::string> _ids, _context;
    std::string _shown;
    int _index = 0;
    int _rebuilds = 0;
};
