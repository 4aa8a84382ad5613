#pragma once
// The controls reference: how to play with each kind of input, one tab per kind. Read-only;
// nothing is remapped here. A panel of the pause menu.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/pause_panel.hpp"

namespace eng {
class Button;
class Scroll;
class VBox;
}  // namespace eng

class ControlsScreen : public PausePanel {
public:
    struct Row {
        std::string_view what, input;
    };
    static constexpr std::array<std::string_view, 3> TABS = {"Keyboard + mouse", "Pad", "Phone"};
    // Each tab's rows, in the order of TABS.
    static const std::array<std::vector<Row>, 3>& ROWS();
    static const std::vector<Row>& rows(std::string_view tab);  // none for an unknown tab
    static constexpr float WHAT_W = 190, INPUT_W = 330, LIST_W = WHAT_W + INPUT_W + 14;
    // On touch the list gives up what the taller tabs, Back and the top band take, so the card
    // still fits unscaled.
    static constexpr float TOUCH_LIST_LESS = 48;

    // "Phone" on a phone, else "Pad" with a pad connected, else "Keyboard + mouse".
    static std::string_view default_tab(bool phone, int pads);

    // The first tab is chosen once, from what is there when the screen is built.
    ControlsScreen(bool phone, int pads);

    void show_tab(std::string_view tab);
    const std::string& tab() const { return _tab; }
    eng::Button* tab_button(std::string_view tab) const;
    eng::Button* back() const { return _back; }
    eng::Scroll* list_scroll() const { return _scroll; }
    eng::VBox* list() const { return _list; }
    eng::Control* card() const { return _card; }

    void focus_first() override;
    bool input(const eng::InputEvent& e) override;

private:
    std::string _tab;
    std::array<eng::Button*, 3> _tabs{};
    eng::Scroll* _scroll = nullptr;
    eng::VBox* _list = nullptr;
    eng::Button* _back = nullptr;
    eng::Control* _card = nullptr;
};
