#include "app/pause_panels.hpp"

#include "core/services.hpp"
#include "ui/pause_panel.hpp"

// One line per panel: services.pause_panels["name"] = [](Services& s) { ... };
// "coop" and "bug" have no panel yet, so their buttons stay hidden.
void register_pause_panels(Services& services) {
    (void)services;
}
