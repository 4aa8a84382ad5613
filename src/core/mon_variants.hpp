#pragma once
// Colour variants: rarer forms of a species with a label before the name, scaled stats, a tint,
// a size, extra loot. `d` is the whole variants.json (empty when the file is missing).
#include <cstdint>
#include <string>
#include <vector>

#include "core/monster_record.hpp"
#include "engine/util/color.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

namespace MonVariants {

inline constexpr const char* FILE_NAME = "variants.json";

std::vector<std::string> ids(const eng::Json& d);
// The variant, or an empty map (also for an entry that is not a map).
const eng::Json& def(const std::string& id, const eng::Json& d);
bool valid(const std::string& id, const eng::Json& d);

// One draw, never for a ranked monster.
std::string roll(const MonsterRecord& mon, const eng::Json& d, eng::Rng& rng, double mult = 1.0);
// The variant whose slice of the unit range holds r: each variant of the monster's type (or of no
// type) takes chance x mult of it, in order.
std::string roll_at(const MonsterRecord& mon, const eng::Json& d, double r, double mult = 1.0);

std::string display(const std::string& base_name, const std::string& id, const eng::Json& d);
std::string variant_of(const MonsterRecord& mon);
void apply(MonsterRecord& mon, const std::string& id, const eng::Json& d);
void scale_stats(MonsterRecord& mon, const eng::Json& d);

int loot_rolls(const std::string& id, const eng::Json& d);
int64_t bonus_coins(const std::string& id, const eng::Json& d, eng::Rng& rng);
bool sparkles(const std::string& id, const eng::Json& d);
double scale_of(const std::string& id, const eng::Json& d, bool pet = false);
eng::Rgba color(const std::string& id, const eng::Json& d);
std::string appear_message(const MonsterRecord& mon, const eng::Json& d, const eng::Json& monsters);

std::string key(const std::string& species, const std::string& id);
std::vector<std::string> owned_for(const std::string& species, const eng::Json& caught_variants,
                                   const MonsterList& party, const MonsterList& box);
std::vector<std::string> owned_ids(const eng::Json& caught_variants, const MonsterList& party,
                                   const MonsterList& box);

std::vector<std::string> validate(const eng::Json& d, const eng::Json& monsters);

}  // namespace MonVariants

// A [min, max] coin pair: written backwards it is ordered, anything malformed counts as [0, 0].
struct CoinRange {
    int64_t lo = 0, hi = 0;
};
CoinRange coin_range(const eng::Json& v);
