#include "app/pause_panels.hpp"

#include "core/services.hpp"
#include "ui/pause_panel.hpp"
#include "ui/settings_screen.hpp"

// One line per panel: services.pause_panels["name"] = [](Services& s) { ... };
// "coop" and "bug" have no panel yet, so their buttons stay hidden.
void register_pause_panels(Services& services) {
    services.pause_panels["settings"] = [](Services& s) { return std::make_unique<SettingsScreen>(s); };
}
