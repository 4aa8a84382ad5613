#pragma once
// The pause menu's panels, registered by name on the services before Scenes makes the menu.
// Each panel's line sits in register_pause_panels; a name left out hides its button.
struct Services;

void register_pause_panels(Services& services);
