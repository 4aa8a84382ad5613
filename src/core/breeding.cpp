/*
 * Decides which monsters may breed and at what price, and carries an egg from laying to hatching
 * as plain JSON. can_breed comes first, since make_egg neither checks the pair nor takes the cost;
 * add_progress then counts the eggs up and hands back the finished ones for hatch. An egg holds
 * snapshots of its parents, so hatching does not need the living records. Nothing is kept between
 * calls: content comes in through BreedTables and chance through the caller's rng.
 */
#include "core/breeding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/mon_variants.hpp"
#include "core/rounding.hpp"
#include "core/traits.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace Breeding {

namespace {

// Limits how far base_species walks back, so evolution data that forms a loop still ends.
constexpr int BASE_STEPS = 8;

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

const Json* species(const Json& monsters, const std::string& id) {
    const Json* sp = eng::jget(monsters, id);
    return sp && sp->is_object() ? sp : nullptr;
}

// A parent snapshot's genes as text; anything else in the list is no gene.
std::vector<std::string> genes_of(const Json& parent) {
    std::vector<std::string> out;
    // Each entry keeps its position, because inherit matches parents' genes slot by slot.
    for (const Json& g : eng::jarr(parent, "genes")) out.push_back(eng::as_str(g));
    return out;
}

const Json& parent_list(const Json& parents) { return parents.is_array() ? parents : eng::empty_array(); }

}  // namespace

// Returns only the entries that can be charged, with a message for each one left out if `skipped`
// is given. can_breed and cost_text both read the price from here, so the check and the text
// agree. If every entry is left out, breeding is free.
Json cost(const BreedTables& t, std::vector<std::string>* skipped) {
    Json out = Json::object();
    const Json& c = eng::jobj(t.breeding, "cost");
    for (auto it = c.begin(); it != c.end(); ++it) {
        const int64_t n = eng::as_int64(it.value(), 0);
        if (!eng::jhas(t.items, it.key())) {
            if (skipped) skipped->push_back(eng::strf("breeding.json: cost item %s is not an item; skipped", it.key().c_str()));
        } else if (n < 1) {
            // A count below 1 would pay the player for breeding.
            if (skipped) skipped->push_back(eng::strf("breeding.json: cost %s is below 1; skipped", it.key().c_str()));
        } else {
            out[it.key()] = n;
        }
    }
    return out;
}

std::string cost_text(const BreedTables& t) {
    std::string out;
    const Json c = cost(t);
    for (auto it = c.begin(); it != c.end(); ++it) {
        if (!out.empty()) out += ", ";
        const std::string name = eng::jstr(eng::jobj(t.items, it.key()), "name", it.key());
        out += eng::strf("%lld %s", static_cast<long long>(it.value().get<int64_t>()), name.c_str());
    }
    return out;
}

int max_breeds_for(const BreedTables& t, const MonsterRecord& m) {
    // A trait bonus counts in whole breeds, cut towards zero: 1.9 adds 1 and -0.5 adds nothing.
    const double extra = std::trunc(Traits::add(t.traits, m, "breeds_extra"));
    return round_int(double(eng::jint(t.breeding, "max_breeds", 3)) + extra);
}

int breeds_left(const BreedTables& t, const MonsterRecord& m) {
    // A monster that has bred more often than the limit now allows gets 0, not a negative number:
    // limit 3 with 4 breeds done gives 0. The 64-bit subtraction cannot wrap.
    return int(std::max<int64_t>(0, int64_t(max_breeds_for(t, m)) - m.breeds));
}

int max_eggs(const Json& d) { return eng::jint(d, "max_eggs", 3); }
int per_step(const Json& d) { return eng::jint(d, "per_step", 1); }
int per_gather(const Json& d) { return eng::jint(d, "per_gather", 5); }

// The tests run in order and the first that fails supplies the reason shown. The null test has to
// stay first, as the later ones dereference both monsters.
BreedCheck can_breed(const BreedTables& t, const MonsterPtr& a, const MonsterPtr& b, const Json& inventory,
                     const Json& eggs) {
    if (!a || !b) return {false, "Pick two monsters."};
    // Compares the pointers, so two separate monsters of one species pass.
    if (a == b) return {false, "Pick two different monsters."};
    if (a->type != b->type)
        return {false, eng::strf("They must be the same type (%s and %s).", a->type.c_str(), b->type.c_str())};
    for (const MonsterPtr* m : {&a, &b})
        if (breeds_left(t, **m) <= 0) {
            const std::string name = (*m)->name.empty() ? "That monster" : (*m)->name;
            return {false, eng::strf("%s cannot breed any more.", name.c_str())};
        }
    const int cap = max_eggs(t.breeding);
    // Anything but an array counts as carrying no eggs.
    if (eggs.is_array() && int64_t(eggs.size()) >= cap)
        return {false, eng::strf("You can carry %d eggs. Hatch one first.", cap)};
    const Json c = cost(t);
    for (auto it = c.begin(); it != c.end(); ++it)
        if (eng::jint64(inventory, it.key(), 0) < it.value().get<int64_t>())
            return {false, eng::strf("Needs %s.", cost_text(t).c_str())};
    return {true, ""};
}

Json snapshot(const MonsterRecord& m) {
    return Json{{"id", m.id}, {"name", m.name}, {"type", m.type}, {"genes", m.genes}, {"variant", m.variant_id()}};
}

int need_for(const BreedTables& t, const MonsterRecord& a, const MonsterRecord& b) {
    // Both parents' factors multiply: 300 steps with 0.8 and 0.5 need 120.
    const double need = double(eng::jint(t.breeding, "egg_need", 300)) * Traits::mult(t.traits, a, "egg_steps_mult") *
                        Traits::mult(t.traits, b, "egg_steps_mult");
    // Clamped before rounding: a wild factor gives the largest need, never a wrapped one.
    const double top = double(std::numeric_limits<int>::max());
    // NaN is caught first because std::clamp would hand it straight through to the rounding.
    return std::max(1, round_int(std::isnan(need) ? 1.0 : std::clamp(need, 1.0, top)));
}

// Raises the count that breeds_left reads on both records, so call it once per egg and with two
// different monsters; the same record passed twice would be charged two breeds.
Json make_egg(const BreedTables& t, MonsterRecord& a, MonsterRecord& b) {
    a.breeds += 1;
    b.breeds += 1;
    return Json{{"parents", Json::array({snapshot(a), snapshot(b)})}, {"progress", 0}, {"need", need_for(t, a, b)}};
}

std::string egg_text(const Json& egg) {
    return eng::strf("Egg %d/%d steps", eng::jint(egg, "progress", 0), eng::jint(egg, "need", 1));
}

// The defaults make an egg without either number unfinished, as 0 is below 1.
bool egg_done(const Json& egg) { return eng::jint64(egg, "progress", 0) >= eng::jint64(egg, "need", 1); }

// Moves finished eggs out of `eggs` and returns them; the caller must keep the result, since they
// are no longer in the list. With no units nothing is scanned, so an egg that is already full
// waits for the next call that has some.
Json add_progress(Json& eggs, int units) {
    Json done = Json::array();
    if (units <= 0 || !eggs.is_array()) return done;
    for (Json& e : eggs) {
        if (!e.is_object()) continue;
        const int64_t need = eng::jint64(e, "need", 1);
        // Stops at the need: 298 of 300 plus 5 units becomes 300.
        e["progress"] = std::min(need, sat_add(eng::jint64(e, "progress", 0), units));
    }
    Json keep = Json::array();
    // Entries that are not objects stay in the list; is_object is tested first so egg_done never
    // sees one. The list is replaced only after the loop, because its elements are being moved
    // from.
    for (Json& e : eggs) (e.is_object() && egg_done(e) ? done : keep).push_back(std::move(e));
    eggs = std::move(keep);
    return done;
}

// Follows evolutions backwards: if A evolves into B and B into C, then C leads to B, then to A,
// where nothing evolves into A and the walk stops. Where several species evolve into the same one,
// the first in table order is taken. An id that no species evolves into comes back unchanged.
std::string base_species(const Json& monsters, const std::string& id) {
    std::string cur = id;
    for (int step = 0; step < BASE_STEPS; ++step) {
        std::string from;
        for (auto it = monsters.begin(); monsters.is_object() && it != monsters.end(); ++it) {
            const Json* ev = eng::jget(it.value(), "evolve");
            if (ev && ev->is_object() && eng::jstr(*ev, "into") == cur) {
                from = it.key();
                break;
            }
        }
        if (from.empty()) break;
        cur = from;
    }
    return cur;
}

// Gives the species of a successful cross, or "" for none. All parents must have the rule's type,
// but one carrier of the needed gene is enough.
std::string roll_cross(const BreedTables& t, const Json& parents, eng::Rng& rng) {
    const Json& ps = parent_list(parents);
    if (ps.empty()) return "";
    for (const Json& rule : eng::jarr(t.breeding, "cross")) {
        const std::string type = eng::jstr(rule, "type");
        const std::string needs = eng::jstr(rule, "needs");
        const std::string into = eng::jstr(rule, "into");
        bool same = true, carried = false;
        for (const Json& p : ps) {
            same = same && eng::jstr(p, "type") == type;
            carried = carried || contains(genes_of(p), needs);
        }
        if (!same || !carried || !species(t.monsters, into)) continue;
        // Each rule that fits draws once and the first success wins, so order matters: two fitting
        // rules of 0.5 come out at 50% and 25%. Rules that do not fit use no draw.
        if (rng.randf() < eng::jnum(rule, "chance", 0.0)) return into;
    }
    return "";
}

// Fills the gene slots one by one, choosing a parent afresh for each and taking that parent's gene
// from the same slot. A child can therefore mix both parents.
std::vector<std::string> inherit(const BreedTables& t, const Json& parents, eng::Rng& rng) {
    const Json& ps = parent_list(parents);
    const Json& mutation = eng::jobj(t.breeding, "mutation");
    const double chance = eng::jnum(mutation, "chance", 0.0);
    const double rare_share = eng::jnum(mutation, "rare_share", 0.0);
    std::vector<std::string> chosen;
    const int n = Traits::gene_count(t.traits);
    for (int i = 0; i < n; ++i) {
        std::string g;
        if (!ps.empty()) {
            const std::vector<std::string> genes = genes_of(ps[size_t(rng.index(int64_t(ps.size())))]);
            if (size_t(i) < genes.size()) g = genes[size_t(i)];
        }
        // A slot the parent lacks, or a gene the child already has, is replaced by a fresh common
        // pick.
        if (g.empty() || contains(chosen, g)) g = Traits::pick(t.traits, rng, false, chosen);
        // Mutation comes last and throws away whatever the slot held. With chance 0.1 and
        // rare_share 0.2, 2% of slots get a rare pick and 8% a common one.
        if (rng.randf() < chance) {
            const bool rare = rng.randf() < rare_share;
            g = Traits::pick(t.traits, rng, rare, chosen);
        }
        chosen.push_back(g);
    }
    return chosen;
}

double variant_chance(const BreedTables& t, const Json& parents) {
    double c = eng::jnum(t.breeding, "egg_variant_chance", 0.0);
    for (const Json& p : parent_list(parents)) {
        // Traits::mult reads a record, so a temporary one carries just the genes of the snapshot.
        MonsterRecord r;
        r.genes = genes_of(p);
        c *= Traits::mult(t.traits, r, "egg_shiny_mult");
    }
    // A base of 0.05 with two parents of factor 2 gives 0.2; the cap applies after all factors. A
    // base of 0 stays 0 whatever the genes.
    return std::min(c, eng::jnum(t.breeding, "variant_cap", 0.6));
}

// An empty Hatch comes back when there are no parents, the species is unknown or Monster::make
// gives nothing, so callers must check for a monster.
Hatch hatch(const BreedTables& t, const Json& egg, eng::Rng& rng) {
    const Json& ps = eng::jarr(egg, "parents");
    if (ps.empty()) return {};
    std::string id = roll_cross(t, ps, rng);
    const bool cross = !id.empty();
    // Without a cross, one parent is drawn and the young is the first stage of its line, even if
    // that parent had evolved.
    if (!cross) id = base_species(t.monsters, eng::jstr(ps[size_t(rng.index(int64_t(ps.size())))], "id"));
    if (!species(t.monsters, id)) return {};
    const std::vector<std::string> genes = inherit(t, ps, rng);
    MonsterPtr mon = Monster::make(id, 1, genes, t.mon(), rng);
    if (!mon) return {};
    const std::string variant = eng::jstr(t.breeding, "egg_variant");
    // The draw comes last in the condition, so none is used when the variant is unset or invalid.
    if (!variant.empty() && MonVariants::valid(variant, t.variants) && rng.randf() < variant_chance(t, ps))
        MonVariants::apply(*mon, variant, t.variants);
    return {mon, cross};
}

// Rebuilds saved eggs against the current content. Parents of unknown species are dropped, and an
// egg goes only when none of its parents is left.
Json clean_eggs(const BreedTables& t, const Json& raw) {
    Json out = Json::array();
    if (!raw.is_array()) return out;
    const int base_need = eng::jint(t.breeding, "egg_need", 300);
    for (const Json& e : raw) {
        if (!e.is_object()) continue;
        Json parents = Json::array();
        for (const Json& p : eng::jarr(e, "parents")) {
            if (!p.is_object() || !species(t.monsters, eng::jstr(p, "id"))) continue;
            Json genes = Json::array();
            for (const std::string& g : genes_of(p))
                if (Traits::valid(t.traits, g)) genes.push_back(g);
            parents.push_back(Json{{"id", eng::jstr(p, "id")},
                                   {"name", eng::as_str(p.value("name", Json()))},
                                   {"type", eng::as_str(p.value("type", Json()))},
                                   {"genes", std::move(genes)},
                                   {"variant", eng::as_str(p.value("variant", Json()))}});
        }
        if (parents.empty()) continue;
        // The need is settled first because it bounds the progress: a saved 500 of 300 becomes
        // 300, and that egg is handed out by the next add_progress with units.
        const int need = std::max(1, eng::jint(e, "need", base_need));
        const int progress = std::clamp(eng::jint(e, "progress", 0), 0, need);
        out.push_back(Json{{"parents", std::move(parents)}, {"progress", progress}, {"need", need}});
    }
    return out;
}

// Only reports: the result has one line per problem and is empty when none is found, and the
// tables stay as they are.
std::vector<std::string> validate(const BreedTables& t) {
    std::vector<std::string> out;
    const Json& d = t.breeding;
    const Json& c = eng::jobj(d, "cost");
    for (auto it = c.begin(); it != c.end(); ++it)
        if (!eng::jhas(t.items, it.key()))
            out.push_back(eng::strf("breeding.json: cost names unknown item %s", it.key().c_str()));
    for (auto it = c.begin(); it != c.end(); ++it)
        if (eng::jhas(t.items, it.key()) && (!eng::is_number(it.value()) || eng::as_num(it.value()) < 1))
            out.push_back(eng::strf("breeding.json: cost %s must be >= 1", it.key().c_str()));
    for (const char* key : {"max_breeds", "max_eggs", "egg_need", "per_step", "per_gather"}) {
        const Json* v = eng::jget(d, key);
        // A missing key is reported too, although the functions above would fall back on a
        // default.
        if (!v || !eng::is_number(*v) || eng::as_num(*v) < 1) out.push_back(eng::strf("breeding.json: %s must be >= 1", key));
    }
    const Json& mutation = eng::jobj(d, "mutation");
    for (const char* key : {"chance", "rare_share"}) {
        const Json* v = eng::jget(mutation, key);
        if (!v || !eng::is_number(*v) || eng::as_num(*v) < 0 || eng::as_num(*v) > 1)
            out.push_back(eng::strf("breeding.json: mutation.%s must be 0-1", key));
    }
    // A type exists here only if some monster has it.
    std::vector<std::string> types;
    for (auto it = t.monsters.begin(); t.monsters.is_object() && it != t.monsters.end(); ++it)
        types.push_back(eng::jstr(it.value(), "type"));
    for (const Json& rule : eng::jarr(d, "cross")) {
        const std::string into = eng::jstr(rule, "into"), needs = eng::jstr(rule, "needs"), type = eng::jstr(rule, "type");
        if (!species(t.monsters, into)) out.push_back(eng::strf("breeding.json: cross into unknown monster %s", into.c_str()));
        if (!Traits::valid(t.traits, needs))
            out.push_back(eng::strf("breeding.json: cross needs unknown trait %s", needs.c_str()));
        // The empty test is needed as well, since a monster without a type may put an empty string
        // in the list and a rule without one would then match.
        if (type.empty() || !contains(types, type))
            out.push_back(eng::strf("breeding.json: cross has unknown type %s", type.c_str()));
    }
    return out;
}

}  // namespace Breeding
