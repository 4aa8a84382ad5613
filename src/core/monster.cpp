/*
 * Makes monster records from the species table and keeps them in step with their experience.
 * Gained experience may raise the level, a raised level may change the species, and the stats then
 * follow from species and level. They are computed afresh from the base values each time, with the
 * variant's multipliers put on top, so repeated calls do not pile up. The tables are handed in
 * with each call and only read.
 */
#include "core/monster.hpp"

#include <algorithm>
#include <limits>

#include "core/mon_variants.hpp"
#include "core/rounding.hpp"
#include "core/traits.hpp"
#include "core/xp_curve.hpp"

using eng::Json;

namespace {

// Null for a missing entry and for one that is not a map, so callers have one case to test.
const Json* species(const Json& monsters, const std::string& id) {
    const Json* sp = eng::jget(monsters, id);
    return sp && sp->is_object() ? sp : nullptr;
}

std::vector<std::string> species_moves(const Json& sp) {
    std::vector<std::string> out;
    for (const auto& e : eng::jarr(sp, "moves"))
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

void base_stats(MonsterRecord& m, const Json& sp) {
    // Never below 1, so every clamp to 1..max_hp is well formed.
    m.max_hp = std::max(1, Monster::stat(eng::jint(sp, "hp"), m.level, 10));
    m.atk = Monster::stat(eng::jint(sp, "atk"), m.level, 5);
    m.def = Monster::stat(eng::jint(sp, "def"), m.level, 5);
    m.spd = Monster::stat(eng::jint(sp, "spd"), m.level, 5);
}

constexpr int MAX_EVOLUTIONS = 4;

}  // namespace

namespace Monster {

int xp_for_level(int level) {
    if (level <= 1) return 0;
    // The floor of level - 1 matters where the curve's total is below 100: the division gives 0,
    // and without the floor a monster with no experience would already stand at level 2.
    return int(std::max<int64_t>(XpCurve::xp_for_level(level) / 100, level - 1));
}

// Stops at the first threshold not reached, so a negative total gives level 1.
int level_for_xp(int64_t xp) {
    int level = 1;
    for (int l = 2; l <= XpCurve::MAX_LEVEL && xp >= xp_for_level(l); ++l) level = l;
    return level;
}

// Base 45 at level 12 with flat 5: 540 / 50 gives 10, plus 5 is 15. The 64-bit product keeps a
// huge base from overflowing before the clamp.
int stat(int base, int level, int flat) {
    const int64_t p = int64_t(base) * level;
    int64_t q = p / 50;
    if (p % 50 != 0 && p < 0) --q;  // floor, also for a negative base
    return int(std::clamp<int64_t>(q + flat, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

MonsterPtr make(const std::string& id, int level, const std::vector<std::string>& genes, const MonTables& t,
                eng::Rng& rng) {
    const Json* sp = species(t.monsters, id);
    if (!sp) return nullptr;
    auto m = std::make_shared<MonsterRecord>();
    m->id = id;
    m->name = eng::jstr(*sp, "name");
    m->type = eng::jstr(*sp, "type");
    // Set ahead of base_stats, which reads the level from the record.
    m->level = std::clamp(level, 1, XpCurve::MAX_LEVEL);
    m->xp = xp_for_level(m->level);
    base_stats(*m, *sp);
    m->moves = species_moves(*sp);
    m->hp = m->max_hp;
    // Genes that pass the check leave rng untouched.
    m->genes = Traits::genes_ok(t.traits, genes) ? genes : Traits::roll_genes(t.traits, rng);
    m->seen = false;
    m->breeds = 0;
    return m;
}

void recalc(MonsterRecord& m, const MonTables& t) {
    const Json* sp = species(t.monsters, m.id);
    if (!sp) return;
    // The share must be taken before base_stats overwrites max_hp: 18 of 24 is 0.75, which becomes
    // 24 of 32.
    const double share = double(m.hp) / std::max(1, m.max_hp);
    base_stats(m, *sp);
    if (!m.variant_id().empty()) MonVariants::scale_stats(m, t.variants);
    m.hp = std::clamp(round_int(share * m.max_hp), 1, m.max_hp);
}

bool add_xp(MonsterRecord& m, int64_t xp, const MonTables& t) {
    // Saturating: a hand-edited total never wraps.
    if (xp > 0 && m.xp > std::numeric_limits<int64_t>::max() - xp) m.xp = std::numeric_limits<int64_t>::max();
    else if (xp < 0 && m.xp < std::numeric_limits<int64_t>::min() - xp) m.xp = std::numeric_limits<int64_t>::min();
    else m.xp += xp;
    bool rose = false;
    const int level = std::min(XpCurve::MAX_LEVEL, level_for_xp(m.xp));
    // The level only goes up here; a negative xp lowers the total but not the level.
    if (level > m.level) {
        m.level = level;
        const std::string before = m.name;
        // The cap ends the loop even when species in the table evolve into each other in a circle.
        // The name saved above is the one from before the first step.
        int steps = 0;
        while (steps < MAX_EVOLUTIONS && evolve_if_ready(m, t)) ++steps;
        if (steps > 0) m.just_evolved = before;
        // Needed for a rise without evolution, where nothing else has refreshed the stats.
        recalc(m, t);
        rose = true;
    }
    // Asked on every call, also when the level stayed the same.
    if (Traits::maybe_reveal(t.traits, m)) m.just_revealed = true;
    return rose;
}

std::string evolves_into(const MonsterRecord& m, const Json& monsters) {
    const Json* sp = species(monsters, m.id);
    if (!sp) return "";
    const Json* ev = eng::jget(*sp, "evolve");
    if (!ev || !ev->is_object()) return "";
    const std::string into = eng::jstr(*ev, "into");
    if (!species(monsters, into)) return "";
    // An evolution without a level reads as 999, which no level reaches.
    return m.level >= eng::jint(*ev, "level", 999) ? into : "";
}

bool evolve_if_ready(MonsterRecord& m, const MonTables& t) {
    const std::string into = evolves_into(m, t.monsters);
    if (into.empty()) return false;
    // Both look-ups are sure to succeed: evolves_into returns a name only after finding the two
    // species.
    const Json& old_sp = *species(t.monsters, m.id);
    const Json& new_sp = *species(t.monsters, into);
    const std::string v = m.variant_id();
    // Only a name that still is the species' own follows; a champion's or a boss's name stays.
    if (m.name == MonVariants::display(eng::jstr(old_sp, "name"), v, t.variants))
        m.name = MonVariants::display(eng::jstr(new_sp, "name"), v, t.variants);
    // The new id has to be in place before recalc, which finds the species through it.
    m.id = into;
    m.type = eng::jstr(new_sp, "type");
    m.moves = species_moves(new_sp);
    recalc(m, t);
    return true;
}

}  // namespace Monster
