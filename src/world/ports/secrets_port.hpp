#pragma once
// Secrets and chests on the map. The null object opens nothing.
#include "core/map_loader.hpp"

struct SecretsPort {
    virtual ~SecretsPort() = default;
    virtual void apply_secrets() {}  // opened walls and chests of this map
    virtual void show_secret_news() {}
    virtual bool secret_news_pending() const { return false; }
    virtual void open_chest(Cell /*c*/) {}
    virtual void open_wall(Cell /*c*/) {}  // a hollow wall was mined through
};
