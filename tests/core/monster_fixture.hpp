/*
 * Reads the rules and species from the fixture folder and bundles them into the tables that the
 * monster calls take.
 */
#pragma once
// The small monster data folder most monster tests share.
#include <string>

#include "core/monster.hpp"
#include "core/rule_table.hpp"
#include "engine/util/json.hpp"

namespace test {

inline std::string monster_fixture_dir() { return std::string(QUARROW_FIXTURES) + "/monster_rules"; }

inline eng::Json fixture_json(const std::string& file) {
    return eng::read_json_file(monster_fixture_dir() + "/" + file, file).value;
}

// Each new fixture loads the data again, so a test starts from unchanged tables.
struct MonsterFixture {
    MonsterRules rules{monster_fixture_dir()};
    eng::Json monsters = fixture_json("monsters.json");
    MonTables tables() { return MonTables{monsters, rules.traits(), rules.variants()}; }
};

}  // namespace test
