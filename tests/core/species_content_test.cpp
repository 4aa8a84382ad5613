// The shipped species: enough of them, each with its own pictures, moves and drops and a place to be
// met; evolutions that make sense in the wild; bands that climb; a boss for every hard band.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/champions.hpp"
#include "core/monster.hpp"
#include "core/rule_table.hpp"
#include "engine/util/files.hpp"
#include "support/progression_tables.hpp"

using eng::Json;

namespace {

const std::string SPRITES = std::string(QUARROW_SOURCE_DIR) + "/assets/sprites/monsters/";

// An unweighted sum, so an evolved form may lose in one stat as long as it gains more in the
// others.
int base_sum(const Json& sp) {
    return eng::jint(sp, "hp") + eng::jint(sp, "atk") + eng::jint(sp, "def") + eng::jint(sp, "spd");
}

// Zones in the order of their bands.
std::vector<std::string> by_band(const Json& zones) {
    std::vector<std::string> ids;
    for (const auto& [id, z] : zones.items()) ids.push_back(id);
    // The sort key is the lowest level and then the highest, so a band of 5 to 9 comes before one
    // of 5 to 12. Zones with equal bands keep their table order, because the sort is stable.
    auto band = [&](const std::string& id) {
        const Json& l = eng::jarr(zones[id], "levels");
        return std::pair{l[0].get<int>(), l[1].get<int>()};
    };
    std::stable_sort(ids.begin(), ids.end(), [&](const auto& a, const auto& b) { return band(a) < band(b); });
    return ids;
}

TEST(ShippedSpecies, EachHasPicturesMovesDropsAndAPlaceToBeMet) {
    const Json monsters = test::shipped_table("monsters.json");
    const Json moves = test::shipped_table("moves.json");
    const Json types = test::shipped_table("types.json");
    const Json zones = test::shipped_table("encounters.json");
    // Held as a value and not a reference: the table it is taken from is a temporary that is gone
    // after this statement.
    const Json drops = eng::jobj(test::shipped_table("drops.json"), "monsters");
    const Json breeding = test::shipped_table("breeding.json");
    EXPECT_GE(monsters.size(), 20u);
    EXPECT_GE(moves.size(), 16u);

    std::set<std::string> met;
    for (const auto& [zone, z] : zones.items())
        for (const Json& id : eng::jarr(z, "monsters")) met.insert(id.get<std::string>());
    // The result of a cross counts as met without a zone. An evolved form gets no such pass: it
    // needs a zone or a cross of its own.
    for (const Json& rule : eng::jarr(breeding, "cross")) met.insert(eng::jstr(rule, "into"));

    std::set<std::string> typed, moves_known;
    std::map<std::string, std::string> still_of;
    for (const auto& [id, sp] : monsters.items()) {
        typed.insert(eng::jstr(sp, "type"));
        EXPECT_TRUE(met.count(id)) << id << " is in no zone and hatches from no cross";
        bool own_type = false;
        for (const Json& mv : eng::jarr(sp, "moves")) {
            moves_known.insert(mv.get<std::string>());
            // One move of the species' own type is enough; the others may be of different types.
            own_type |= eng::jstr(eng::jobj(moves, mv.get<std::string>()), "type") == eng::jstr(sp, "type");
        }
        EXPECT_TRUE(own_type) << id << " knows no move of its own type";
        bool item = false;
        for (const Json& d : eng::jarr(drops, id)) item |= eng::jstr(d, "item") != "coins";
        EXPECT_TRUE(item) << id << " drops nothing but coins";

        std::string still, sheet;
        EXPECT_TRUE(eng::read_file(SPRITES + eng::jstr(sp, "sprite"), still)) << id;
        EXPECT_TRUE(eng::read_file(SPRITES + "anim/" + eng::jstr(sp, "anim"), sheet)) << id << "'s walking sheet";
        // Compares the bytes of the picture files, so one picture saved under two names is caught
        // too. The species joins the map only after this loop, otherwise it would be compared with
        // itself and fail.
        for (const auto& [other, pic] : still_of) EXPECT_NE(pic, still) << id << " is drawn as " << other;
        still_of[id] = still;
    }
    // The check also runs the other way: a type or a move added to its table fails here until some
    // species has it.
    for (const auto& [type, beats] : types.items()) EXPECT_TRUE(typed.count(type)) << "no species of type " << type;
    for (const auto& [id, mv] : moves.items()) EXPECT_TRUE(moves_known.count(id)) << "no species knows " << id;
}

// An evolved form is stronger, and the wild never shows a species past its evolution or one that
// arrived there without it.
TEST(ShippedSpecies, EvolutionsClimbAndFitTheWildBands) {
    const Json monsters = test::shipped_table("monsters.json");
    const Json zones = test::shipped_table("encounters.json");
    int evolving = 0;
    for (const auto& [id, sp] : monsters.items()) {
        const Json& ev = eng::jobj(sp, "evolve");
        if (ev.empty()) continue;
        ++evolving;
        const std::string into = eng::jstr(ev, "into");
        const int at = eng::jint(ev, "level");
        // Has to stop the test, since the next line indexes the const table with this id and a
        // missing key is not allowed there.
        ASSERT_TRUE(monsters.contains(into)) << id;
        EXPECT_GT(base_sum(monsters[into]), base_sum(sp)) << id << " into " << into;
        for (const auto& [zone, z] : zones.items()) {
            const Json& band = eng::jarr(z, "levels");
            for (const Json& m : eng::jarr(z, "monsters")) {
                // For an evolution at level 10, a zone with the first form may reach level 9 at
                // most, and a zone with the evolved form must start at 10 or later. One zone
                // therefore cannot hold both.
                if (m == id) EXPECT_LT(band[1].get<int>(), at) << id << " in " << zone << " is past " << into;
                if (m == into) EXPECT_GE(band[0].get<int>(), at) << into << " in " << zone << " before " << id << " evolves";
            }
        }
    }
    // Without a minimum the test would pass with no evolving species at all.
    EXPECT_GE(evolving, 3);
}

// At each band's top level its monsters are, on average, tougher than the band's below; once the
// bands turn hard (the lowest band with a boss) every band from there up has a boss above its band.
TEST(ShippedSpecies, BandsClimbAndHardBandsHaveBosses) {
    const std::string dir = std::string(QUARROW_SOURCE_DIR) + "/data";
    const Json monsters = test::shipped_table("monsters.json");
    const Json zones = test::shipped_table("encounters.json");
    MonsterRules rules(dir);
    const MonTables t{monsters, rules.traits(), rules.variants()};
    // A fixed seed, so that the same tables give the same monsters on each run.
    eng::Rng rng(5);
    double last = 0;
    std::string last_zone;
    for (const std::string& zone : by_band(zones)) {
        const Json& z = zones[zone];
        const int top = eng::jarr(z, "levels")[1].get<int>();
        double sum = 0;
        for (const Json& id : eng::jarr(z, "monsters")) {
            auto m = Monster::make(id.get<std::string>(), top, {}, t, rng);
            ASSERT_TRUE(m) << id;
            // Speed is left out here, unlike in base_sum, so a band made only faster does not
            // count as tougher.
            sum += m->max_hp + m->atk + m->def;
        }
        // An empty zone would make the mean below 0 / 0, which is not a number.
        ASSERT_FALSE(eng::jarr(z, "monsters").empty()) << zone;
        const double mean = sum / eng::jarr(z, "monsters").size();
        // The climb is strict, and it also holds between zones that share a band: the later one in
        // the table must still have the higher mean.
        EXPECT_GT(mean, last) << zone << " is no tougher than " << last_zone;
        last = mean;
        last_zone = zone;
    }

    const Json& champs = rules.champions();
    // Starts above the levels in use, so the first boss zone replaces it. If it is unchanged after
    // the loop, the bosses table was empty.
    int hard_from = 1 << 30;
    for (const auto& [zone, boss] : eng::jobj(champs, "bosses").items())
        hard_from = std::min(hard_from, eng::jarr(eng::jobj(zones, zone), "levels")[0].get<int>());
    ASSERT_LT(hard_from, 1 << 30) << "no boss at all";
    for (const auto& [zone, z] : zones.items()) {
        const Json& band = eng::jarr(z, "levels");
        // Only the lowest level decides. If the lowest boss zone starts at 10, a zone of 8 to 15
        // needs no boss and one of 10 to 12 does.
        if (band[0].get<int>() < hard_from) continue;
        const Json& boss = Champions::boss_for(zone, champs);
        ASSERT_TRUE(boss.is_object() && !boss.empty()) << zone << " is hard and has no boss";
        EXPECT_TRUE(monsters.contains(eng::jstr(boss, "monster"))) << zone;
        EXPECT_GT(eng::jint(boss, "level"), band[1].get<int>()) << zone << "'s boss is no stronger than its band";
    }
}

}  // namespace
