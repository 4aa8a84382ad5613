/*
 * Draws trait ids as a monster's genes, checks and repairs them on its record, and turns them into
 * multipliers and sums for other rules. The trait table is passed into every call that needs it,
 * and the record holds only ids plus the "seen" flag. ensure is the repair step: genes that fail
 * genes_ok are drawn again from a seed made of species and level, so the same record gets the same
 * genes. Until "seen" is set, text hides the names, yet mult and add already apply the effects.
 */
#include "core/traits.hpp"

#include <algorithm>

#include "engine/util/strings.hpp"

using eng::Json;

namespace Traits {

namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// An unknown id or an entry that is no object gives a shared empty object, so lookups on the
// result fall through to their defaults.
const Json& trait(const Json& t, const std::string& id) {
    const Json* v = eng::jget(table(t), id);
    return v && v->is_object() ? *v : eng::empty_object();
}

double effect(const Json& t, const std::string& id, const std::string& key, double def) {
    return eng::jnum(eng::jobj(trait(t, id), "effect"), key, def);
}

}  // namespace

const Json& table(const Json& t) { return eng::jobj(t, "list"); }

std::vector<std::string> ids(const Json& t, std::optional<bool> rare) {
    std::vector<std::string> out;
    for (const auto& [id, v] : table(t).items())
        if (!rare || eng::jbool(v, "rare", false) == *rare) out.push_back(id);
    return out;
}

bool valid(const Json& t, const std::string& id) { return eng::jhas(table(t), id); }

int gene_count(const Json& t) { return std::max(1, eng::jint(t, "genes", 2)); }

int reveal_level(const Json& t) { return eng::jint(t, "reveal_level", 10); }

std::string trait_name(const Json& t, const std::string& id) {
    return eng::jstr(trait(t, id), "name", id);
}

// The fallback ignores rarity altogether: asking for a rare trait when all rare ones are excluded
// returns a common one. With an empty pool the generator is not asked for an index.
std::string pick(const Json& t, eng::Rng& rng, bool rare, const std::vector<std::string>& exclude) {
    std::vector<std::string> pool;
    for (auto& id : ids(t, rare))
        if (!contains(exclude, id)) pool.push_back(id);
    if (pool.empty())
        for (auto& id : ids(t))
            if (!contains(exclude, id)) pool.push_back(id);
    if (pool.empty()) return "";
    return pool[size_t(rng.index(int64_t(pool.size())))];
}

std::vector<std::string> roll_genes(const Json& t, eng::Rng& rng) {
    const double rare_chance = eng::jnum(t, "wild_rare_chance", 0.03);
    std::vector<std::string> genes;
    const int n = gene_count(t);
    for (int i = 0; i < n; ++i) {
        const bool rare = rng.randf() < rare_chance;
        // Passing the genes drawn so far as the exclusions keeps them distinct. When the traits
        // run out the list ends up shorter: 3 genes from 2 traits gives 2.
        std::string id = pick(t, rng, rare, genes);
        if (!id.empty()) genes.push_back(std::move(id));
    }
    return genes;
}

std::vector<std::string> seeded_genes(const Json& t, const std::string& species, int level) {
    eng::Rng rng;
    rng.seed_text(species + ":" + std::to_string(level));
    // The outcome also depends on the table and on the order of draws in roll_genes, so changing
    // either gives other genes for the same species and level.
    return roll_genes(t, rng);
}

bool genes_ok(const Json& t, const std::vector<std::string>& g) {
    // The number must match exactly; a list with too many genes is rejected like one with too few.
    if (int(g.size()) != gene_count(t)) return false;
    for (size_t i = 0; i < g.size(); ++i) {
        if (!valid(t, g[i])) return false;
        // Searches only the genes before this one, so a hit is a duplicate.
        if (std::find(g.begin(), g.begin() + long(i), g[i]) != g.begin() + long(i)) return false;
    }
    return true;
}

bool genes_ok(const Json& t, const Json& g) {
    if (!g.is_array()) return false;
    std::vector<std::string> list;
    for (const auto& e : g) {
        // One element that is not a string rejects the whole list instead of being skipped.
        if (!e.is_string()) return false;
        list.push_back(e.get<std::string>());
    }
    return genes_ok(t, list);
}

bool ensure(const Json& t, MonsterRecord& m) {
    bool replaced = false;
    if (!genes_ok(t, m.genes)) {
        m.genes = seeded_genes(t, m.id, m.level);
        // A monster already at the reveal level gets its new genes shown at once. Below that level
        // the flag is left as it was, not cleared.
        if (m.level >= reveal_level(t)) m.seen = true;
        replaced = true;
    }
    // Runs for every record, also when the genes were fine, so no earlier reveal notice survives
    // this call.
    m.just_revealed.reset();
    m.breeds = std::max(0, m.breeds);
    return replaced;
}

const std::vector<std::string>& genes_of(const MonsterRecord& m) { return m.genes; }

bool revealed(const MonsterRecord& m) { return m.seen; }

std::string text(const Json& t, const MonsterRecord& m) {
    std::string out;
    for (size_t i = 0; i < m.genes.size(); ++i) {
        if (i) out += ", ";
        out += m.seen ? trait_name(t, m.genes[i]) : "??";
    }
    return out;
}

bool maybe_reveal(const Json& t, MonsterRecord& m) {
    // True comes back only on the call that changes the flag, so a caller can react once. Unlike
    // reveal, this does not ask whether there are genes.
    if (m.seen || m.level < reveal_level(t)) return false;
    m.seen = true;
    return true;
}

bool reveal(MonsterRecord& m) {
    if (m.seen || m.genes.empty()) return false;
    m.seen = true;
    return true;
}

double mult(const Json& t, const MonsterRecord& m, const std::string& key) {
    double p = 1.0;
    // A gene without this effect counts as 1 and changes nothing; effects of 1.1 and 1.2 give
    // 1.32.
    for (const auto& g : m.genes) p *= effect(t, g, key, 1.0);
    return p;
}

double add(const Json& t, const MonsterRecord& m, const std::string& key) {
    double s = 0.0;
    // Here a gene without the effect counts as 0, so a monster with no genes gives 0.
    for (const auto& g : m.genes) s += effect(t, g, key, 0.0);
    return s;
}

std::vector<std::string> owned(const Json& t, const Json& found, const MonsterList& party,
                               const MonsterList& box) {
    std::vector<std::string> out;
    auto take = [&](const std::string& id) {
        // Ids that the table no longer knows are dropped, and the first sighting fixes a trait's
        // position.
        if (valid(t, id) && !contains(out, id)) out.push_back(id);
    };
    if (found.is_object())
        for (const auto& [id, v] : found.items()) take(id);
    for (const auto* list : {&party, &box})
        for (const auto& m : *list)
            if (m && m->seen)
                for (const auto& g : m->genes) take(g);
    return out;
}

std::vector<std::string> validate(const Json& t) {
    std::vector<std::string> out;
    const Json* list = eng::jget(t, "list");
    if (!list || !list->is_object() || list->size() < 4) {
        out.push_back("traits.json: needs a \"list\" with at least 4 traits");
        // The remaining checks count traits from the list, so they are not run without a usable
        // one.
        return out;
    }
    int common = 0, rare = 0;
    for (const auto& [id, v] : list->items()) {
        if (!v.is_object() || eng::jstr(v, "name").empty() || !eng::jget(v, "effect") ||
            !eng::jget(v, "effect")->is_object()) {
            out.push_back(eng::strf("traits.json: %s needs a name and an effect", id.c_str()));
            continue;
        }
        (eng::jbool(v, "rare", false) ? rare : common)++;
    }
    const int genes = eng::jint(t, "genes", 2);
    // Compared with the common traits alone, so a roll without any rare draw can still fill every
    // gene: 3 genes with 2 common traits is refused.
    if (genes < 1 || genes > common)
        out.push_back("traits.json: genes must be 1 to the number of common traits");
    if (rare == 0) out.push_back("traits.json: needs at least one rare trait");
    const Json* rl = eng::jget(t, "reveal_level");
    if (!rl || !eng::is_number(*rl) || eng::as_num(*rl) < 1)
        out.push_back("traits.json: reveal_level must be >= 1");
    const Json* wr = eng::jget(t, "wild_rare_chance");
    if (!wr || !eng::is_number(*wr) || eng::as_num(*wr) < 0 || eng::as_num(*wr) > 1)
        out.push_back("traits.json: wild_rare_chance must be 0-1");
    return out;
}

std::vector<std::string> lens_errors(const Json& t, const Json& items) {
    if (eng::jhas(items, eng::jstr(t, "lens_item"))) return {};
    return {"traits.json: lens_item is not an item"};
}

}  // namespace Traits
