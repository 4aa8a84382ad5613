#pragma once
// Whether pets are on for this content, and the formulas of a pet's help with gathering. Both
// read combat.json (`combat`), passed in whole.
#include <string>

#include "engine/util/json.hpp"

namespace Pets {

bool enabled(const eng::Json& combat);
// An upgrade that raises the number of pets is not offered while pets are off.
bool upgrade_hidden(const eng::Json& combat, const eng::Json& upgrade);
// The quest's text for key ("offer", "progress", "done", "after"), its pets-off form while pets are off.
std::string quest_line(const eng::Json& combat, const eng::Json& quest, const std::string& key);

}  // namespace Pets

namespace PetHelp {

const eng::Json& cfg(const eng::Json& combat);  // `pet_help`
std::string skill_for(const std::string& type, const eng::Json& c);
double bonus(int level, const eng::Json& c);
double xp_per_gather(const eng::Json& c);
// The hits a gather needs with a help share b (counted as at most 0.9); never below 1.
int hits_with(int hits, double b);

}  // namespace PetHelp
