#pragma once
// The frame the party and nest screens share: a card over a dim on layer 20 with a list of party
// and box rows, shown over a paused game, closed by Back, a press outside the card or the cancel
// action. `View` is the screen's model; the widgets only show it.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/canvas_item.hpp"
#include "engine/util/math2d.hpp"

class GameState;
class SoundSink;
namespace eng {
class Button;
class Control;
class ItemList;
class VBox;
}  // namespace eng

struct MonsterScreenEnv {
    GameState* state = nullptr;
    SoundSink* sound = nullptr;
    std::function<void(eng::Control*)> hook_buttons;  // the shared button sounds
};

template <class View>
class MonsterScreen : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 20;
    using Env = MonsterScreenEnv;

    void open();
    void close();
    bool shown() const { return visible(); }
    void refresh();
    // As a tap on the row does.
    void select(int row);
    void pick_selected();

    const View* view() const { return _view.get(); }
    eng::ItemList* list() const { return _list; }
    eng::Control* card() const;

    bool input(const eng::InputEvent& e) override;

protected:
    // `close_action`: an action that closes the screen besides the cancel action ("" for none).
    MonsterScreen(Env env, const char* name, std::string close_action);
    eng::ItemList* _add_list(eng::Vec2 min);
    // The button row: the pick button, the screen's own button (returned) and "Back".
    eng::Button* _add_buttons(const char* pick_label, const char* own_label, const char* own_name,
                              std::function<void()> own);
    // After the widgets are made: the backdrop's close and the button sounds.
    void _finish();
    virtual void _show() = 0;
    virtual void _show_selection() = 0;

    Env _env;
    std::unique_ptr<View> _view;
    std::string _close_action;
    eng::Control* _root = nullptr;
    eng::VBox* _content = nullptr;
    eng::ItemList* _list = nullptr;
};
