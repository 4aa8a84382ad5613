#include <gtest/gtest.h>

#include <set>

#include "engine/util/rng.hpp"
#include "engine/util/utf8.hpp"

namespace {

TEST(Utf8, LengthsAndLettersCountCodePointsAndMalformedBytes) {
    struct Case {
        std::string text;
        size_t letters;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"h\xc3\xa9llo", 5},            // é
        {"\xe2\x80\xa6", 1},            // …
        {"\xf0\x9f\x90\x89x", 2},       // a four-byte letter
        {"a\xffz", 3},                  // a malformed byte is a letter of its own
        {"\xc3", 1},                    // a cut sequence too
        {"\xe2\x80", 2},
        {"\xc0\xaf", 2},                // overlong form: two malformed bytes
        {"\xed\xa0\x80", 3},            // a surrogate is not a letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::utf8::length(c.text), c.letters);
        auto ls = eng::utf8::letters(c.text);
        EXPECT_EQ(ls.size(), c.letters);
        std::string joined;
        for (auto& l : ls) joined += l;
        EXPECT_EQ(joined, c.text);  // no byte lost
    }
}

TEST(Utf8, TruncateAndSubstrNeverCutInsideALetter) {
    const std::string s = "a\xc3\xa9\xe2\x80\xa6z";  // a é … z
    EXPECT_EQ(eng::utf8::truncate(s, 0), "");
    EXPECT_EQ(eng::utf8::truncate(s, 2), "a\xc3\xa9");
    EXPECT_EQ(eng::utf8::truncate(s, 3), "a\xc3\xa9\xe2\x80\xa6");
    EXPECT_EQ(eng::utf8::truncate(s, 99), s);
    EXPECT_EQ(eng::utf8::substr(s, 1, 2), "\xc3\xa9\xe2\x80\xa6");
    EXPECT_EQ(eng::utf8::substr(s, 3), "z");
    EXPECT_EQ(eng::utf8::substr(s, 9), "");
    EXPECT_EQ(eng::utf8::truncate("\xff\xfe", 1), "\xff");
    EXPECT_EQ(eng::utf8::encode(0x2026), "\xe2\x80\xa6");
    EXPECT_EQ(eng::utf8::decode_at(s, 3), 0x2026u);
    EXPECT_TRUE(eng::utf8::is_valid(s));
    EXPECT_FALSE(eng::utf8::is_valid("a\xff"));
}

TEST(Rng, FixedSeedGivesTheSameSequence) {
    eng::Rng a(42), b(42), c(43);
    std::vector<uint64_t> sa, sb, sc;
    for (int i = 0; i < 8; ++i) {
        sa.push_back(a.next_u64());
        sb.push_back(b.next_u64());
        sc.push_back(c.next_u64());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Pinned values: the draws must not change with the compiler or standard library.
    eng::Rng p(1);
    EXPECT_EQ(p.next_u64(), 0xb3f2af6d0fc710c5ull);
    eng::Rng t1, t2;
    t1.seed_text("board:day 3");
    t2.seed_text("board:day 3");
    EXPECT_EQ(t1.range(0, 1000000), t2.range(0, 1000000));
}

TEST(Rng, RangesAreInclusiveAndBackwardsRangesOrdered) {
    eng::Rng r(7);
    std::set<int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        int64_t v = r.range(3, -2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);  // both ends reached
    EXPECT_EQ(r.range(5, 5), 5);
    int64_t full = r.range(INT64_MIN, INT64_MAX);
    (void)full;  // the whole range must not hang or overflow
    EXPECT_EQ(r.index(0), 0);
    for (int i = 0; i < 1000; ++i) {
        double f = r.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        double g = r.randf_range(2.0, -1.0);
        ASSERT_GE(g, -1.0);
        ASSERT_LE(g, 2.0);
    }
}

}  // namespace
