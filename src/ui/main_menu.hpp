#pragma once
// The first scene's screen: the title over the backdrop, Continue, the new characters, the
// character list and the panels, or only the data errors and Quit. Before play it pulls the
// shared save when that is on; play stays disabled while the pull runs.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/control.hpp"
#include "engine/util/json.hpp"
#include "ui/menu_rules.hpp"

struct Services;
class CharactersScreen;
namespace eng {
class Button;
class Label;
class VBox;
}  // namespace eng

class MainMenu : public eng::Control {
public:
    static constexpr std::string_view READY_LINE = "READY main_menu";
    static constexpr int TITLE_PX = 48;

    // What the app hands in: the one quit path, and the developer hook that takes "--shot="
    // and "--demo=human" (none: the app's own screenshot, and no bot).
    struct Hooks {
        std::function<void()> quit;
        std::function<void(MainMenu&, const MenuRules::MenuArg&)> dev;
    };

    MainMenu(Services& services, Hooks hooks = {});

    void open_characters();
    void close_characters();
    void play_character(const std::string& id);
    eng::Json active_row() const;
    bool has_data_errors() const;
    bool can_play() const { return !has_data_errors(); }
    std::string error_text() const;
    bool just_updated() const;

    bool syncing() const { return _syncing; }
    bool leaving() const { return _leaving; }
    CharactersScreen* characters() const { return _chars; }
    eng::Label* notice() const { return _notice; }
    eng::Label* character_line() const { return _line; }
    eng::Label* status_line() const { return _status; }
    eng::VBox* card() const { return _card; }
    // A button of the card by its name ("Continue", "NewAdventurer", ...), or null.
    eng::Button* button(std::string_view name) const;

    void enter_tree() override;

private:
    void _build();
    void _build_errors();
    void _build_buttons();
    void _pull();
    void _enable_play(bool on);
    void _new_game(bool hardcore);
    void _continue(const std::string& id);
    void _start_after(double seconds);
    void _go_world();
    bool _refuse_while_syncing();
    void _run_arg(const MenuRules::MenuArg& a);

    Services& _s;
    Hooks _hooks;
    bool _built = false, _syncing = false, _leaving = false;
    eng::VBox* _card = nullptr;
    eng::Label* _notice = nullptr;
    eng::Label* _line = nullptr;
    eng::Label* _status = nullptr;
    CharactersScreen* _chars = nullptr;
};
