#include "app/pause_panels.hpp"

#include "core/services.hpp"
#include "engine/input/input.hpp"
#include "ui/controls_screen.hpp"
#include "ui/pause_panel.hpp"
#include "ui/settings_screen.hpp"

// One line per panel: services.pause_panels["name"] = [](Services& s) { ... };
// "coop" and "bug" have no panel yet, so their buttons stay hidden.
void register_pause_panels(Services& services) {
    services.pause_panels["controls"] = [](Services& s) {
        return std::make_unique<ControlsScreen>(s.is_mobile && s.is_mobile(), s.input ? s.input->pads_seen() : 0);
    };
    services.pause_panels["settings"] = [](Services& s) { return std::make_unique<SettingsScreen>(s); };
}
