#pragma once
// Making monsters, their stats, their experience curve and their evolutions.
#include <cstdint>
#include <string>
#include <vector>

#include "core/monster_record.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

// The tables the monster rules read: the species table and the whole traits.json and
// variants.json.
struct MonTables {
    const eng::Json& monsters;
    const eng::Json& traits;
    const eng::Json& variants;
};

namespace Monster {

int xp_for_level(int level);
int level_for_xp(int64_t xp);
// stat(base, level, flat) = floor(base x level / 50) + flat.
int stat(int base, int level, int flat);

// A new record of the species at the level (clamped to 1..99), or none for a species the table
// does not hold. Genes that the trait table rejects are rolled from rng.
MonsterPtr make(const std::string& id, int level, const std::vector<std::string>& genes, const MonTables& t,
                eng::Rng& rng);
// Stats again from species and level, keeping the share of hit points. A record of an unknown
// species stays as it is.
void recalc(MonsterRecord& m, const MonTables& t);
// True when the level rose; chains at most four evolutions and then asks for the gene reveal.
bool add_xp(MonsterRecord& m, int64_t xp, const MonTables& t);
std::string evolves_into(const MonsterRecord& m, const eng::Json& monsters);
bool evolve_if_ready(MonsterRecord& m, const MonTables& t);

}  // namespace Monster
