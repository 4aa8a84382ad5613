#pragma once
// The level tags over resource nodes (the "level_tags" row). Reached as
// `parts.port<LevelTagsPort>()`; the null object tags nothing.
struct LevelTagsPort {
    virtual ~LevelTagsPort() = default;
    virtual void refresh_level_tags() {}
};
