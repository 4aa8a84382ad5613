#pragma once
// The turn-based battle screen over the world: the two monsters with their bars, the action menu
// and its sub-lists, and the message box, over the playback's logic. It pauses the game while it
// is open and runs paused; it emits `closed` once and then frees itself.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_playback.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/util/signal.hpp"

struct Services;
class Fx;
namespace eng {
class Button;
class Control;
class Grid;
class Label;
class ProgressBar;
class VBox;
}  // namespace eng

class BattleScene : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 50;
    static constexpr float PICTURE_PX = 96;
    static constexpr double BAR_S = 0.25;

    struct Env {
        std::function<Fx*()> fx;                              // the world's effects; none: none
        std::function<void(const eng::Json&)> quest_event;    // the world's quest hook
        std::optional<uint64_t> seed;                         // none: the clock's
    };

    BattleScene(Services& services, Env env = {});
    ~BattleScene() override;

    // False when no party monster can fight; called before the screen enters the scene.
    bool setup(MonsterPtr enemy);

    eng::Signal<std::string> closed;

    BattlePlayback& playback() { return *_pb; }
    // A menu or sub-list button by its label; none when not shown.
    eng::Button* button(std::string_view label) const;
    eng::Label* message_box() const { return _message; }
    eng::ProgressBar* enemy_bar() const { return _enemy_bar; }
    eng::ProgressBar* player_bar() const { return _player_bar; }
    eng::Sprite* enemy_picture() const { return _pictures[1]; }
    eng::Sprite* player_picture() const { return _pictures[0]; }

    void ready() override;
    void process(double dt) override;

private:
    struct Anim {
        bool on = false;
        int row = 0, n = 0, step = 0;
        double t = 0, per = 0.09;
        bool hold = false;
    };
    bool _display() const;
    Fx* _fx() const;
    bool _fx_on() const;
    void _build();
    void _rebuild_menu();
    void _refresh();
    void _show(const BattlePlayback::Show& s);
    void _set_picture(int side, const std::string& species);
    void _place();
    bool _play_anim(int side, const char* name);
    void _step_anims(double dt);
    void _closed(const std::string& result);

    Services& _s;
    Env _env;
    std::unique_ptr<BattlePlayback> _pb;
    eng::Control* _root = nullptr;
    eng::Label* _enemy_label = nullptr;
    eng::Label* _player_label = nullptr;
    eng::ProgressBar* _enemy_bar = nullptr;
    eng::ProgressBar* _player_bar = nullptr;
    eng::Label* _message = nullptr;
    eng::Grid* _actions = nullptr;
    eng::VBox* _sub = nullptr;
    eng::Label* _sub_title = nullptr;
    std::vector<eng::Button*> _buttons;  // the shown menu's, in row order
    eng::Sprite* _pictures[2] = {nullptr, nullptr};  // player, enemy
    std::string _species[2];
    bool _tall[2] = {false, false};
    float _fit[2] = {1, 1};  // the scale that fits 96 px
    Anim _anims[2];
    bool _closing = false;
};
