#pragma once
// Genes: trait ids every monster carries, hidden until the reveal level or the lens. `t` is the
// whole traits.json (empty when the file is missing: then monsters simply get no genes).
#include <optional>
#include <string>
#include <vector>

#include "core/monster_record.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

namespace Traits {

inline constexpr const char* FILE_NAME = "traits.json";

const eng::Json& table(const eng::Json& t);  // `list`
std::vector<std::string> ids(const eng::Json& t, std::optional<bool> rare = std::nullopt);
bool valid(const eng::Json& t, const std::string& id);
int gene_count(const eng::Json& t);
int reveal_level(const eng::Json& t);
std::string trait_name(const eng::Json& t, const std::string& id);

// One draw among the traits of that rarity not excluded, else among all not excluded; "" when
// nothing is left.
std::string pick(const eng::Json& t, eng::Rng& rng, bool rare, const std::vector<std::string>& exclude = {});
std::vector<std::string> roll_genes(const eng::Json& t, eng::Rng& rng);
// Stable on every platform: the generator is seeded from the text "species:level".
std::vector<std::string> seeded_genes(const eng::Json& t, const std::string& species, int level);

bool genes_ok(const eng::Json& t, const std::vector<std::string>& g);
bool genes_ok(const eng::Json& t, const eng::Json& g);

// Repairs a loaded record; true when the genes were replaced.
bool ensure(const eng::Json& t, MonsterRecord& m);
const std::vector<std::string>& genes_of(const MonsterRecord& m);
bool revealed(const MonsterRecord& m);
std::string text(const eng::Json& t, const MonsterRecord& m);
bool maybe_reveal(const eng::Json& t, MonsterRecord& m);
bool reveal(MonsterRecord& m);
double mult(const eng::Json& t, const MonsterRecord& m, const std::string& key);
double add(const eng::Json& t, const MonsterRecord& m, const std::string& key);

// The traits the player has found: known keys of `found`, then the revealed genes of the party
// and then the box, each once.
std::vector<std::string> owned(const eng::Json& t, const eng::Json& found, const MonsterList& party,
                               const MonsterList& box);

std::vector<std::string> validate(const eng::Json& t);
// The lens item must be an item of the item table.
std::vector<std::string> lens_errors(const eng::Json& t, const eng::Json& items);

}  // namespace Traits
