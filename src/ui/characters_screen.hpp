#pragma once
// The character list the main menu opens over itself: every character of this device (and of the
// shared save), who is current, play, a two-press delete and the two new buttons. It starts
// nothing itself; it asks the menu through its signals.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/control.hpp"
#include "engine/util/json.hpp"
#include "engine/util/signal.hpp"

struct Services;
namespace eng {
class Button;
class Label;
class VBox;
}  // namespace eng

// The two-press delete: a first press on a row asks, a second within SECONDS deletes, and the
// question runs out with time. Pure over presses and frame time.
struct DeleteConfirm {
    static constexpr double SECONDS = 5.0;
    enum class Press { ask, confirm };

    std::string id;  // the row that waits; "" when none
    double left = 0;

    Press press(std::string_view row);
    // Counts down; true when a waiting question ran out this step (it is cleared).
    bool tick(double dt);
    bool waiting() const { return !id.empty(); }
};

class CharactersScreen : public eng::Control {
public:
    explicit CharactersScreen(Services& services);

    eng::Signal<> closed;
    eng::Signal<const std::string&> play_requested;
    eng::Signal<bool> new_requested;  // hardcore

    // Deletes a character of this device; true when its save is gone. The index's delete unless
    // a test puts a failing one here.
    std::function<bool(const std::string& id)> delete_local;

    void refresh();
    void focus_first();
    void play(const std::string& id);
    void request_new(bool hardcore);
    void press_delete(const std::string& id);

    const eng::Json& rows() const { return _rows; }
    const DeleteConfirm& confirm() const { return _confirm; }
    eng::Label* title() const { return _title; }
    eng::Label* notice() const { return _notice; }
    eng::VBox* list() const { return _list; }

    // The texts of a row line, left to right, and whether it is grey.
    struct RowText {
        std::string name, kind, level, hours, ago;
        bool fallen = false, hardcore = false;
    };
    static RowText row_text(const eng::Json& row, std::string_view current, int64_t now);

    void enter_tree() override;
    void process(double dt) override;

private:
    void _build();
    const eng::Json* _row(const std::string& id) const;
    void _full_notice();

    Services& _s;
    eng::Json _rows = eng::Json::array();
    DeleteConfirm _confirm;
    bool _built = false;
    eng::Label* _title = nullptr;
    eng::Label* _notice = nullptr;
    eng::VBox* _list = nullptr;
    eng::Button* _new = nullptr;
    eng::Button* _hardcore = nullptr;
};
