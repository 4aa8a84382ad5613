#pragma once
// The home island's save-server side. The null object publishes nothing.
struct IslandPort {
    virtual ~IslandPort() = default;
    virtual void publish_island() {}  // the home island goes up to the save server
};
