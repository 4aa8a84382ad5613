#pragma once
// The home island's decorations (the "home_decor" row). The null object has none.
struct DecorPort {
    virtual ~DecorPort() = default;
    virtual void decor_refresh() {}  // after edits of the map
};
