/*
 * Checks the flat list of rows that AwardsRows::build makes for the awards page, without any
 * widgets. Inputs holds the player's data and points an AwardsInputs at it; a test changes a
 * field, builds again and looks rows up by kind and text. The cases cover which sections appear,
 * what hidden or unowned entries give away, and how capes, stars and variant tags are worked out.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/awards_rows.hpp"

using eng::Json;

namespace {

// One award with a cape, one with progress to count and one hidden. The snapshot's total level of
// 12 falls short of 30 but passes the hidden award's 5, which is what the secrecy test needs.
const Json AWARDS = Json::parse(R"({"list": [
    {"id": "wood", "name": "Woody", "desc": "Chop.", "check": {"kind": "level", "skill": "woodcutting", "level": 99},
     "reward": {"title": "Lumberjack", "cape": "#336633"}},
    {"id": "lvl", "name": "Levels", "desc": "Grow.", "check": {"kind": "total_level", "n": 30}},
    {"id": "secret", "name": "Shh", "desc": "Hidden.", "hidden": true, "check": {"kind": "total_level", "n": 5},
     "reward": {"title": "Whisper"}}]})");
const Json MONSTERS = Json::parse(R"({"sprigg": {"name": "Sprigg", "type": "leaf"}, "puddlet": {"name": "Puddlet", "type": "water"}})");
// Shiny has no type and so fits any species; mossy is for water species alone. The order list sets
// the order of the tags.
const Json VARIANTS = Json::parse(R"({"order": ["shiny", "mossy"], "variants": {
    "shiny": {"label": "Shiny", "tint": "#ffd84a"}, "mossy": {"label": "Mossy", "type": "water", "tint": "#448844"}}})");
const Json PRESTIGE = Json::parse(R"({"max_stars": 5, "star": "*"})");

// The AwardsInputs pointers lead to the members beside them, so assigning to earned or party is
// seen by the next rows() call with nothing to reconnect. For the same reason an Inputs should not
// be copied or moved.
struct Inputs {
    // Variants are keyed as species:variant, so this player owns a shiny sprigg.
    Json earned = Json::object(), caught = Json{{"sprigg", true}}, variants_caught = Json{{"sprigg:shiny", true}};
    Json found = Json::object(), traits_found = Json::object();
    MonsterList party, box;
    AwardsInputs in;
    Inputs() {
        in.earned = &earned;
        in.caught_ids = &caught;
        in.caught_variants = &variants_caught;
        in.found_items = &found;
        in.traits_found = &traits_found;
        in.party = &party;
        in.box = &box;
        in.awards = &AWARDS;
        in.monsters = &MONSTERS;
        in.variants = &VARIANTS;
        in.prestige = &PRESTIGE;
        // Friends, secrets and title are left at their defaults, so a test that needs them sets
        // them itself.
        in.snapshot = Json::parse(R"({"levels": {"woodcutting": 40}, "total_level": 12, "mode": "adventurer"})");
        in.account = Json::object();
    }
    std::vector<AwardsRow> rows() const { return AwardsRows::build(in); }
};

// Collects the section titles in order, so a test can check which sections exist and where they
// stand.
std::vector<std::string> headings(const std::vector<AwardsRow>& rows) {
    std::vector<std::string> out;
    for (const AwardsRow& r : rows)
        if (r.kind == AwardsRow::HEADING) out.push_back(r.text);
    return out;
}

// Returns the first match, or null. The pointer leads into the vector passed in, so it is good
// only until that vector is assigned again or destroyed.
const AwardsRow* find_row(const std::vector<AwardsRow>& rows, AwardsRow::Kind kind, const std::string& text) {
    for (const AwardsRow& r : rows)
        if (r.kind == kind && r.text == text) return &r;
    return nullptr;
}

// Makes n fallen runs, oldest first. Run 1 has an empty killer, to reach the text for a death
// without one, and 3700 seconds shows as 1h 01m, the spare 40 seconds being dropped.
Json hall(int n) {
    Json h = Json::array();
    for (int i = 1; i <= n; ++i)
        h.push_back(Json{{"run", i}, {"name", "Hero" + std::to_string(i)}, {"level", 10 * i}, {"seconds", 3700},
                         {"killer", i == 1 ? "" : "Ogre"}});
    return Json{{"hall", h}};
}

}  // namespace

// With nothing earned there is no Capes section, and with no secrets no secrets section, but the
// hall and the friends keep their headings and show a hint line instead.
TEST(AwardsRows, SectionsFollowWhatThereIs) {
    Inputs f;
    auto rows = f.rows();
    EXPECT_EQ(headings(rows), (std::vector<std::string>{"AWARDS   0/3 earned   Title: none (pick in Character)",
                                                        "Hall of Fame: 0 fallen hardcore runs", "Friends: 0 bots met",
                                                        "Achievements", "Collection: monsters 1/2",
                                                        "Collection: traits discovered 0/0", "Collection: items found"}));
    EXPECT_NE(find_row(rows, AwardsRow::LINE,
                       "No one has fallen yet. Awards, titles, capes and the collection log carry over to every character."),
              nullptr);
    EXPECT_NE(find_row(rows, AwardsRow::LINE, "Tap a bot to say hi. They remember you, and what you do near them."), nullptr);

    // One and two runs cover both "run" and "runs".
    struct Case { int runs; const char* heading; } cases[] = {
        {1, "Hall of Fame: 1 fallen hardcore run"}, {2, "Hall of Fame: 2 fallen hardcore runs"}};
    for (const auto& c : cases) {
        f.in.account = hall(c.runs);
        rows = f.rows();
        EXPECT_EQ(headings(rows)[1], c.heading);
        std::vector<std::string> lines;
        for (const AwardsRow& r : rows)
            if (r.kind == AwardsRow::LINE && r.tone == "red") lines.push_back(r.text);
        ASSERT_EQ(lines.size(), size_t(c.runs));
        // The stored list is oldest first but the page shows the newest first, so run 1 is the
        // last line in both cases.
        EXPECT_EQ(lines.back(), "Run #1   Hero1   Lv 10   alive 1h 01m   ran out of health");
        if (c.runs == 2) EXPECT_EQ(lines.front(), "Run #2   Hero2   Lv 20   alive 1h 01m   killed by Ogre");
    }

    // The rival tier is what turns the friend's extra text red, and the bot's remembered fact
    // becomes the tail.
    f.in.friends = Json::parse(R"([{"name": "Ada", "tier": "rival", "tier_name": "Rival", "fact": "Saw you fish."}])");
    f.in.secrets = Json::parse(R"({"heading": "Secrets found 0/1", "rows": [{"found": false, "name": "Cave", "hint": "h"}]})");
    rows = f.rows();
    const auto hs = headings(rows);
    EXPECT_NE(std::find(hs.begin(), hs.end(), "Friends: 1 bot met"), hs.end());
    EXPECT_NE(std::find(hs.begin(), hs.end(), "Secrets found 0/1"), hs.end());
    const AwardsRow* ada = find_row(rows, AwardsRow::FRIEND, "Ada");
    ASSERT_NE(ada, nullptr);
    EXPECT_EQ(ada->extra_tone, "red");
    EXPECT_EQ(ada->tail, "Saw you fish.");
    const AwardsRow* cave = find_row(rows, AwardsRow::AWARD, "???");
    ASSERT_NE(cave, nullptr);
}

// Stars are read from the account, one star sign for each prestige: 2 in woodcutting gives
// "Lumberjack **".
TEST(AwardsRows, CapesTakeTheAccountsStarsAndHiddenAwardsStayHidden) {
    Inputs f;
    // The earned table alone decides the mark. Woodcutting is 40 in the snapshot and the award
    // asks for 99, yet it shows as earned, so an award once won isn't judged again.
    f.earned = Json{{"wood", 5}};
    f.in.title = "Lumberjack";
    f.in.account = Json::parse(R"({"prestige": {"woodcutting": 2}})");  // the character has none
    auto rows = f.rows();
    EXPECT_EQ(rows[0].text, "AWARDS   1/3 earned   Title: Lumberjack");
    EXPECT_EQ(rows[1].text, "Capes");
    const AwardsRow* cape = find_row(rows, AwardsRow::CAPE, "Lumberjack **");
    ASSERT_NE(cape, nullptr);
    EXPECT_EQ(cape->color, "#336633");  // no cape tiers in this table: the base colour

    const AwardsRow* wood = find_row(rows, AwardsRow::AWARD, "Woody");
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->mark, "[x]");
    EXPECT_EQ(wood->tail, "Chop.");
    EXPECT_EQ(wood->extra, "Lumberjack");
    // An unearned award puts its progress before the description: total level 12 of 30.
    const AwardsRow* lvl = find_row(rows, AwardsRow::AWARD, "Levels");
    ASSERT_NE(lvl, nullptr);
    EXPECT_EQ(lvl->mark, "[ ]");
    EXPECT_EQ(lvl->tone, "muted");
    EXPECT_EQ(lvl->tail, "12/30  Grow.");
    // Name, description and reward title are all masked, as any one of them would give the secret
    // away.
    const AwardsRow* hidden = find_row(rows, AwardsRow::AWARD, "???");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->tail, "Keep playing to find out.");  // met already, but not earned: no numbers
    EXPECT_EQ(hidden->extra, "???");

    // Replaces the whole table, so wood is no longer earned. The secret award has a title but no
    // cape, so the Capes section goes and the hall moves up to second place.
    f.earned = Json{{"secret", 1}};
    // Building again replaces the vector, so the row pointers found above must not be used after
    // this.
    rows = f.rows();
    EXPECT_EQ(headings(rows)[1], "Hall of Fame: 0 fallen hardcore runs");  // the only cape is gone
    const AwardsRow* shh = find_row(rows, AwardsRow::AWARD, "Shh");
    ASSERT_NE(shh, nullptr);
    EXPECT_EQ(shh->extra, "Whisper");
}

TEST(AwardsRows, SpeciesSilhouettesAndVariantTagsByType) {
    Inputs f;
    const auto rows = f.rows();
    const AwardsRow* sprigg = find_row(rows, AwardsRow::SPECIES, "Sprigg");
    ASSERT_NE(sprigg, nullptr);
    EXPECT_TRUE(sprigg->owned);
    // Mossy is a water variant: a leaf species shows only the shiny tag, lit since it is owned.
    ASSERT_EQ(sprigg->tags.size(), 1u);
    // A tag pairs the first two letters of the variant's label with a colour, and #404040 means
    // not owned.
    EXPECT_EQ(sprigg->tags[0].first, "Sh");
    EXPECT_NE(sprigg->tags[0].second, "#404040");
    const AwardsRow* unknown = find_row(rows, AwardsRow::SPECIES, "???");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->id, "puddlet");
    EXPECT_FALSE(unknown->owned);
    EXPECT_TRUE(unknown->tags.empty());

    // Owned through the party, with neither variant: both water tags dark.
    Inputs g;
    auto m = std::make_shared<MonsterRecord>();
    m->id = "puddlet";
    // A monster in the party counts as owned even though caught_ids does not list it.
    g.party.push_back(m);
    const auto rows2 = g.rows();
    const AwardsRow* pud = find_row(rows2, AwardsRow::SPECIES, "Puddlet");
    ASSERT_NE(pud, nullptr);
    ASSERT_EQ(pud->tags.size(), 2u);
    EXPECT_EQ(pud->tags[0], (std::pair<std::string, std::string>{"Sh", "#404040"}));
    EXPECT_EQ(pud->tags[1], (std::pair<std::string, std::string>{"Mo", "#404040"}));
}
