#pragma once
// Secrets on the map: hidden nodes appearing, hollow walls hinting and crumbling, chests taking
// their opened look, the secret-found banner, quest markers over characters and name signs over
// doors. The rules and records are `Secrets`' and `GameState`'s; this is their face.
#include <set>
#include <string>

#include "core/map_loader.hpp"
#include "engine/scene/node.hpp"
#include "engine/util/json.hpp"
#include "world/ports/quests_port.hpp"
#include "world/ports/secrets_port.hpp"

class World;
class QuestRules;
namespace eng {
class Sprite;
class Label;
}

class WorldSecrets : public eng::Node, public SecretsPort, public QuestsPort {
public:
    static constexpr const char* NAME = "Secrets";
    static constexpr int MARKER_Z = 45, SIGN_Z = 50;

    WorldSecrets(World& w, QuestRules& quests);

    void apply_secrets() override;
    void open_wall(Cell c) override;
    void open_chest(Cell c) override;
    bool chest_at(Cell c) const;
    void show_secret_news() override;
    bool secret_news_pending() const override;
    // The hollow-wall hint for a step onto the cell.
    void secret_hint(Cell c);
    // Sprites for nodes the current levels reveal, each announced.
    void refresh_hidden_nodes();

    // "new", "ready" or "".
    std::string marker_for(const eng::Json& npc) const;
    void refresh_markers() override;
    void door_signs() override;
    Cell tutorial_target_cell(const eng::Json& target) const override;  // world_tutorial.cpp

    const CellSet& hinted() const { return _hinted; }
    eng::Sprite* marker(Cell c) const;
    // The door signs by cell, once made.
    const CellMap<eng::Label*>& signs() const { return _signs; }

private:
    void _open_wall_on_map(Cell c, bool fresh);
    void _opened_look(Cell c);
    bool _on_map(Cell c) const;

    World& _w;
    QuestRules& _quests;
    CellSet _hinted;
    CellMap<eng::Sprite*> _markers;
    CellMap<eng::Label*> _signs;
    bool _signs_made = false;
};
