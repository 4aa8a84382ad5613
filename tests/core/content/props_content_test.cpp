// The shipped prop table and the decor pictures of the legend: every picture exists and has a
// usable rect, so no shipped object falls back to its plain tile.
#include <gtest/gtest.h>

#include <string>

#include "engine/util/files.hpp"
#include "engine/util/json.hpp"

namespace {

// Walks the prop table and the map legend and checks that the pictures they name exist and that
// their rects can be used. Both tests go through good_rect for the shape of a rect and exists for
// the file. A loop over optional entries passes when there is nothing in it, so the tests also
// name letters that must be present and count what they found.
const std::string kRoot = QUARROW_SOURCE_DIR;

eng::Json load(const std::string& rel) {
    auto r = eng::read_json_file(eng::join_path(kRoot, rel), rel);
    EXPECT_TRUE(r.ok) << r.error;
    return r.value;
}

// A rect is [x, y, width, height]. The shape is tested before the elements are read, so null or a
// short list gives false. [0, 16, 16, 32] passes and [0, 0, 0, 16] fails for its width; x and y
// are not compared with the picture's size.
bool good_rect(const eng::Json& r) {
    if (!r.is_array() || r.size() != 4) return false;
    for (const eng::Json& n : r)
        if (!eng::is_number(n)) return false;
    return eng::as_int(r[2]) > 0 && eng::as_int(r[3]) > 0;
}

bool exists(const eng::Json& pic) { return eng::file_exists(eng::join_path(kRoot, eng::jstr(pic, "file"))); }

TEST(PropsContent, EveryGlyphIsALegendLetterWithPicturesThatExist) {
    const eng::Json props = load("data/props.json");
    const eng::Json legend = load("data/maps/legend.json");
    const eng::Json& glyphs = eng::jobj(props, "glyphs");
    for (const char* letter : {"T", "O", "C", "w", "f", "u", "A", "I", "L"}) EXPECT_TRUE(glyphs.contains(letter)) << letter;
    for (auto it = glyphs.begin(); it != glyphs.end(); ++it) {
        SCOPED_TRACE(it.key());
        EXPECT_TRUE(legend.contains(it.key())) << "not a map letter";
        const eng::Json& g = it.value();
        EXPECT_TRUE(good_rect(g["rect"]) && exists(g));
        for (const eng::Json& v : eng::jarr(g, "variants")) {
            // A variant may hold just the keys in which it differs. Laying it over a copy of the
            // glyph gives the full entry: a variant with only "file" keeps the glyph's rect.
            eng::Json merged = g;
            for (auto k = v.begin(); k != v.end(); ++k) merged[k.key()] = k.value();
            EXPECT_TRUE(good_rect(merged["rect"]) && exists(merged));
        }
        if (g.contains("overlay")) {
            EXPECT_TRUE(good_rect(g["overlay"]["rect"]) && exists(g["overlay"]));
        }
        if (g.contains("shadow")) {
            // A glyph names its shadow, and the rect and file are in the shared "shadows" table.
            const eng::Json& s = eng::jobj(eng::jobj(props, "shadows"), eng::jstr(g, "shadow"));
            // Without a rect, good_rect gets an empty value and rejects it, so a wrong shadow name
            // fails the test.
            EXPECT_TRUE(good_rect(eng::jget(s, "rect") ? s["rect"] : eng::Json()) && exists(s));
        }
    }
    EXPECT_EQ(eng::jarr(glyphs["T"], "variants").size(), 2u);
    EXPECT_TRUE(eng::jhas(glyphs["w"]["overlay"], "anim"));
    EXPECT_TRUE(eng::jhas(glyphs["f"], "anim") && eng::jhas(glyphs["f"], "light_y") && eng::jhas(glyphs["L"], "light_y"));
}

TEST(PropsContent, DecorLettersHaveVariantsWithTwinsAndBigPictures) {
    const eng::Json legend = load("data/maps/legend.json");
    int variants = 0, bigs = 0;
    for (auto it = legend.begin(); it != legend.end(); ++it) {
        if (!it.value().is_object()) continue;
        SCOPED_TRACE(it.key());
        for (const char* pack : {"vantle", "ruvo", "tiny"}) {
            const eng::Json& list = eng::jarr(eng::jobj(it.value(), "variants"), pack);
            for (const eng::Json& v : list) {
                const std::string p = v.get<std::string>();
                EXPECT_TRUE(eng::file_exists(eng::join_path(kRoot, p))) << p;
                // Cuts off the four characters of ".png" to build the twin's name: "a.png" becomes
                // "a_32.png".
                const std::string twin = p.substr(0, p.size() - 4) + "_32.png";
                EXPECT_TRUE(eng::file_exists(eng::join_path(kRoot, twin))) << twin;
                ++variants;
            }
            const eng::Json& big = eng::jobj(eng::jobj(it.value(), "big"), pack);
            // A big picture is optional for a letter, so its absence is no failure here; the total
            // at the end catches a lost one.
            if (!big.empty()) {
                EXPECT_TRUE(good_rect(big["rect"]) && exists(big));
                ++bigs;
            }
        }
    }
    // Three looks in three packs make 9. Without this count, a legend that lost its variants would
    // pass.
    EXPECT_EQ(variants, 9) << "three flower looks per pack";
    EXPECT_EQ(bigs, 3) << "the tent in every pack";
}

}  // namespace
