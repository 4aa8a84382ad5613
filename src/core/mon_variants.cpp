/*
 * Picks colour variants from the table d, writes them into monster records and answers questions
 * about them. A roll yields an id, apply stores that id in the record and changes its name and
 * stats, and the loot, size, tint and message queries look the id up in d again. Nothing is
 * remembered between calls, and an empty id stands for no variant. Separate passes collect the
 * variants a player has had and check the table for mistakes.
 */
#include "core/mon_variants.hpp"

#include <algorithm>

#include "core/rounding.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

CoinRange coin_range(const Json& v) {
    if (!v.is_array() || v.size() != 2 || !eng::is_number(v[0]) || !eng::is_number(v[1])) return {};
    CoinRange r{eng::as_int64(v[0]), eng::as_int64(v[1])};
    // From here lo <= hi holds: [9, 3] becomes 3 to 9.
    if (r.lo > r.hi) std::swap(r.lo, r.hi);
    return r;
}

namespace MonVariants {

namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// The sequence comes from "order", not from the map, and decides which slice each variant gets in
// roll_at. A variant missing from "order" cannot be rolled, and a name without an entry is left
// out.
std::vector<std::string> ids(const Json& d) {
    std::vector<std::string> out;
    const Json& vs = eng::jobj(d, "variants");
    for (const auto& e : eng::jarr(d, "order"))
        if (e.is_string() && vs.contains(e.get<std::string>())) out.push_back(e.get<std::string>());
    return out;
}

const Json& def(const std::string& id, const Json& d) { return eng::jobj(eng::jobj(d, "variants"), id); }

bool valid(const std::string& id, const Json& d) {
    return !id.empty() && eng::jhas(eng::jobj(d, "variants"), id);
}

// The rank is tested before the draw so that a ranked monster uses up no random number.
std::string roll(const MonsterRecord& mon, const Json& d, eng::Rng& rng, double mult) {
    if (!mon.rank_id().empty()) return "";
    return roll_at(mon, d, rng.randf(), mult);
}

// With chances 0.02 and 0.05 and mult 1, r = 0.01 gives the first, r = 0.06 the second (the sum is
// then 0.07) and r = 0.5 none. A mult of 2 widens the slices to 0.04 and 0.10.
std::string roll_at(const MonsterRecord& mon, const Json& d, double r, double mult) {
    if (!mon.rank_id().empty()) return "";
    double sum = 0;
    for (const auto& id : ids(d)) {
        const Json& v = def(id, d);
        const std::string type = eng::jstr(v, "type");
        // Skipped before the sum grows, so a variant of another type leaves no gap in the range.
        if (!type.empty() && type != mon.type) continue;
        sum += eng::jnum(v, "chance", 0.0) * mult;
        // The strict test keeps a variant of chance 0 from being picked, even at r = 0.
        if (r < sum) return id;
    }
    return "";
}

// An unknown id leaves the name bare. Monster::evolve_if_ready rebuilds names through this and
// compares them, so the form must match what apply writes.
std::string display(const std::string& base_name, const std::string& id, const Json& d) {
    if (!valid(id, d)) return base_name;
    return eng::jstr(def(id, d), "label") + " " + base_name;
}

std::string variant_of(const MonsterRecord& mon) { return mon.variant_id(); }

// Works on the name and stats as they are, so a second call would add the label and the
// multipliers again.
void apply(MonsterRecord& mon, const std::string& id, const Json& d) {
    if (!valid(id, d)) return;
    // Taken before max_hp changes: 10 of 20 is 0.5, and with an hp_mult of 1.5 the monster ends at
    // 15 of 30.
    const double share = double(mon.hp) / std::max(1, mon.max_hp);
    // Must be set before scale_stats, which reads the id from the record.
    mon.variant = id;
    mon.name = display(mon.name, id, d);
    scale_stats(mon, d);
    mon.hp = std::clamp(round_int(share * mon.max_hp), 1, mon.max_hp);
}

// Multiplies the present values, so Monster::recalc restores the species' stats first. An atk of
// 20 with atk_mult 1.5 becomes 30. Current hp is left to the caller, who knows the old share.
void scale_stats(MonsterRecord& mon, const Json& d) {
    const std::string id = mon.variant_id();
    if (!valid(id, d)) return;
    const Json& v = def(id, d);
    // The floor of 1 keeps the callers' clamp of hp to 1..max_hp well formed.
    mon.max_hp = std::max(1, round_int(mon.max_hp * eng::jnum(v, "hp_mult", 1.0)));
    mon.atk = round_int(mon.atk * eng::jnum(v, "atk_mult", 1.0));
    mon.def = round_int(mon.def * eng::jnum(v, "def_mult", 1.0));
    mon.spd = round_int(mon.spd * eng::jnum(v, "spd_mult", 1.0));
}

int loot_rolls(const std::string& id, const Json& d) {
    if (id.empty()) return 1;
    // A table value of 0 or less still gives one roll.
    return std::max(1, eng::jint(def(id, d), "loot_rolls", 1));
}

int64_t bonus_coins(const std::string& id, const Json& d, eng::Rng& rng) {
    // No variant returns before the generator is touched.
    if (id.empty()) return 0;
    const Json* v = eng::jget(def(id, d), "bonus_coins");
    const CoinRange r = v ? coin_range(*v) : CoinRange{};
    return rng.range(r.lo, r.hi);
}

bool sparkles(const std::string& id, const Json& d) { return eng::jbool(def(id, d), "sparkle", false); }

double scale_of(const std::string& id, const Json& d, bool pet) {
    // A pet without "pet_scale" gets 1.0, not the value of "scale".
    return eng::jnum(def(id, d), pet ? "pet_scale" : "scale", 1.0);
}

eng::Rgba color(const std::string& id, const Json& d) {
    const eng::Rgba white{};
    if (!valid(id, d)) return white;
    const Json& v = def(id, d);
    const auto tint = eng::parse_html_color(eng::jstr(v, "tint", "#ffffff"));
    // A tint that cannot be parsed is replaced by white before the mix.
    return eng::mix(white, tint.value_or(white), eng::jnum(v, "tint_mix", 0.0));
}

std::string appear_message(const MonsterRecord& mon, const Json& d, const Json& monsters) {
    const std::string id = mon.variant_id();
    if (!valid(id, d) || !sparkles(id, d)) return "";
    // The table's name comes first because mon.name already carries the label after apply, and the
    // message would show it twice.
    std::string name = eng::jstr(eng::jobj(monsters, mon.id), "name");
    if (name.empty()) name = mon.name;
    if (name.empty()) name = "monster";
    return eng::strf("A %s %s appeared!", eng::lower(eng::jstr(def(id, d), "label")).c_str(), name.c_str());
}

// The readers below split this at the colon and want exactly two parts, so an id with a colon in
// it would be passed over.
std::string key(const std::string& species, const std::string& id) { return species + ":" + id; }

// Caught keys come first, then the party, then the box, each variant once at its first appearance.
// A caught key counts by being there, whatever its value.
std::vector<std::string> owned_for(const std::string& species, const Json& caught_variants,
                                   const MonsterList& party, const MonsterList& box) {
    std::vector<std::string> out;
    auto take = [&](const std::string& v) {
        if (!contains(out, v)) out.push_back(v);
    };
    if (caught_variants.is_object())
        for (const auto& [k, flag] : caught_variants.items()) {
            const auto parts = eng::split(k, ':');
            if (parts.size() == 2 && parts[0] == species) take(parts[1]);
        }
    for (const auto* list : {&party, &box})
        for (const auto& m : *list)
            if (m && m->id == species && !m->variant_id().empty()) take(m->variant_id());
    return out;
}

// Gathers like owned_for but across species, so a variant held in two species is listed once.
std::vector<std::string> owned_ids(const Json& caught_variants, const MonsterList& party,
                                   const MonsterList& box) {
    std::vector<std::string> out;
    auto take = [&](const std::string& v) {
        if (!contains(out, v)) out.push_back(v);
    };
    if (caught_variants.is_object())
        for (const auto& [k, flag] : caught_variants.items()) {
            const auto parts = eng::split(k, ':');
            if (parts.size() == 2) take(parts[1]);
        }
    for (const auto* list : {&party, &box})
        for (const auto& m : *list)
            if (m && !m->variant_id().empty()) take(m->variant_id());
    return out;
}

std::vector<std::string> validate(const Json& d, const Json& monsters) {
    std::vector<std::string> out;
    const Json* vs = eng::jget(d, "variants");
    // Every later check needs entries to look at, so this is the one problem that ends the run.
    if (!vs || !vs->is_object() || vs->empty()) {
        out.push_back("variants.json: needs a non-empty \"variants\"");
        return out;
    }
    std::vector<std::string> order;
    // An entry that is not text is kept as its JSON form, so a stray 5 can be reported as an
    // unknown variant instead of vanishing.
    for (const auto& e : eng::jarr(d, "order")) order.push_back(e.is_string() ? e.get<std::string>() : e.dump());
    for (const auto& [id, raw] : vs->items()) {
        // An entry that is not a map is checked as an empty one.
        const Json& v = raw.is_object() ? raw : eng::empty_object();
        const char* vid = id.c_str();
        if (!contains(order, id)) out.push_back(eng::strf("variants.json: %s is not in \"order\"", vid));
        if (eng::jstr(v, "label").empty()) out.push_back(eng::strf("variants.json: %s needs a label", vid));
        const Json* ch = eng::jget(v, "chance");
        // A missing chance is reported too, although roll_at would read it as 0.
        if (!ch || !eng::is_number(*ch) || eng::as_num(*ch) < 0 || eng::as_num(*ch) > 1)
            out.push_back(eng::strf("variants.json: %s chance must be 0-1", vid));
        const std::string type = eng::jstr(v, "type");
        if (!type.empty()) {
            bool known = false;
            if (monsters.is_object())
                for (const auto& [sid, sp] : monsters.items())
                    if (eng::jstr(sp, "type") == type) known = true;
            if (!known) out.push_back(eng::strf("variants.json: %s unknown type %s", vid, type.c_str()));
        }
        // A missing factor reads as 1.0 and passes; only a written value of 0 or less is reported.
        for (const char* k : {"hp_mult", "atk_mult", "def_mult", "spd_mult", "scale"})
            if (eng::jnum(v, k, 1.0) <= 0) out.push_back(eng::strf("variants.json: %s %s must be > 0", vid, k));
        const Json* tint = eng::jget(v, "tint");
        if (tint && !(tint->is_string() && eng::is_html_color(tint->get<std::string>())))
            out.push_back(eng::strf("variants.json: %s tint must be a #hex colour", vid));
    }
    for (const auto& id : order)
        if (!vs->contains(id)) out.push_back(eng::strf("variants.json: order names unknown variant %s", id.c_str()));
    return out;
}

}  // namespace MonVariants
