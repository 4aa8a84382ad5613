/*
 * Checks reading JSON without exceptions reaching the caller. The getters answer with the caller's
 * default when a key is absent or holds the wrong kind of value, and clamp numbers too large for
 * the result type. The parser reports failure in its result, as a flag, a line number and a
 * message that starts with the name it was given, and leaves the value null.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/util/json.hpp"

using eng::Json;

namespace {

// One value and what each getter must make of it. The defaults are unlike the values in the table,
// except for the bool: its default is true, so the false row is the one that shows a value being
// read.
struct GetterCase {
    const char* json;   // the value under "k"
    int want_int;       // jint with default -7
    double want_num;    // jnum with default -7.5
    const char* want_str;  // jstr with default "d"
    bool want_bool;     // jbool with default true
};

TEST(JsonGetters, TableOfValuesAgainstEachGetter) {
    const GetterCase cases[] = {
        {"3", 3, 3.0, "d", true},
        {"3.0", 3, 3.0, "d", true},
        {"-2.9", -2, -2.9, "d", true},         // whole part cuts toward zero
        {"true", -7, -7.5, "d", true},         // a bool is not a number
        {"false", -7, -7.5, "d", false},
        {"\"12\"", -7, -7.5, "12", true},      // a numeric text is still text
        {"null", -7, -7.5, "d", true},
        {"[1]", -7, -7.5, "d", true},
        {"{}", -7, -7.5, "d", true},
        {"1e300", INT_MAX, 1e300, "d", true},  // clamped before the cast
        {"-1e300", INT_MIN, -1e300, "d", true},
        {"9223372036854775807", INT_MAX, 9223372036854775807.0, "d", true},
        {"18446744073709551615", INT_MAX, 18446744073709551615.0, "d", true},
    };
    for (const auto& c : cases) {
        Json obj = Json::parse(std::string("{\"k\":") + c.json + "}");
        SCOPED_TRACE(c.json);
        EXPECT_EQ(eng::jint(obj, "k", -7), c.want_int);
        EXPECT_DOUBLE_EQ(eng::jnum(obj, "k", -7.5), c.want_num);
        EXPECT_EQ(eng::jstr(obj, "k", "d"), c.want_str);
        EXPECT_EQ(eng::jbool(obj, "k", true), c.want_bool);
    }
}

// Converting a floating-point number that does not fit an integer type is undefined in C++, so
// 1e30 has to be limited to the int64 range first. The unsigned value 2^64 - 1 would turn negative
// if simply cast.
TEST(JsonGetters, Int64ClampsAndMissingKeysAndNonObjects) {
    Json obj = Json::parse(R"({"big": 1e30, "neg": -1e30, "u": 18446744073709551615, "n": 5})");
    EXPECT_EQ(eng::jint64(obj, "big"), INT64_MAX);
    EXPECT_EQ(eng::jint64(obj, "neg"), INT64_MIN);
    EXPECT_EQ(eng::jint64(obj, "u"), INT64_MAX);
    EXPECT_EQ(eng::jint64(obj, "missing", 9), 9);
    // Anything that is not an object has no keys.
    for (const char* text : {"[1,2]", "5", "\"x\"", "null"}) {
        Json v = Json::parse(text);
        EXPECT_EQ(eng::jint(v, "n", 4), 4) << text;
        // The wrong kind still gives an empty object or array, so callers can loop over the answer
        // without testing it.
        EXPECT_TRUE(eng::jobj(v, "n").is_object());
        EXPECT_TRUE(eng::jarr(v, "n").is_array());
    }
    EXPECT_TRUE(eng::jobj(obj, "n").empty());
    EXPECT_TRUE(eng::jarr(obj, "n").empty());
}

// Ordering comes after the defaults are filled in: the last case takes 4 and 1 from its defaults
// and still returns 1 to 4. A bad element falls back alone, so [true, 2] keeps its 2.
TEST(JsonGetters, RangeIsOrderedAndSingleNumberCountsForBoth) {
    auto r = eng::jrange(Json::parse("[5, 2]"), 0, 1);
    EXPECT_EQ(r.lo, 2);
    EXPECT_EQ(r.hi, 5);
    r = eng::jrange(Json::parse("3"), 0, 1);
    EXPECT_EQ(r.lo, 3);
    EXPECT_EQ(r.hi, 3);
    r = eng::jrange(Json::parse("[true, 2]"), 1, 9);
    EXPECT_EQ(r.lo, 1);  // the bool reads as the default
    EXPECT_EQ(r.hi, 2);
    r = eng::jrange(Json::parse("\"x\""), 4, 1);
    EXPECT_EQ(r.lo, 1);
    EXPECT_EQ(r.hi, 4);
}

TEST(JsonParse, SyntaxErrorNamesFileAndLine) {
    auto r = eng::parse_json("{\n  \"a\": 1,\n  \"b\": ,\n}\n", "combat.json");
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.line, 3);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(r.error.rfind("combat.json: line 3: ", 0), 0u) << r.error;
    auto eof = eng::parse_json("{\"a\": [1, 2", "x.json");
    EXPECT_FALSE(eof.ok);
    EXPECT_EQ(eof.line, 1);
    // The message uses the short name passed second, not the path that was tried.
    EXPECT_EQ(eng::read_json_file("/nonexistent/types.json", "types.json").error, "types.json: missing");
}

TEST(JsonParse, KeepsInsertionOrderAndDumpsWithTwoSpaces) {
    auto r = eng::parse_json(R"({"z": 1, "a": {"y": 2, "b": 3}})", "t");
    ASSERT_TRUE(r.ok);
    // A map sorted by key would put "a" first.
    EXPECT_EQ(r.value.begin().key(), "z");
    EXPECT_EQ(eng::dump_json(r.value), "{\n  \"z\": 1,\n  \"a\": {\n    \"y\": 2,\n    \"b\": 3\n  }\n}");
    // Bad UTF-8 in a value never makes a dump throw.
    Json bad = {{"s", std::string("a\xff")}};
    // The byte 0xff occurs in no valid UTF-8 text.
    EXPECT_NO_THROW(eng::dump_json(bad));
}

// Wraps inner in depth pairs of brackets: depth 2 gives [[1]].
std::string nested(int depth, char open, char close, const char* inner = "1") {
    return std::string(size_t(depth), open) + inner + std::string(size_t(depth), close);
}

// Every way the reader can fail gives the same "name: line N: why" error and no value.
TEST(JsonParse, BadInputsAreErrorsOnTheirLine) {
    struct Case {
        std::string text;
        int line;
        const char* why;  // part of the message
    };
    // 1e400 is past the largest double, about 1.8e308. The depth rows go just one level over the
    // cap: 512 arrays inside an object, or around one, already make 513. Leading newlines and
    // split texts make sure the line is counted rather than always 1.
    const Case cases[] = {
        {"{\"coins\": 1e400}", 1, "number overflow"},
        {"[\n1,\n-1e708]", 3, "number overflow"},
        {"{\"a\": \"x\xff\"}", 1, "UTF-8"},
        {"{\"a\": 1} trailing", 1, "end of input"},
        {"", 1, "unexpected end of input"},
        {"\n\n" + nested(eng::JSON_MAX_DEPTH + 1, '[', ']'), 3, "nested deeper than 512"},
        {nested(100000, '[', ']'), 1, "nested deeper than 512"},
        {"{\"a\":\n" + nested(eng::JSON_MAX_DEPTH, '[', ']', "{}") + "}", 2, "nested deeper than 512"},
        // A bracket inside a text is no nesting: the overflow is found after it.
        {"[\"[[[[\",\n" + nested(eng::JSON_MAX_DEPTH, '[', ']') + "]", 2, "nested deeper than 512"},
    };
    for (const Case& c : cases) {
        auto r = eng::parse_json(c.text, "start.json");
        // Shortened, since the deepest text here runs to 200001 characters.
        EXPECT_FALSE(r.ok) << c.text.substr(0, 40);
        EXPECT_EQ(r.line, c.line) << c.text.substr(0, 40);
        EXPECT_EQ(r.error.rfind("start.json: line " + std::to_string(c.line) + ": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        EXPECT_TRUE(r.value.is_null());
    }
}

TEST(JsonParse, NestingUpToTheCapAndTinyNumbersAreRead) {
    // Exactly at the cap is still accepted; together with the 513 levels refused above, this fixes
    // the boundary.
    auto deep = eng::parse_json(nested(eng::JSON_MAX_DEPTH, '[', ']'), "t");
    ASSERT_TRUE(deep.ok) << deep.error;
    auto tiny = eng::parse_json("[1e-400, 1.7976931348623157e308]", "t");
    ASSERT_TRUE(tiny.ok) << tiny.error;
    // A number too small for a double rounds to zero instead of being an error. The default of 5
    // shows that the zero was really read.
    EXPECT_EQ(eng::as_num(tiny.value[0], 5), 0.0);
    EXPECT_EQ(eng::as_int64(tiny.value[1]), INT64_MAX);
}

}  // namespace
