#pragma once
// Red "Lv %d" labels over the resource nodes the player's skill is still too low for. Labels
// are made and freed only by `refresh`, and reused between refreshes.
#include <string>

#include "core/map_loader.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/json.hpp"
#include "world/ports/level_tags_port.hpp"

class GameState;
class World;

class LevelTags : public eng::Node, public LevelTagsPort {
public:
    static constexpr float PX = 7.0f;
    static constexpr int Z = 44;

    explicit LevelTags(World& w) : eng::Node("LevelTags"), _w(w) {}

    // The level still needed for a node, 0 when none; `level` < 0 takes the definition's.
    static int needed(const eng::Json& node_def, const GameState& gs, int level = -1);

    void refresh();
    void refresh_level_tags() override { refresh(); }
    eng::Label* tag_at(Cell c) const;
    size_t count() const { return _tags.size(); }

    void ready() override;

private:
    World& _w;
    CellMap<eng::Label*> _tags;
};
