#pragma once
// The world's music. The null object plays nothing.
#include <string>

struct MusicPort {
    virtual ~MusicPort() = default;
    virtual void play_for(const std::string& /*map_id*/) {}  // the map's music
};
