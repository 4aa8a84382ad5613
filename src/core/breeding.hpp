#pragma once
// Breeding two monsters of one type into an egg, the egg's progress and its hatching, and the
// clean-up of eggs read from a save. `d` is the whole breeding.json (empty when missing: free
// breeding with the defaults, no mutation, no crosses, no egg variant). Stateless.
#include <string>
#include <vector>

#include "core/monster.hpp"
#include "core/monster_record.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

struct BreedTables {
    const eng::Json& breeding;
    const eng::Json& monsters;
    const eng::Json& traits;
    const eng::Json& variants;
    const eng::Json& items;
    MonTables mon() const { return MonTables{monsters, traits, variants}; }
};

struct BreedCheck {
    bool ok = false;
    std::string why;
};

struct Hatch {
    MonsterPtr mon;  // none when the egg cannot hatch
    bool cross = false;
};

namespace Breeding {

inline constexpr const char* FILE_NAME = "breeding.json";

// The cost entries that can be paid: known items with a count of at least 1, in file order.
// Each entry left out is described in `skipped` when given.
eng::Json cost(const BreedTables& t, std::vector<std::string>* skipped = nullptr);
std::string cost_text(const BreedTables& t);  // "2 Logs, 1 Apple"; "" when free
int max_breeds_for(const BreedTables& t, const MonsterRecord& m);
int breeds_left(const BreedTables& t, const MonsterRecord& m);
int max_eggs(const eng::Json& d);
int per_step(const eng::Json& d);
int per_gather(const eng::Json& d);

// The pair must be two records, not one record picked twice (an equal copy is another monster).
BreedCheck can_breed(const BreedTables& t, const MonsterPtr& a, const MonsterPtr& b, const eng::Json& inventory,
                     const eng::Json& eggs);
eng::Json snapshot(const MonsterRecord& m);
int need_for(const BreedTables& t, const MonsterRecord& a, const MonsterRecord& b);
// Counts a breed on both parents; paying and keeping the egg is the caller's part.
eng::Json make_egg(const BreedTables& t, MonsterRecord& a, MonsterRecord& b);
std::string egg_text(const eng::Json& egg);
bool egg_done(const eng::Json& egg);
// Adds units to every egg (never past its need) and takes the finished ones out, in order.
eng::Json add_progress(eng::Json& eggs, int units);

// The first species of the chain that evolves into id (at most 8 steps back).
std::string base_species(const eng::Json& monsters, const std::string& id);
// Draws only for the rules whose conditions hold; "" when none wins.
std::string roll_cross(const BreedTables& t, const eng::Json& parents, eng::Rng& rng);
std::vector<std::string> inherit(const BreedTables& t, const eng::Json& parents, eng::Rng& rng);
double variant_chance(const BreedTables& t, const eng::Json& parents);
// Draws in this order: cross rules, parent, inheritance, variant. No monster when the species is
// not in the table.
Hatch hatch(const BreedTables& t, const eng::Json& egg, eng::Rng& rng);

eng::Json clean_eggs(const BreedTables& t, const eng::Json& raw);
std::vector<std::string> validate(const BreedTables& t);

}  // namespace Breeding
