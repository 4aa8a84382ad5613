// Every shipped picture through the art service, in every pack, gathered into one contact sheet
// (<build>/art/contact.png) for review. Any shipped id that shows the placeholder fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/art.hpp"
#include "core/data.hpp"
#include "core/hero_sheet.hpp"
#include "core/tile_ref.hpp"
#include "engine/util/files.hpp"
#include "support/temp_dir.hpp"

using eng::Json;
using eng::Rgba8;

namespace {

const std::string ROOT = QUARROW_SOURCE_DIR;
const Json BARE = Json::parse(R"({"head": "", "body": "", "legs": ""})");
const Json IRON = Json::parse(R"({"head": "iron_helm", "body": "iron_plate", "legs": "iron_legs"})");

// Pictures laid out in rows, each doubled on a grey backdrop.
class Contact {
public:
    // Wraps before a picture that would cross the right edge. A 64 pixel picture takes 128 plus a
    // gap of 4, so nine fit in a row: the ninth starts at 1060 and ends at 1188, while a tenth
    // would start at 1192.
    void add(const eng::Image& img) {
        if (_x + img.width() * 2 > WIDTH) next_row();
        _items.push_back({img, _x, _y});
        _x += img.width() * 2 + 4;
        _row_h = std::max(_row_h, img.height() * 2);
    }
    void next_row() {
        // The cursor at the left margin means the row is empty, so repeated calls add no blank
        // bands. The 4 must match the starting value of _x.
        if (_x == 4) return;
        _y += _row_h + 6;
        _x = 4;
        _row_h = 0;
    }
    eng::Image render() {
        // Closes the open row first; otherwise _y would not include its height and the image would
        // be too short.
        next_row();
        eng::Image out(WIDTH, _y + 4, Rgba8{58, 60, 70, 255});
        for (const auto& it : _items)
            for (int y = 0; y < it.img.height() * 2; ++y)
                for (int x = 0; x < it.img.width() * 2; ++x) {
                    // Halving the target position makes each source pixel a 2 x 2 block.
                    const Rgba8 c = it.img.get(x / 2, y / 2);
                    // Fully transparent pixels become a lighter grey than the sheet, which shows
                    // the extent of each picture.
                    out.set(it.x + x, it.y + y, c.a ? c : Rgba8{150, 150, 160, 255});
                }
        return out;
    }

private:
    static constexpr int WIDTH = 1200;
    struct Item { eng::Image img; int x, y; };
    std::vector<Item> _items;
    int _x = 4, _y = 4, _row_h = 0;
};

class ShippedArt : public ::testing::Test {
protected:
    // Startup fills the tables the lookups read, so it must come first. A failed ASSERT here keeps
    // the test body from running.
    void SetUp() override {
        data.startup();
        ASSERT_TRUE(data.errors.empty());
    }
    // The declaration order is needed: data takes the folder's path and art takes data.
    // Destruction runs the other way, so the folder outlives both.
    test::TempDir user;
    Data data{{ROOT + "/data", user.path(), ROOT}, false};
    Art art{data, ROOT};
};

bool changed(const eng::Image& a, const eng::Image& b, int x, int y) { return !(a.get(x, y) == b.get(x, y)); }

}  // namespace

TEST_F(ShippedArt, EveryShippedIdHasItsPictureInEveryPack) {
    Contact sheet;
    int64_t bucket_uses = 0;
    // Captured by reference, so assigning bucket_uses later changes what the next lookup sees.
    art.hooks.tool_uses = [&bucket_uses](const std::string& id) { return id == "bucket" ? bucket_uses : 0; };
    for (const char* pack : {"vantle", "ruvo", "tiny"}) {
        SCOPED_TRACE(pack);
        // Switches the pack for the lookups below on the same Art object, so pictures from the
        // previous pack must not linger.
        data.tilesets["active"] = pack;
        for (auto it = data.items.begin(); it != data.items.end(); ++it) {
            const Art::Picture p = art.texture("items", it.key());
            EXPECT_FALSE(art.is_placeholder(p)) << "item " << it.key();
            sheet.add(Art::pixels(p));
        }
        sheet.next_row();
        for (auto it = data.monsters.begin(); it != data.monsters.end(); ++it) {
            const Art::Picture p = art.texture("monsters", it.key());
            EXPECT_FALSE(art.is_placeholder(p)) << "monster " << it.key();
            sheet.add(Art::pixels(p));
        }
        for (auto it = data.legend.begin(); it != data.legend.end(); ++it) {
            const Art::Picture p = art.ref_texture(pack, eng::jobj(it.value(), "tile")[pack]);
            EXPECT_NE(p.texture, nullptr) << "legend " << it.key();
            // EXPECT carries on after a failure, so a missing texture has to be skipped before its
            // pixels are read.
            if (p.texture) sheet.add(Art::pixels(p));
        }
        sheet.next_row();
        for (eng::Vec2i f : {eng::Vec2i{0, 1}, {0, -1}, {-1, 0}, {1, 0}}) {
            const Art::PlayerTile t = art.player_texture(f);
            EXPECT_FALSE(art.is_placeholder(t.texture)) << "player " << f.x << "," << f.y;
            sheet.add(Art::pixels(t.texture));
        }
        // The bucket empty, then full: two different cells.
        bucket_uses = 0;
        // Copied as an image before the count changes, so the later lookup can be compared with
        // it.
        const eng::Image empty = Art::pixels(art.texture("items", "bucket"));
        bucket_uses = 5;
        const eng::Image full = Art::pixels(art.texture("items", "bucket"));
        sheet.add(empty);
        sheet.add(full);
        // Compares the raw bytes of one 16 x 16 cell, four bytes per pixel.
        EXPECT_FALSE(std::equal(empty.data(), empty.data() + 16 * 16 * 4, full.data()));
        sheet.next_row();
    }
    // Outside the pack loop, so each hero and outfit appears once on the sheet.
    for (const char* hero : {"adventurer", "scout"})
        for (const Json* armor : {&BARE, &IRON}) {
            const Art::Picture p = art.hero_preview(hero, *armor);
            ASSERT_NE(p.texture, nullptr) << hero;
            sheet.add(Art::pixels(p));
        }
    sheet.next_row();
    // The tall monsters as the world and the title draw them: the standing frame per facing.
    for (auto it = data.monsters.begin(); it != data.monsters.end(); ++it) {
        const eng::TextureRef t = art.tall_monster_sheet(it.key());
        if (!t) continue;
        // The first column of the first four rows, one row per facing.
        for (int row = 0; row < 4; ++row) sheet.add(Art::pixels({t, {0, row * 64, 64, 64}}));
    }
    const std::string out = std::string(QUARROW_BUILD_DIR) + "/art/contact.png";
    // The folder may not exist in a fresh build, and saving needs it.
    eng::make_dirs(eng::dir_name(out));
    EXPECT_TRUE(sheet.render().save_png(out));
}

TEST_F(ShippedArt, TheTallHeroInIron) {
    // Compares the same sheet with and without iron, pixel by pixel. The references below point
    // into the two textures, so both handles have to stay alive through the loop.
    const eng::TextureRef bare_t = art.hero_sheet("adventurer", BARE), iron_t = art.hero_sheet("adventurer", IRON);
    ASSERT_TRUE(bare_t && iron_t);
    const eng::Image &bare = *bare_t->pixels(), &iron = *iron_t->pixels();
    const Json& entry = data.heroes_tall["heroes"]["adventurer"];
    const Json& frames = entry["frames"];
    int checked = 0;
    for (int f = 0; f < 8 * 16; ++f) {
        // A frame with fewer than four numbers has no chin entry and is passed over.
        if (frames[size_t(f)].size() < 4) continue;
        // The bands are worked out again for each frame, using frame 0 as the reference, because
        // the head doesn't sit at the same height in all of them.
        const Json bands = HeroSheet::frame_bands(entry["bands"], frames[0], frames[size_t(f)]);
        // Eight frames to a row: frame 19 is column 3, row 2, so its corner is at 192, 128.
        const int fx = (f % 8) * 64, fy = (f / 8) * 64;
        const int h0 = bands["head"][0], h1 = bands["head"][1], chin = frames[size_t(f)][3];
        std::set<uint32_t> dome_tones;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const Rgba8 b = bare.get(fx + x, fy + y), i = iron.get(fx + x, fy + y);
                if (y >= h0 && y <= h1) {
                    // The dome: every opaque pixel is metal or its rim, none of the hair is left.
                    if (i.a) dome_tones.insert(uint32_t(i.r) << 16 | uint32_t(i.g) << 8 | i.b);
                    if (b.a) {
                        ASSERT_FALSE(b == i) << "frame " << f << " " << x << "," << y;
                    }
                    // Rows of the head band are finished here, so the skin and plating rules below
                    // don't apply to them.
                    continue;
                }
                // Face and hands keep their skin.
                if (HeroSheet::is_skin(eng::to_rgba(b))) {
                    ASSERT_EQ(b, i) << "frame " << f << " " << x << "," << y;
                }
                // Shirt and trousers below the chin are plated.
                if (y > chin + 1 && y <= 47 && b.a && !HeroSheet::is_skin(eng::to_rgba(b)) &&
                    (int(b.r) + b.g + b.b) / 3 >= 0.12 * 255 + 1) {
                    // Only rows from two below the chin down to 47 count. Dark pixels are exempt,
                    // since an outline may stay the same: an average brightness of 31 is passed
                    // over and 32 is tested, the limit being 31.6.
                    ASSERT_NE(b, i) << "frame " << f << " " << x << "," << y;
                }
            }
        EXPECT_GE(dome_tones.size(), 3u) << "a shaded dome, frame " << f;
        ++checked;
    }
    // Without this, a record full of short entries would skip its frames and pass.
    EXPECT_GT(checked, 90);
}

TEST_F(ShippedArt, TheSmallHeroInIron) {
    const eng::TextureRef bare_t = art.hero_sheet("scout", BARE), iron_t = art.hero_sheet("scout", IRON);
    ASSERT_TRUE(bare_t && iron_t);
    const eng::Image &bare = *bare_t->pixels(), &iron = *iron_t->pixels();
    const eng::Rgba tint = eng::parse_html_color(data.items["iron_helm"]["armor_tint"].get<std::string>()).value();
    int tinted = 0;
    // Each part gives its first and last row within a 16 pixel cell, both included, and is applied
    // to the 4 x 7 cells of the sheet.
    for (auto it = data.character["hero_armor"]["parts"].begin(); it != data.character["hero_armor"]["parts"].end(); ++it)
        for (int fy = 0; fy < 7; ++fy)
            for (int fx = 0; fx < 4; ++fx)
                for (int y = it.value()[0].get<int>(); y <= it.value()[1].get<int>(); ++y)
                    for (int x = 0; x < 16; ++x) {
                        const Rgba8 i = iron.get(fx * 16 + x, fy * 16 + y);
                        // Counts opaque pixels that differ from the bare sheet and have more blue
                        // than red, so a change of another colour doesn't pass as iron.
                        if (i.a && i.b > i.r && changed(bare, iron, fx * 16 + x, fy * 16 + y)) ++tinted;
                    }
    EXPECT_GT(tinted, 300);
    EXPECT_GT(tint.b, tint.r);  // the test above reads the tint's blue cast
    // Rows outside the bands stay as drawn.
    for (int x = 0; x < 64; ++x) EXPECT_EQ(bare.get(x, 7), iron.get(x, 7));
}

TEST_F(ShippedArt, GeneratorRecordsMatchTheTables) {
    // The tables copy the generators' records; a regenerated sheet must not leave them behind.
    const Json people = eng::read_json_file(ROOT + "/assets/sprites/people/people.json", "people.json").value;
    // Only these keys are compared, while the two tall tables further down must match their
    // records completely.
    for (const char* key : {"sheet", "gap", "tile", "layers", "armor_tiles", "armor_layers", "hero_armor"})
        EXPECT_EQ(data.character[key], people[key]) << key;
    const Json tall = eng::read_json_file(ROOT + "/assets/sprites/heroes_tall/heroes_tall.json", "heroes_tall.json").value;
    EXPECT_EQ(data.heroes_tall, tall);
    const Json mon_tall = eng::read_json_file(ROOT + "/assets/sprites/monsters/tall/monsters_tall.json", "monsters_tall.json").value;
    EXPECT_EQ(data.monsters_tall, mon_tall);
    for (auto it = data.monsters.begin(); it != data.monsters.end(); ++it)
        EXPECT_NE(art.anim_sheet(it.key()), nullptr) << it.key();
    EXPECT_EQ(art.hero_kind("adventurer"), "tall");
    EXPECT_EQ(art.hero_kind("scout"), "small");
}

// Every frame the world, the title and the one-shots pick from a tall monster sheet shows the
// monster, standing on the feet row its record names.
TEST_F(ShippedArt, TallMonsterSheetsHoldEveryFrameTheirRecordsName) {
    // Returns the first and last row with a visible pixel, counted from the frame's own top. Both
    // are -1 for an empty frame.
    auto opaque_rows = [](const eng::Image& img, int fx, int fy) {
        int top = -1, low = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (img.get(fx + x, fy + y).a) {
                    if (top < 0) top = y;
                    low = y;
                }
        return std::pair{top, low};
    };
    int tall = 0;
    for (auto it = data.monsters.begin(); it != data.monsters.end(); ++it) {
        const eng::TextureRef t = art.tall_monster_sheet(it.key());
        if (!t) continue;
        SCOPED_TRACE(it.key());
        ++tall;
        const eng::Image& img = *t->pixels();
        ASSERT_EQ(img.width(), HeroSheet::TALL_COLS * HeroSheet::TALL_FRAME);
        ASSERT_EQ(img.height() % HeroSheet::TALL_FRAME, 0);
        const int rows = HeroSheet::sheet_rows(img.height());
        // The row count must cover the whole image, or the bound on frame numbers below would be
        // wrong.
        ASSERT_EQ(rows * HeroSheet::TALL_FRAME, img.height());
        const Json& entry = eng::jobj(eng::jobj(data.monsters_tall, "monsters"), it.key());
        ASSERT_FALSE(entry.empty()) << "no record in monsters_tall.json";
        const int feet = HeroSheet::mon_feet(it.key(), data.monsters_tall);
        const int idle = eng::jint(entry, "idle", 0);
        // Collects frame numbers through the same functions that choose them for drawing, so the
        // check follows their arithmetic and not a copy of it.
        std::vector<int> frames;
        for (eng::Vec2i f : {eng::Vec2i{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
            for (int step = 0; step < 8; ++step) {
                frames.push_back(HeroSheet::frame("tall", f, "walk", step));
                frames.push_back(HeroSheet::frame("tall", f, "attack", step));
                frames.push_back(HeroSheet::frame("tall", f, "idle", step, idle));
            }
            for (const char* name : {"hit", "death"}) {
                const Json a = HeroSheet::anim_of(entry, name);
                // Hit and death are optional for an ordinary tall monster; the end of this test
                // demands them for bosses.
                if (a.empty()) continue;
                for (int step = 0; step < eng::jint(a, "n"); ++step)
                    frames.push_back(HeroSheet::extra_frame(eng::jint(a, "row"), f, step, eng::jint(a, "n")));
            }
        }
        for (const int f : frames) {
            // Checked before the pixels are read, since a larger number would point below the
            // sheet.
            ASSERT_LT(f, rows * HeroSheet::TALL_COLS);
            const auto [top, low] = opaque_rows(img, (f % 8) * 64, (f / 8) * 64);
            EXPECT_GE(top, 0) << "frame " << f << " is empty";
        }
        const auto [top, low] = opaque_rows(img, 0, 0);
        EXPECT_EQ(low, feet) << "the standing frame's lowest row";
        // The default of -1 makes a missing entry fail, as a visible frame starts at row 0 or
        // lower down.
        EXPECT_EQ(top, eng::jint(entry, "top", -1)) << "the head line the bar and tag rise to";
    }
    // Monsters without a tall sheet are skipped above, so this makes sure the loop tested
    // something.
    EXPECT_GE(tall, 2);
    // A boss plays its hit and death, so its species carries both.
    const Json champions = eng::read_json_file(ROOT + "/data/champions.json", "champions.json").value;
    // An empty boss list would let the loop below pass without a check.
    ASSERT_FALSE(eng::jobj(champions, "bosses").empty());
    for (const auto& [zone, boss] : eng::jobj(champions, "bosses").items()) {
        const Json& entry = eng::jobj(eng::jobj(data.monsters_tall, "monsters"), eng::jstr(boss, "monster"));
        EXPECT_FALSE(HeroSheet::anim_of(entry, "hit").empty()) << zone;
        EXPECT_FALSE(HeroSheet::anim_of(entry, "death").empty()) << zone;
    }
}
