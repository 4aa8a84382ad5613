// The shipped fight content: the gear ladder and the balance of a new character's first fights.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/catch.hpp"
#include "core/champions.hpp"
#include "core/combat.hpp"
#include "core/monster.hpp"
#include "core/rule_table.hpp"
#include "core/xp_curve.hpp"
#include "engine/util/files.hpp"
#include "support/progression_tables.hpp"

using eng::Json;

namespace {

// Who fights: Attack and Hitpoints levels, the weapon's tier and the armour's summed tiers.
struct Fighter {
    // The order matters, because callers fill the first two fields by position and leave weapon
    // and armour at 0.
    int attack = 1, hp_lvl = 10, weapon = 0, armour = 0;
};

// One real-time fight to the end, the player swinging first; true when the monster falls.
bool player_wins(const Fighter& f, const MonsterRecord& m, double player_s, double mon_s, const Json& c,
                 eng::Rng& rng) {
    // The wild multiplier's result is cut to a whole number, and a monster starts with at least 1
    // hit point.
    int mon_hp = std::max(1, int(m.max_hp * eng::jnum(c, "wild_hp_mult", 1.0)));
    // One hit point per Hitpoints level.
    int hp = f.hp_lvl;
    const int mh = Combat::max_hit(f.attack, f.weapon, c);
    const double acc = std::min(eng::jnum(c, "acc_max", 0.95), Combat::accuracy(f.attack, f.weapon, m.def, c));
    // Both levels are passed so that a monster above the player gets its bonus for the gap.
    const int mmh = Combat::mon_max_hit(m.atk, c, m.level, f.hp_lvl);
    const double macc = Combat::mon_accuracy(m.level, f.hp_lvl, c);
    // Each clock holds the time of that side's next swing, and the earlier one acts, with ties
    // going to the player. With intervals 2 and 3 the player swings at 0 and 2, the monster at 3,
    // the player at 4 and 6, then the monster at 6. The loop ends only through damage, so at least
    // one side needs a real chance to deal some.
    double player_t = 0, mon_t = mon_s;
    while (hp > 0 && mon_hp > 0) {
        if (player_t <= mon_t) {
            mon_hp -= Combat::roll(mh, acc, rng);
            player_t += player_s;
        } else {
            // Armour works on the rolled damage, after the hit or miss is decided.
            hp -= Combat::armor_hit(Combat::roll(mmh, macc, rng), f.armour, c);
            mon_t += mon_s;
        }
    }
    // One side is struck per pass, so both can't fall together and this alone names the winner.
    return mon_hp <= 0;
}

TEST(ShippedGear, WeaponsArmourTrapsAndPotionsOnALadder) {
    const Json items = test::shipped_table("items.json");
    const Json recipes = test::shipped_table("recipes.json");
    // Item id to the Smithing level of its anvil recipe. If two anvil recipes made the same item,
    // the later one would count.
    std::map<std::string, int> recipe_level;
    for (const auto& r : recipes)
        if (eng::jstr(r, "station") == "anvil") {
            EXPECT_EQ(eng::jstr(r, "skill"), "smithing") << eng::jstr(r, "id");
            recipe_level[eng::jstr(r, "output")] = eng::jint(r, "level");
            for (const auto& [in, n] : eng::jobj(r, "inputs").items()) EXPECT_TRUE(items.contains(in)) << in;
        }
    auto tier = [&](const char* id) { return eng::jint(eng::jobj(items, id), "tier"); };
    EXPECT_EQ(tier("copper_sword"), 1);
    EXPECT_EQ(tier("iron_sword"), 2);
    EXPECT_EQ(tier("cobalt_sword"), 3);
    EXPECT_EQ(tier("copper_snare"), 1);
    EXPECT_EQ(tier("iron_snare"), 2);
    EXPECT_EQ(tier("cobalt_snare"), 3);

    // Two whole sets; each smithed at a level that rises with the tier.
    int last_top = 0;
    for (const char* metal : {"copper", "iron"}) {
        int lowest = 99, top = 0;
        for (const char* piece : {"_helm", "_plate", "_legs"}) {
            const std::string id = std::string(metal) + piece;
            const Json& it = eng::jobj(items, id);
            EXPECT_EQ(eng::jstr(it, "kind"), "armor") << id;
            EXPECT_EQ(eng::jstr(it, "set"), metal) << id;
            const std::string tint = eng::jstr(it, "armor_tint");
            EXPECT_TRUE(tint.size() == 7 && tint[0] == '#') << id;
            // Stops here because indexing the map with a missing id would insert level 0 and spoil
            // the lowest figure.
            ASSERT_TRUE(recipe_level.count(id)) << id;
            lowest = std::min(lowest, recipe_level[id]);
            top = std::max(top, recipe_level[id]);
        }
        // The sets may not overlap: if copper's hardest piece needs level 12, iron's easiest needs
        // at least 13. For copper the bound is 0, so its pieces need level 1 or more.
        EXPECT_GT(lowest, last_top) << metal;
        last_top = top;
    }
    EXPECT_EQ(eng::jstr(items["copper_helm"], "slot"), "head");
    EXPECT_EQ(eng::jstr(items["iron_plate"], "slot"), "body");
    EXPECT_EQ(eng::jstr(items["iron_legs"], "slot"), "legs");
    EXPECT_LT(recipe_level["copper_sword"], recipe_level["iron_sword"]);
    EXPECT_LT(recipe_level["iron_sword"], recipe_level["cobalt_sword"]);
    EXPECT_LT(recipe_level["copper_snare"], recipe_level["iron_snare"]);
    EXPECT_LT(recipe_level["iron_snare"], recipe_level["cobalt_snare"]);

    // Potions for healing, mana, a harder hit and a surer hit.
    bool heal = false, mp = false, hit = false, acc = false;
    // The four effects may come from different potions or share one; what counts is that each
    // turns up somewhere.
    for (const auto& [id, it] : items.items()) {
        if (eng::jstr(it, "kind") != "potion") continue;
        heal |= eng::jint(it, "heal") > 0;
        mp |= eng::jint(it, "mp") > 0;
        hit |= eng::jint(eng::jobj(it, "boost"), "hit") > 0;
        acc |= eng::jnum(eng::jobj(it, "boost"), "acc") > 0;
    }
    EXPECT_TRUE(heal && mp && hit && acc);
}

TEST(ShippedFights, NewCharacterBeatsTheMeadowsWeakestMostTimes) {
    const std::string dir = std::string(QUARROW_SOURCE_DIR) + "/data";
    const Json c = test::shipped_table("combat.json");
    const Json monsters = test::shipped_table("monsters.json");
    const Json zones = test::shipped_table("encounters.json");
    MonsterRules rules(dir);
    const MonTables t{monsters, rules.traits(), rules.variants()};
    const int attack = 1, hp_lvl = 10;  // a fresh character: Hitpoints starts at level 10
    const double ps = eng::jnum(c, "player_speed"), ms = eng::jnum(c, "monster_speed_default");
    // An interval of 0 would stop that side's clock from advancing in player_wins, and the other
    // side might never get a turn.
    ASSERT_GT(ps, 0);
    ASSERT_GT(ms, 0);
    // The fixed seed makes the result repeatable. One generator runs through all the fights, so
    // adding a species or changing the number of fights shifts the rolls of those that follow.
    eng::Rng rng(42);
    const Json& band = eng::jarr(eng::jobj(zones, "meadow"), "levels");
    ASSERT_EQ(band.size(), 2u);
    // The band's weakest are beaten most times; its strongest are still some threat.
    const int low = band[0].get<int>(), high = band[1].get<int>();
    for (const auto& id : eng::jarr(eng::jobj(zones, "meadow"), "monsters"))
      for (const int level : {low, high}) {
        int wins = 0;
        const int fights = 400;
        for (int f = 0; f < fights; ++f) {
            // A new monster for each fight, so that whatever make draws from the generator is
            // averaged over the 400.
            auto m = Monster::make(id.get<std::string>(), level, {}, t, rng);
            ASSERT_TRUE(m);
            wins += player_wins(Fighter{attack, hp_lvl}, *m, ps, ms, c, rng);
        }
        // More than 280 wins of 400 are needed at the bottom of the band. At the top a single loss
        // is enough, and a band of one level would have to meet both conditions.
        if (level == low) EXPECT_GT(wins, fights * 7 / 10) << id;
        if (level == high) EXPECT_LT(wins, fights) << id << ": no threat at all";
      }
}

// The character a band expects: Attack at the band's top level, Hitpoints the same but never below
// where they start, and the best weapon and armour the anvil makes at that Smithing level.
Fighter expected_at(int level, const Json& items, const Json& recipes, const Json& c) {
    // Starts from the defaults, so a level too low for any anvil recipe leaves the fighter without
    // weapon or armour.
    Fighter f;
    f.attack = level;
    // The starting experience is turned into a level and used as a floor. If it is worth level 10,
    // a band ending at 4 still gets 10, and one ending at 25 gets 25.
    f.hp_lvl = std::max(level, XpCurve::level_for_xp(eng::jint64(c, "start_hitpoints_xp", 0)));
    std::map<std::string, int> slot_tier;
    for (const auto& r : recipes) {
        if (eng::jstr(r, "station") != "anvil" || eng::jint(r, "level") > level) continue;
        const Json& it = eng::jobj(items, eng::jstr(r, "output"));
        const int tier = eng::jint(it, "tier");
        if (eng::jstr(it, "kind") == "weapon") f.weapon = std::max(f.weapon, tier);
        if (eng::jstr(it, "kind") == "armor") {
            // Only the best piece per slot counts, since two helms can't be worn together. Helms
            // of tier 1 and 2 with a plate of tier 1 add up to 3, not 4.
            int& best = slot_tier[eng::jstr(it, "slot")];
            best = std::max(best, tier);
        }
    }
    for (const auto& [slot, tier] : slot_tier) f.armour += tier;
    return f;
}

// Zones painted only on secret places (the maps of "visited" secrets) are side rooms, off the
// ladder a player climbs.
std::set<std::string> side_zones(const Json& zones) {
    // A zone's letters in the legend are looked up in the text of each map. It is a side zone when
    // at least one map shows it and all of those maps are secret.
    const Json legend = test::shipped_legend();
    const Json secrets = test::shipped_table("secrets.json");
    std::set<std::string> secret;
    for (const Json& s : eng::jarr(secrets, "list"))
        if (eng::jstr(eng::jobj(s, "check"), "kind") == "visited") secret.insert(eng::jstr(eng::jobj(s, "check"), "value"));
    const std::string dir = test::data_path("maps");
    std::map<std::string, std::string> texts;
    // Keyed by file name without its extension, the form compared with the secrets' values below.
    for (const std::string& name : eng::list_dir(dir, ".txt")) eng::read_file(dir + "/" + name, texts[eng::stem(name)]);
    std::set<std::string> out;
    for (const auto& [zone, z] : zones.items()) {
        bool painted = false, open = false;
        for (const auto& [map, text] : texts) {
            // Set anew for each map, since several letters can paint the same zone.
            bool here = false;
            for (const auto& [letter, e] : legend.items())
                here |= eng::jstr(e, "zone") == zone && text.find(letter) != std::string::npos;
            painted |= here;
            open |= here && !secret.count(map);
        }
        // One open map is enough to keep a zone on the ladder, and so is appearing on no map at
        // all.
        if (painted && !open) out.insert(zone);
    }
    return out;
}

// Balance by simulation. Each band's expected character (above) wins most fights against every
// species of its band, across the band's levels; on the ladder of bands (by level, side rooms
// left out) the character two bands down loses most fights there.
TEST(ShippedFights, EachBandIsWonAtItsLevelAndLostFromTwoBandsDown) {
    const std::string dir = std::string(QUARROW_SOURCE_DIR) + "/data";
    const Json c = test::shipped_table("combat.json");
    const Json items = test::shipped_table("items.json");
    const Json recipes = test::shipped_table("recipes.json");
    const Json zones = test::shipped_table("encounters.json");
    const Json monsters = test::shipped_table("monsters.json");
    MonsterRules rules(dir);
    const MonTables t{monsters, rules.traits(), rules.variants()};
    const double ps = eng::jnum(c, "player_speed");
    eng::Rng rng(2026);
    const int per_level = 150;
    // Wins and fights of the fighter against one species across the zone's band.
    auto record = [&](const Fighter& f, const Json& z, const std::string& id) {
        const Json& band = eng::jarr(z, "levels");
        // A zone's own monster speed takes precedence over the general default.
        const double ms = eng::jnum(z, "monster_speed", eng::jnum(c, "monster_speed_default"));
        int wins = 0, fights = 0;
        for (int level = band[0].get<int>(); level <= band[1].get<int>(); ++level)
            for (int i = 0; i < per_level; ++i, ++fights) {
                auto m = Monster::make(id, level, {}, t, rng);
                // A monster that can't be made counts as a fight not won, so it lowers the share
                // instead of crashing.
                wins += m && player_wins(f, *m, ps, ms, c, rng);
            }
        return std::pair{wins, fights};
    };
    auto top = [](const Json& z) { return eng::jarr(z, "levels")[1].get<int>(); };

    const std::set<std::string> side = side_zones(zones);
    std::vector<std::string> ladder;
    for (const auto& [zone, z] : zones.items()) {
        ASSERT_EQ(eng::jarr(z, "levels").size(), 2u) << zone;
        // Side zones are left off the ladder but still have to pass the win check below.
        if (!side.count(zone)) ladder.push_back(zone);
        const Fighter f = expected_at(top(z), items, recipes, c);
        for (const Json& id : eng::jarr(z, "monsters")) {
            ASSERT_TRUE(monsters.contains(id.get<std::string>())) << zone << " " << id;
            const auto [wins, fights] = record(f, z, id.get<std::string>());
            // At least 60 percent, in whole numbers: 360 of 600. Each species is judged alone, so
            // an easy one can't hide a hard one.
            EXPECT_GE(wins * 10, fights * 6) << zone << " " << id << ": " << wins << " of " << fights;
        }
    }
    // Ordered by the band's lowest level, then by its highest when those are equal.
    std::sort(ladder.begin(), ladder.end(), [&](const std::string& a, const std::string& b) {
        const Json &la = eng::jarr(zones[a], "levels"), &lb = eng::jarr(zones[b], "levels");
        return std::pair{la[0].get<int>(), la[1].get<int>()} < std::pair{lb[0].get<int>(), lb[1].get<int>()};
    });
    // With fewer than three zones the loop below would compare nothing and pass.
    ASSERT_GE(ladder.size(), 3u);
    for (size_t i = 0; i + 2 < ladder.size(); ++i) {
        const Json& up = zones[ladder[i + 2]];
        const Fighter f = expected_at(top(zones[ladder[i]]), items, recipes, c);
        // Here the species are pooled, unlike the win check: the weaker character may beat some of
        // them but must win fewer than half of all fights.
        int wins = 0, fights = 0;
        for (const Json& id : eng::jarr(up, "monsters")) {
            const auto [w, n] = record(f, up, id.get<std::string>());
            wins += w;
            fights += n;
        }
        EXPECT_LT(wins * 2, fights) << ladder[i] << "'s character in " << ladder[i + 2] << ": " << wins << " of "
                                    << fights;
    }
}

// A new character at full health: the meadow's plain monsters come without a warning across the
// band; champions, where a zone allows them, and every zone's boss come with one.
TEST(ShippedFights, ChampionsAndTheBossRaiseTheDangerWarning) {
    const std::string dir = std::string(QUARROW_SOURCE_DIR) + "/data";
    const Json c = test::shipped_table("combat.json");
    const Json monsters = test::shipped_table("monsters.json");
    const Json zones = test::shipped_table("encounters.json");
    MonsterRules rules(dir);
    const Json& champs = rules.champions();
    const MonTables t{monsters, rules.traits(), rules.variants()};
    // The higher of the two levels, so promotion measures itself against Hitpoints 10, not Attack
    // 1.
    const int hp_lvl = 10, hp = 10, you = Champions::your_level(1, hp_lvl);
    eng::Rng rng(7);
    int bosses = 0;
    for (const auto& [zone, z] : zones.items()) {
        const Json& band = eng::jarr(z, "levels");
        ASSERT_EQ(band.size(), 2u) << zone;
        for (const auto& id : eng::jarr(z, "monsters")) {
            for (int level = band[0].get<int>(); level <= band[1].get<int>(); ++level) {
                auto m = Monster::make(id.get<std::string>(), level, {}, t, rng);
                ASSERT_TRUE(m);
                // Must come before promote, which turns this same monster into a champion.
                if (zone == "meadow") EXPECT_EQ(Combat::danger(*m, hp, hp_lvl, c), "") << id << " Lv" << level;
                if (eng::jbool(z, "no_champions")) continue;
                Champions::promote(*m, "champion", you, champs, t);
                EXPECT_NE(Combat::danger(*m, hp, hp_lvl, c), "") << zone << " champion " << id << " Lv" << m->level;
            }
        }
        const Json& boss = Champions::boss_for(zone, champs);
        if (!boss.is_object() || boss.empty()) continue;
        ++bosses;
        // The spawn level of 1 is a placeholder, since promotion sets a boss's level from the
        // table and the player.
        auto b = Monster::make(eng::jstr(boss, "monster"), 1, {}, t, rng);
        ASSERT_TRUE(b);
        Champions::promote(*b, "boss", you, champs, t, eng::jstr(boss, "name"), eng::jint(boss, "level"));
        EXPECT_NE(Combat::danger(*b, hp, hp_lvl, c), "") << zone << "'s boss, Lv" << b->level;
    }
    // Without this, a table with no bosses would pass unnoticed.
    EXPECT_GT(bosses, 0);
}

}  // namespace
