#pragma once
// The texts of the HUD's status column, worked out from plain state so they test without a
// scene.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/util/json.hpp"
#include "ui/hud/hud_ports.hpp"

class GameState;

namespace HudLines {

// 12345 -> "12,345"; a minus sign stays in front.
std::string group_thousands(int64_t n);
// "HP 7/10", and "   MP 3/12" after it when max_mp is given.
std::string hp_text(int hp, int max_hp, std::optional<std::pair<double, int>> mp);
// "" with pets off or an empty party, "all pets fainted", else the first monster that can fight.
std::string pet_text(const GameState& gs, const eng::Json& combat);
// "HARDCORE", or "HARDCORE " and the mark's name in capitals for a named tier.
std::string hardcore_tag(const std::string& mark_name);
// The coin text, behind the hardcore tag in hardcore mode.
std::string coins_text(int64_t coins, bool hardcore, const std::string& mark_name);
std::string clock_text(const GameState& gs);
// The one board task worth showing; "" without unclaimed tasks or without the task rules.
std::string task_text(const eng::Json& tasks, const HudRules& rules);

}  // namespace HudLines
