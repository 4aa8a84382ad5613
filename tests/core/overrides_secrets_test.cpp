// Per-cell tile picks of the overrides and the map-drawing side of secrets.
#include <gtest/gtest.h>

#include "core/overrides.hpp"
#include "core/secrets.hpp"

namespace {

// Keys are map:x,y, "ch" is the letter the pick was made for, and "tile" holds one ref per name.
// "town" is a prefix of "townhall", so a lookup that left out the colon would mix the two maps.
const eng::Json OV = eng::Json::parse(R"({
  "cells": {
    "town:3,4": {"ch": "T", "tile": {"vantle": [2.0, 5.7], "ruvo": ["forest", 1, 2], "tiny": [1]}},
    "town:0,0": {"ch": ".", "tile": {"vantle": ["", 1, 2]}},
    "town:1,1": {"ch": ".", "tile": {"vantle": [8, 1]}},
    "townhall:1,1": {"ch": ".", "tile": {"vantle": [9, 9]}},
    "bad": 4
  }
})");

// A pick is tied to the letter in "ch", so once the map has another letter there it no longer
// applies. An empty array means no pick.
TEST(OverridesTest, CellTileAppliesOnlyWhileTheLetterMatches) {
    EXPECT_EQ(Overrides::cell_key("town", {3, 4}), "town:3,4");
    // The parts come back as whole numbers, cut toward zero: 5.7 becomes 5.
    EXPECT_EQ(Overrides::cell_tile(OV, "town", {3, 4}, "vantle", "T"), eng::Json::parse("[2, 5]"));
    EXPECT_EQ(Overrides::cell_tile(OV, "town", {3, 4}, "vantle"), eng::Json::parse("[2, 5]")) << "no letter: any";
    EXPECT_EQ(Overrides::cell_tile(OV, "town", {3, 4}, "ruvo", "T"), eng::Json::parse(R"(["forest", 1, 2])"));
    EXPECT_EQ(Overrides::cell_tile(OV, "town", {3, 4}, "vantle", "."), eng::Json::array()) << "another letter";
    EXPECT_EQ(Overrides::cell_tile(OV, "town", {3, 4}, "tiny", "T"), eng::Json::array()) << "no tile ref";
    EXPECT_EQ(Overrides::cell_tile(OV, "town", {0, 0}, "vantle", "."), eng::Json::array()) << "empty sheet id";
    EXPECT_EQ(Overrides::cell_tile(OV, "town", {9, 9}, "vantle", "."), eng::Json::array());
    EXPECT_EQ(Overrides::cell_tile(eng::Json::parse(R"({"cells": 3})"), "town", {0, 0}, "vantle"), eng::Json::array());
    // A table of the wrong shape counts as one without picks, so callers need no check of their
    // own.
    EXPECT_EQ(Overrides::cell_tile(eng::Json(), "town", {0, 0}, "vantle"), eng::Json::array());
}

TEST(OverridesTest, CellRefsOfOneMapWhateverTheLetter) {
    // Refs follow table order. Cell 0,0 is left out for its empty sheet id, and "bad" for not
    // being a map.
    EXPECT_EQ(Overrides::cell_refs(OV, "town", "vantle"), eng::Json::parse("[[2, 5], [8, 1]]"));
    EXPECT_EQ(Overrides::cell_refs(OV, "townhall", "vantle"), eng::Json::parse("[[9, 9]]"));
    EXPECT_EQ(Overrides::cell_refs(OV, "town", "tiny"), eng::Json::array());
}

// Two cave walls share door 3 and only the first has a look, which shows whose look is drawn. The
// key with "x" names no cell.
const eng::Json SECRETS = eng::Json::parse(R"({
  "walls": {
    "cave:4,2": {"door": "3", "look": "%"},
    "cave:5,2": {"door": "3"},
    "cave:6,2": {"door": "4"},
    "cave:x,2": {"door": "5"},
    "field:1,1": {"door": "3", "look": "&"}
  }
})");

TEST(SecretsTest, HiddenDoorsAreDrawnAsTheFirstWallsLook) {
    const eng::Json none = eng::Json::object();
    EXPECT_EQ(Secrets::shown_letter(SECRETS, "cave", "3", none), "%");
    EXPECT_EQ(Secrets::shown_letter(SECRETS, "cave", "4", none), "#") << "the default look";
    EXPECT_EQ(Secrets::shown_letter(SECRETS, "cave", "5", none), "5") << "a wall key without a cell hides nothing";
    EXPECT_EQ(Secrets::shown_letter(SECRETS, "cave", ".", none), ".");
    // Walls belong to their own map: the same digit has another look here than in the cave.
    EXPECT_EQ(Secrets::shown_letter(SECRETS, "field", "3", none), "&");
    // Two walls hide digit 3: it stays the first wall's look until both are open.
    const eng::Json first = eng::Json::parse(R"({"cave:4,2": true})");
    // The first wall is open, yet its look is still drawn; the wall left closed has none and would
    // give the default "#".
    EXPECT_EQ(Secrets::shown_letter(SECRETS, "cave", "3", first), "%");
    const eng::Json both = eng::Json::parse(R"({"cave:4,2": true, "cave:5,2": true})");
    // A door counts as hidden while at least one of its walls is closed, so both must be open
    // before the digit shows.
    EXPECT_FALSE(Secrets::door_hidden(SECRETS, "cave", "3", both));
    EXPECT_EQ(Secrets::shown_letter(SECRETS, "cave", "3", both), "3");
    EXPECT_EQ(Secrets::shown_letter(eng::Json::object(), "cave", "3", none), "3");
}

TEST(SecretsTest, RevealedNodesHideUntilTheLevel) {
    const eng::Json node = eng::Json::parse(R"({"reveal": {"skill": "fishing", "level": 20}})");
    EXPECT_TRUE(Secrets::hidden(node, eng::Json::parse(R"({"fishing": 19})")));
    // Reaching the level is enough: 20 reveals the node, 19 does not.
    EXPECT_FALSE(Secrets::hidden(node, eng::Json::parse(R"({"fishing": 20})")));
    EXPECT_TRUE(Secrets::hidden(node, eng::Json::object())) << "an absent skill counts as level 1";
    // An empty or malformed reveal rule hides nothing, so a node with a broken entry stays
    // visible.
    EXPECT_FALSE(Secrets::hidden(eng::Json::parse(R"({"reveal": {}})"), eng::Json::object()));
    EXPECT_FALSE(Secrets::hidden(eng::Json::parse(R"({"reveal": 5})"), eng::Json::object()));
    EXPECT_FALSE(Secrets::hidden(eng::Json::object(), eng::Json::object()));
}

TEST(SecretsTest, WallsNearCountOnlyClosedWallsOfTheMapInTheRadius) {
    using Cells = std::vector<Cell>;
    const eng::Json open = eng::Json::parse(R"({"cave:5,2": true})");
    // The default distance is 1. Wall 5,2 is just as near but already open, and so is not listed.
    EXPECT_EQ(Secrets::walls_near(SECRETS, "cave", {4, 3}, open, false), (Cells{{4, 2}}));
    EXPECT_EQ(Secrets::walls_near(SECRETS, "cave", {2, 2}, open, false), Cells{}) << "two away";
    // Distance is the larger of the two axis differences. From 2,6 the wall at 4,2 is 2 across and
    // 4 down, and the one at 6,2 is 4 and 4, so both lie within 4; a sum of the two would give 6
    // and 8.
    EXPECT_EQ(Secrets::walls_near(SECRETS, "cave", {2, 6}, open, true), (Cells{{4, 2}, {6, 2}})) << "within 4";
    // A copy, so the table shared by the other tests keeps its defaults. "near" replaces the
    // distance of 1, which brings 4,2 into reach from 2,2.
    eng::Json wide = SECRETS;
    wide["hint"] = {{"near", 2}, {"text", "Knock knock."}};
    EXPECT_EQ(Secrets::walls_near(wide, "cave", {2, 2}, open, false), (Cells{{4, 2}}));
    EXPECT_EQ(Secrets::hint_text(wide), "Knock knock.");
    EXPECT_EQ(Secrets::hint_text(SECRETS), "This wall sounds hollow.");
}

TEST(SecretsTest, SecretMapsAndMonstersStayHiddenUntilFound) {
    const eng::Json t = eng::Json::parse(R"({"list": [
        {"id": "cave", "check": {"kind": "visited", "value": "cave"}},
        {"id": "cross", "check": {"kind": "caught", "value": "budcap"}}]})");
    // A map is hidden only if a "visited" check names it and that secret is not found yet; "town"
    // has no such entry and is always shown.
    EXPECT_FALSE(Secrets::map_shown(t, "cave", eng::Json::object()));
    EXPECT_TRUE(Secrets::map_shown(t, "cave", eng::Json::parse(R"({"cave": true})")));
    EXPECT_TRUE(Secrets::map_shown(t, "town", eng::Json::object()));
    EXPECT_TRUE(Secrets::hides_monster(t, "budcap", eng::Json::object()));
    // Found secrets are looked up by the id of the entry, "cross", and not by the monster it
    // hides.
    EXPECT_FALSE(Secrets::hides_monster(t, "budcap", eng::Json::parse(R"({"cross": true})")));
    EXPECT_FALSE(Secrets::hides_monster(t, "sprigg", eng::Json::object()));
}

}  // namespace
