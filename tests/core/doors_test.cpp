/*
 * Checks the table that pairs doors between maps, where each side is written as map:digit. One
 * test feeds broken tables to the validator and compares the full message list, the other asks for
 * the door on the far side. The lookup runs on tables with broken entries too, so it cannot depend
 * on validation having passed.
 */
#include <gtest/gtest.h>

#include "core/doors.hpp"

namespace {

using Doors::other_side;
using Doors::validate;

eng::Json J(const char* s) { return eng::Json::parse(s); }

TEST(DoorsValidate, OneCasePerMessage) {
    // Map a has doors 1 and 2 and map b has only door 1. Any other map name, such as c, is
    // unknown.
    const MapDigits digits = {{"a", {"1", "2"}}, {"b", {"1"}}};
    const std::vector<std::string> names = {"a", "b"};
    struct Case {
        const char* table;
        std::vector<std::string> want;
    };
    // Pair numbers in messages count from 1 and include entries that are not objects, so the bare
    // 5 is pair 2. A door used on both sides of a single pair also counts as being in two pairs.
    // The last case shows that a table that is no list gives no message at all.
    const std::vector<Case> cases = {
        {R"([{"a": "a:1", "b": "b:1"}, {"a": "a:2", "b": "b:1x"}])", {"doors.json: 'b:1x' must look like map:digit"}},
        {R"([{"a": "a:1"}, 5, {"b": "b:1"}])",
         {"doors.json: pair 1 needs a and b", "doors.json: pair 2 needs a and b", "doors.json: pair 3 needs a and b"}},
        {R"([{"a": "a1", "b": ":1"}, {"a": "a:b:1", "b": "b:"}])",
         {"doors.json: 'a1' must look like map:digit", "doors.json: ':1' must look like map:digit",
          "doors.json: 'a:b:1' must look like map:digit", "doors.json: 'b:' must look like map:digit"}},
        // A side that is no text is malformed, shown as written.
        {R"([{"a": 7, "b": null}])",
         {"doors.json: '7' must look like map:digit", "doors.json: '' must look like map:digit"}},
        {R"([{"a": "c:1", "b": "b:1"}])", {"doors.json: unknown map c in 'c:1'"}},
        {R"([{"a": "a:3", "b": "b:0"}])", {"doors.json: a has no door 3 on the map", "doors.json: b has no door 0 on the map"}},
        {R"([{"a": "a:1", "b": "b:1"}, {"a": "a:1", "b": "b:1"}])",
         {"doors.json: a:1 is in two pairs", "doors.json: b:1 is in two pairs"}},
        {R"([{"a": "a:1", "b": "a:1"}])", {"doors.json: a:1 is in two pairs"}},
        // An unknown map and a repeat are reported independently; a malformed side is never "seen".
        {R"([{"a": "c:1", "b": "c:1"}, {"a": "a1", "b": "a1"}])",
         {"doors.json: unknown map c in 'c:1'", "doors.json: unknown map c in 'c:1'", "doors.json: c:1 is in two pairs",
          "doors.json: 'a1' must look like map:digit", "doors.json: 'a1' must look like map:digit"}},
        {R"({"a": "a:1", "b": "b:1"})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Whole lists are compared, so an extra message or a changed order fails as well.
        EXPECT_EQ(validate(J(c.table), digits, names), c.want);
    }
}

TEST(DoorsOtherSide, FirstPairDecidesBothWays) {
    const eng::Json t = J(R"([
        {"b": "x:1"}, "junk",
        {"a": "a:1", "b": "b:1"},
        {"a": "a:1", "b": "c:1"},
        {"a": "a:2", "b": "bad"},
        {"a": "a:2", "b": "c:2"},
        {"a": 5, "b": "a:3"}
    ])");
    // a:1 stands in two pairs and the earlier one decides, so the answer is b:1 and not c:1.
    EXPECT_EQ(other_side(t, "a", "1"), (DoorSide{"b", "1"}));
    EXPECT_EQ(other_side(t, "b", "1"), (DoorSide{"a", "1"}));
    // Lookups need not be symmetric when a door repeats: c:1 leads to a:1, yet a:1 leads to b:1.
    EXPECT_EQ(other_side(t, "c", "1"), (DoorSide{"a", "1"}));
    // The first pair with this side has a malformed other side: no answer, no later pair.
    EXPECT_TRUE(other_side(t, "a", "2").empty());
    // The matching pair has the number 5 as its other side, which is no door.
    EXPECT_TRUE(other_side(t, "a", "3").empty());
    EXPECT_TRUE(other_side(t, "x", "1").empty());  // that entry lacks a
    EXPECT_TRUE(other_side(t, "z", "1").empty());
    EXPECT_TRUE(other_side(J("{}"), "a", "1").empty());
}

}  // namespace
