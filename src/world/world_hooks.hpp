#pragma once
// The world root's event hooks and secrets, made by their own set-up step after the parts:
// the events part and the secrets part over this world, the quest rules, and the message-line talk
// for a world without a talk box (each line said, then the close action at once).
#include <memory>
#include <string_view>

#include "core/quests.hpp"
#include "world/world_events.hpp"

class World;
class GameState;

namespace WorldHooks {

// The node that holds both parts; they join the world's ports when it enters the world.
// `quests` and `talk` replace the defaults when given.
std::unique_ptr<eng::Node> make(World& w, std::unique_ptr<QuestRules> quests = nullptr,
                                std::unique_ptr<TalkBoxPort> talk = nullptr);

// Says every line on the message line, then runs the close action.
struct LineTalkBox : TalkBoxPort {
    explicit LineTalkBox(GameState& gs) : gs(gs) {}
    void talk(const std::string& name, const std::vector<std::string>& lines, std::function<void()> closed) override;
    GameState& gs;
};

}  // namespace WorldHooks
