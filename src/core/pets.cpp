/*
 * Reads two settings from the combat data: whether pets are on, which decides the pet upgrades and
 * quest lines shown, and how far a pet's help cuts the hits of a gather.
 */
#include "core/pets.hpp"

#include <algorithm>
#include <cmath>

#include "core/rounding.hpp"

using eng::Json;

namespace Pets {

bool enabled(const Json& combat) { return eng::jbool(combat, "pets_enabled", true); }

bool upgrade_hidden(const Json& combat, const Json& upgrade) {
    return !enabled(combat) && eng::jhas(eng::jobj(upgrade, "home"), "max_pets");
}

std::string quest_line(const Json& combat, const Json& quest, const std::string& key) {
    if (!enabled(combat)) {
        // A quest with no pets-off line for this key falls through to its normal text.
        const Json* off = eng::jget(eng::jobj(quest, "text_pets_off"), key);
        if (off && off->is_string()) return off->get<std::string>();
    }
    return eng::jstr(eng::jobj(quest, "text"), key);
}

}  // namespace Pets

namespace PetHelp {

const Json& cfg(const Json& combat) { return eng::jobj(combat, "pet_help"); }

std::string skill_for(const std::string& type, const Json& c) { return eng::jstr(eng::jobj(c, "skills"), type); }

// With the defaults, level 50 gives 0.15 + 0.2 = 0.35, and the cap of 0.45 is reached at level 75.
double bonus(int level, const Json& c) {
    return std::min(eng::jnum(c, "max", 0.45), eng::jnum(c, "base", 0.15) + level * eng::jnum(c, "per_level", 0.004));
}

double xp_per_gather(const Json& c) { return eng::jnum(c, "xp_per_gather", 6.0); }

int hits_with(int hits, double b) {
    // std::clamp would pass a NaN through, so it counts as no help.
    if (std::isnan(b)) b = 0;
    return std::max(1, round_int(hits * (1.0 - std::clamp(b, 0.0, 0.9))));
}

}  // namespace PetHelp
