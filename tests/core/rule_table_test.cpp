/*
 * Covers a table that loads from disk on use, and a group of such tables read through a supplied
 * function. A failed read gives an empty object and is tried again on the next get, while a
 * successful one is kept and not read again.
 */
#include <gtest/gtest.h>

#include "core/rule_table.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(RuleTable, MissingOrBrokenCountsAsEmptyAndIsTriedAgain) {
    test::TempDir dir;
    RuleTable table(dir.path(), "traits.json");
    eng::LogCapture log;
    EXPECT_TRUE(table.get().is_object());
    EXPECT_TRUE(table.get().empty());
    EXPECT_TRUE(log.lines().empty());  // a missing file is no fault

    // This is valid JSON but a list, so it counts as broken. Together with the cut text below it
    // produces one log line.
    ASSERT_TRUE(eng::write_atomic(dir.file("traits.json"), "[1, 2]", false, false));
    EXPECT_TRUE(table.get().empty());
    ASSERT_TRUE(eng::write_atomic(dir.file("traits.json"), "{\"genes\": ", false, false));
    EXPECT_TRUE(table.get().empty());
    EXPECT_EQ(log.lines().size(), 1u);  // said once, not on every use

    ASSERT_TRUE(eng::write_atomic(dir.file("traits.json"), "{\"genes\": 3}", false, false));
    // The earlier failures did not stick: the repaired file is read on the next call.
    EXPECT_EQ(table.get()["genes"], 3);
    EXPECT_TRUE(table.loaded());
    // Held for the run.
    ASSERT_TRUE(eng::write_atomic(dir.file("traits.json"), "{\"genes\": 4}", false, false));
    EXPECT_EQ(table.get()["genes"], 3);
}

TEST(RuleTable, MonsterRulesReadEachFileOnceThroughTheReader) {
    // Declared before rules because the reader appends to it by reference.
    std::vector<std::string> asked;
    MonsterRules rules("/nowhere", [&](const std::string& path, const std::string& name) {
        asked.push_back(path);
        return eng::parse_json("{\"from\": \"" + name + "\"}", name);
    });
    EXPECT_EQ(rules.variants()["from"], "variants.json");
    EXPECT_EQ(rules.variants()["from"], "variants.json");
    EXPECT_EQ(rules.champions()["from"], "champions.json");
    EXPECT_EQ(rules.traits()["from"], "traits.json");
    // Four calls leave three paths, since the second variants call did not reach the reader.
    EXPECT_EQ(asked, (std::vector<std::string>{"/nowhere/variants.json", "/nowhere/champions.json",
                                               "/nowhere/traits.json"}));
}

}  // namespace
