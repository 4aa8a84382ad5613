// The art service on a small fixture folder: cells, content pictures, monster and hero sheets,
// armour painting and its cache, all without a renderer; one draw proves the late upload.
#include <gtest/gtest.h>

#include <set>

#include "core/art.hpp"
#include "core/data.hpp"
#include "engine/util/files.hpp"
#include "support/offscreen.hpp"
#include "support/temp_dir.hpp"

using eng::Json;
using eng::Rgba8;

namespace {

const Rgba8 RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, YELLOW{255, 255, 0, 255},
    MAGENTA{255, 0, 255, 255}, GREY{128, 128, 128, 255}, SKIN{230, 170, 130, 255}, HAIR{40, 24, 16, 255},
    CYAN{0, 255, 255, 255};

class ArtFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Pack "p": 2 by 2 cells with a gap of 1 (33 px), one colour per cell.
        eng::Image p(33, 33);
        const Rgba8 cells[4] = {RED, GREEN, BLUE, YELLOW};
        for (int i = 0; i < 4; ++i) fill(p, (i % 2) * 17, (i / 2) * 17, 16, 16, cells[i]);
        save("assets/p.png", p);
        eng::Image q(32, 16);  // pack "q": gap 0, with an extra sheet
        fill(q, 0, 0, 16, 16, CYAN);
        fill(q, 16, 0, 16, 16, GREY);
        save("assets/q.png", q);
        save("assets/cliffs.png", eng::Image(16, 16, GREY));
        save("assets/own_player.png", eng::Image(32, 16, SKIN));
        save("assets/sprites/items/spr.png", eng::Image(16, 16, GREY));
        save("assets/sprites/crops/wheat.png", eng::Image(16, 16, SKIN));
        save("assets/sprites/monsters/anim/walker.png", eng::Image(64, 64, GREEN));
        save("assets/sprites/monsters/anim/ret.png", eng::Image(64, 64, GREEN));
        save("assets/sprites/monsters/tall/tally.png", eng::Image(128, 128, BLUE));
        save("assets/people.png", eng::Image(32, 32, GREY));
        // A small hero and its armour sheet (4 by 7 frames of 16), one of another size.
        save("assets/sprites/heroes/scout.png", eng::Image(64, 112, SKIN));
        save("assets/sprites/heroes/arm.png", eng::Image(64, 112, GREY));
        save("assets/sprites/heroes/big.png", eng::Image(64, 128, GREY));
        save("assets/sprites/heroes/stray.png", eng::Image(64, 112, RED));  // no table names it
        // A tall hero: two 64 px frames of one figure (hair, face, shirt, trousers).
        eng::Image knight(128, 64);
        for (int f = 0; f < 2; ++f) {
            fill(knight, f * 64 + 22, 20, 20, 10, HAIR);
            fill(knight, f * 64 + 24, 30, 16, 6, SKIN);
            fill(knight, f * 64 + 22, 36, 20, 6, GREY);
            fill(knight, f * 64 + 24, 42, 16, 6, Rgba8{60, 60, 140, 255});
        }
        save("assets/sprites/heroes_tall/knight.png", knight);
        save("assets/sprites/heroes_tall/thin.png", eng::Image(40, 64, HAIR));
        save("assets/sprites/heroes_hd/adventurer/idle_down.png", eng::Image(256, 64, GREY));
        save("assets/sprites/heroes_hd/adventurer/walk_side.png", eng::Image(40, 64, GREY));

        data.apply(Json::parse(R"({
          "tilesets": {
            "active": "p",
            "p": {"sheet": "assets/p.png", "gap": 1, "extra": {},
                  "player": {"tiles": {"left": [1, 1]}, "tile": [0, 1]}},
            "q": {"sheet": "assets/q.png", "gap": 0, "extra": {"cliffs": "assets/cliffs.png"},
                  "player": {"tiles": {"down": [1, 0], "up": ["main", 0, 0]}, "sheet": "assets/own_player.png"}}
          },
          "items": {
            "thing": {"kind": "material"},
            "bucket": {"kind": "tool", "tile": {"p": [0, 0]}, "tile_full": {"p": [1, 0]}},
            "spr": {"kind": "material", "sprite": "spr.png", "tile": {"q": [0, 0]}},
            "far": {"kind": "material", "tile": {"p": [2, 0]}},
            "helm": {"kind": "armor", "slot": "head", "armor_tint": "#ff0000"},
            "plate": {"kind": "armor", "slot": "body", "armor_tint": "#0000ff"},
            "bighelm": {"kind": "armor", "slot": "head", "armor_sheet": "big"},
            "badhelm": {"kind": "armor", "slot": "head", "armor_sheet": "../heroes/arm"}
          },
          "crops": {"wheat": {"tile": {"p": [[0, 0], [1, 0], [0, 1], [1, 1]]}, "sprite": "wheat.png"},
                    "oat": {"tile": {"p": [[0, 0]]}}},
          "monsters": {
            "tally": {"tall": "tally.png", "anim": "walker.png", "tile": {"p": [1, 1]}},
            "walker": {"anim": "walker.png", "tile": {"p": [0, 1]}},
            "ret": {"anim": "ret.png", "tile": {"p": [1, 1]}},
            "still": {"tile": {"p": [1, 0]}, "tint": "#000000", "tint_mix": 0.25},
            "ghost": {"anim": "missing.png"}
          },
          "monsters_tall": {"monsters": {"tally": {"feet": 40}}},
          "character": {"sheet": "assets/people.png", "gap": 0,
                        "armor_shade": {"body": 0.5},
                        "hero_armor": {"sheet": "arm", "parts": {"head": [0, 3], "body": [8, 10]}}},
          "heroes": {"list": ["knight", "scout", "thin"]},
          "heroes_tall": {"heroes": {"knight": {"bands": {"head": [20, 29], "body": [36, 41], "legs": [42, 47]},
                                                "frames": [[20, 47, 30, 35]]},
                                     "thin": {}}}
        })"));
    }

    static void fill(eng::Image& img, int x0, int y0, int w, int h, Rgba8 c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) img.set(x, y, c);
    }
    void save(const std::string& rel, const eng::Image& img) {
        const std::string path = dir.file(rel);
        eng::make_dirs(eng::dir_name(path));
        ASSERT_TRUE(img.save_png(path)) << rel;
    }
    static Rgba8 at(const Art::Picture& p, int x = 0, int y = 0) { return Art::pixels(p).get(x, y); }

    test::TempDir dir;
    Data data{{dir.file("data"), dir.file("user"), dir.path()}, false};
    Art art{data, dir.path()};
};

}  // namespace

TEST_F(ArtFixture, SheetCellsAndRefs) {
    EXPECT_EQ(art.sheet_dims("p"), (eng::Vec2i{2, 2}));
    EXPECT_EQ(art.sheet_dims("q", "main"), (eng::Vec2i{2, 1}));
    EXPECT_EQ(art.sheet_dims("q", "cliffs"), (eng::Vec2i{1, 1}));
    EXPECT_EQ(art.sheet_dims("q", "nope"), (eng::Vec2i{0, 0}));
    EXPECT_EQ(art.sheet_dims("zz"), (eng::Vec2i{0, 0}));
    EXPECT_EQ(at(art.atlas("p", 1, 1)), YELLOW);
    EXPECT_EQ(art.atlas("p", 1, 1).rect, (eng::Recti{17, 17, 16, 16}));
    // Outside the sheet, either way: none, never a region past the image.
    for (auto [c, r] : {std::pair{2, 0}, {0, 2}, {-1, 0}, {0, -1}})
        EXPECT_EQ(art.atlas("p", c, r).texture, nullptr) << c << "," << r;
    EXPECT_EQ(at(art.ref_texture("q", Json::parse(R"(["cliffs", 0, 0])"))), GREY);
    EXPECT_EQ(at(art.ref_texture("q", Json::parse(R"(["main", 1, 0])"))), GREY);
    EXPECT_EQ(at(art.ref_texture("q", Json::parse("[0.9, 0.2]"))), CYAN);
    EXPECT_EQ(art.ref_texture("q", Json::parse(R"(["other", 0, 0])")).texture, nullptr);
    EXPECT_EQ(art.ref_texture("q", Json::parse(R"(["cliffs", 1, 0])")).texture, nullptr);
    EXPECT_EQ(art.ref_texture("q", Json::parse("[1]")).texture, nullptr);
    EXPECT_EQ(at(art.people_tile(Json::parse("[1, 1]"))), GREY);
    EXPECT_EQ(art.people_tile(Json::parse(R"(["main", 1, 1])")).texture, nullptr);
    EXPECT_EQ(art.people_tile(Json::parse("[2, 0]")).texture, nullptr);
}

TEST_F(ArtFixture, ContentPicturesAndTheirCache) {
    // Neither tile nor sprite: the placeholder, made once and cached.
    const Art::Picture thing = art.texture("items", "thing");
    EXPECT_TRUE(art.is_placeholder(thing));
    EXPECT_EQ(at(thing), MAGENTA);
    const size_t cached = art.cached_pictures();
    EXPECT_TRUE(art.is_placeholder(art.texture("items", "thing")));
    EXPECT_EQ(art.cached_pictures(), cached);
    EXPECT_TRUE(art.is_placeholder(art.texture("items", "nobody")));
    EXPECT_TRUE(art.is_placeholder(art.texture("npcs", "thing")));
    EXPECT_TRUE(art.is_placeholder(art.texture("items", "far")));  // its cell lies off the sheet
    // A sprite file when the active pack has no tile.
    EXPECT_EQ(at(art.texture("items", "spr")), GREY);

    // The bucket: full while it has uses left.
    int64_t uses = 3;
    art.hooks.tool_uses = [&uses](const std::string& id) { return id == "bucket" ? uses : 0; };
    EXPECT_EQ(at(art.texture("items", "bucket")), GREEN);
    uses = 0;
    EXPECT_EQ(at(art.texture("items", "bucket")), RED);

    // Crop stages; past the list: the sprite, else the placeholder.
    EXPECT_EQ(at(art.texture("crops", "wheat", 2)), BLUE);
    EXPECT_EQ(at(art.texture("crops", "wheat", 5)), SKIN);
    EXPECT_EQ(at(art.texture("crops", "wheat")), SKIN);
    EXPECT_TRUE(art.is_placeholder(art.texture("crops", "oat", 5)));

    // The cache key holds the pack: switching packs needs no clearing.
    data.tilesets["active"] = "q";
    EXPECT_EQ(at(art.texture("items", "spr")), CYAN);
    art.clear_cache();
    EXPECT_EQ(art.cached_pictures(), 0u);
}

TEST_F(ArtFixture, MonsterSheetsAndDressing) {
    EXPECT_EQ(art.texture("monsters", "tally").rect, (eng::Recti{16, 8, 32, 48}));
    EXPECT_EQ(at(art.texture("monsters", "tally")), BLUE);
    EXPECT_EQ(at(art.texture("monsters", "walker")), GREEN);
    EXPECT_EQ(art.anim_sheet("ghost"), nullptr);  // a file that does not exist

    SheetSprite s;
    EXPECT_TRUE(art.dress_monster(s, "tally"));
    EXPECT_TRUE(s.tall);
    EXPECT_TRUE(s.anim);
    EXPECT_EQ(s.hframes, 8);
    EXPECT_EQ(s.vframes, 16);
    EXPECT_EQ(s.frame, 64);
    EXPECT_EQ(s.offset, (eng::Vec2{0, 0}));  // feet on row 40
    EXPECT_TRUE(art.dress_monster(s, "walker"));
    EXPECT_FALSE(s.tall);
    EXPECT_EQ(s.hframes, 4);
    EXPECT_FALSE(art.dress_monster(s, "still"));
    EXPECT_FALSE(s.anim);
    EXPECT_EQ(s.texture, art.texture("monsters", "still").texture);
    EXPECT_FLOAT_EQ(s.modulate.r, 0.75f);  // white a quarter of the way to black

    // Animations off: a tall monster stands still in its grid; a walker shows its tile.
    art.hooks.animated_monsters = [] { return false; };
    art.clear_cache();
    EXPECT_FALSE(art.dress_monster(s, "tally"));
    EXPECT_TRUE(s.tall);
    EXPECT_EQ(s.hframes, 8);
    EXPECT_FALSE(art.dress_monster(s, "walker"));
    EXPECT_EQ(at(art.texture("monsters", "walker")), BLUE);

    // Retiled in the editor: the retiled cell wins over both sheets.
    art.hooks.animated_monsters = nullptr;
    data.overrides = Json::parse(R"({"monsters": {"ret": {"tile": {"p": [1, 1]}},
                                                   "tally": {"tile": {"p": [1, 1]}}}})");
    art.clear_cache();
    EXPECT_EQ(at(art.texture("monsters", "ret")), YELLOW);
    EXPECT_EQ(at(art.texture("monsters", "tally")), YELLOW);
    EXPECT_EQ(art.tall_monster_sheet("tally"), nullptr);
    EXPECT_FALSE(art.dress_monster(s, "ret"));

    EXPECT_EQ(Art::anim_frame({0, 1}, -1), 12);
    EXPECT_EQ(Art::anim_frame({-1, 0}, 5), 6);
    EXPECT_EQ(Art::anim_frame({1, -1}, 0), 1);
}

TEST_F(ArtFixture, PlayerTileFallsBackAndMirrors) {
    // Only "left" in pack p: right mirrors it, up and down take the fallback tile unmirrored.
    auto right = art.player_texture({1, 0});
    EXPECT_EQ(at(right.texture), YELLOW);
    EXPECT_TRUE(right.flip_h);
    auto up = art.player_texture({0, -1});
    EXPECT_EQ(at(up.texture), BLUE);
    EXPECT_FALSE(up.flip_h);
    auto left = art.player_texture({-1, 1});
    EXPECT_EQ(at(left.texture), YELLOW);
    EXPECT_FALSE(left.flip_h);
    // Pack q: its own sheet for two-element refs, the pack's sheet for "main"; a missing
    // "right" with no "left" shows "down" mirrored.
    data.tilesets["active"] = "q";
    EXPECT_EQ(at(art.player_texture({0, 1}).texture), SKIN);
    EXPECT_EQ(at(art.player_texture({0, -1}).texture), CYAN);
    EXPECT_TRUE(art.player_texture({1, 0}).flip_h);
    EXPECT_FALSE(art.player_texture({-1, 0}).flip_h);
    data.tilesets["active"] = "gone";
    EXPECT_TRUE(art.is_placeholder(art.player_texture({0, 1}).texture));
}

TEST_F(ArtFixture, SmallHeroArmour) {
    const Json none = Json::parse(R"({"head": "", "body": "", "legs": ""})");
    const eng::TextureRef plain = art.hero_sheet("scout", none);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(art.hero_kind("scout"), "small");
    const Json helm = Json::parse(R"({"head": "helm", "body": "", "legs": ""})");
    const eng::TextureRef worn = art.hero_sheet("scout", helm);
    ASSERT_NE(worn, nullptr);
    EXPECT_NE(worn, plain);
    EXPECT_EQ(art.hero_sheet("scout", helm), worn);  // painted once
    EXPECT_EQ(art.hero_sheet("scout", none), plain);
    // Rows 0..3 of every frame come from the armour sheet, tinted red; the rest stays skin.
    const eng::Image& px = *worn->pixels();
    for (int fy = 0; fy < 7; ++fy)
        for (int fx = 0; fx < 4; ++fx) {
            const Rgba8 metal = px.get(fx * 16 + 5, fy * 16 + 2);
            EXPECT_GT(metal.r, 0);
            EXPECT_EQ(metal.g, 0);
            EXPECT_EQ(px.get(fx * 16 + 5, fy * 16 + 4), SKIN);
        }
    // An armour sheet of another size, or named with a path, is skipped.
    auto same = [](const eng::Image& a, const eng::Image& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.data(), a.data() + size_t(a.width()) * a.height() * 4, b.data());
    };
    EXPECT_TRUE(same(*art.hero_sheet("scout", Json::parse(R"({"head": "bighelm"})"))->pixels(), *plain->pixels()));
    EXPECT_TRUE(same(*art.hero_sheet("scout", Json::parse(R"({"head": "badhelm"})"))->pixels(), *plain->pixels()));
    // Names the tables do not know give no sheet, whatever files exist.
    EXPECT_EQ(art.hero_sheet("stray", none), nullptr);
    EXPECT_EQ(art.hero_sheet("../heroes/scout", none), nullptr);
    EXPECT_EQ(art.hero_sheet("", none), nullptr);
    // Clearing the cache paints anew.
    art.clear_cache();
    EXPECT_NE(art.hero_sheet("scout", helm), worn);
}

TEST_F(ArtFixture, TallHeroArmourAndSetup) {
    const Json worn = Json::parse(R"({"head": "helm", "body": "plate", "legs": ""})");
    const eng::TextureRef sheet = art.hero_sheet("knight", worn);
    ASSERT_NE(sheet, nullptr);
    const eng::Image& px = *sheet->pixels();
    for (int f = 0; f < 2; ++f) {
        const int x = f * 64;
        const Rgba8 dome = px.get(x + 31, 24), plate = px.get(x + 31, 38), face = px.get(x + 31, 32);
        EXPECT_GT(dome.r, dome.b) << f;    // red helmet
        EXPECT_GT(plate.b, plate.r) << f;  // blue plate at half shade
        EXPECT_LE(plate.b, 128) << f;
        EXPECT_EQ(face, SKIN) << f;
        EXPECT_EQ(px.get(x + 31, 44), (Rgba8{60, 60, 140, 255})) << f;  // no greaves worn
    }
    EXPECT_EQ(art.hero_sheet("knight", worn), sheet);

    SheetSprite s;
    ASSERT_TRUE(art.hero_setup(s, "knight", worn));
    EXPECT_EQ(s.texture, sheet);
    EXPECT_EQ(s.hframes, 8);
    EXPECT_EQ(s.vframes, 16);
    EXPECT_EQ(s.frame, 64);
    EXPECT_EQ(s.offset, (eng::Vec2{0, -8}));
    ASSERT_TRUE(art.hero_setup(s, "scout", worn));
    EXPECT_EQ(s.hframes, 4);
    EXPECT_EQ(s.vframes, 7);
    EXPECT_EQ(s.frame, 0);
    EXPECT_FALSE(art.hero_setup(s, "stray", worn));
    EXPECT_EQ(art.hero_preview("knight", worn).rect, (eng::Recti{16, 8, 32, 48}));
    EXPECT_EQ(art.hero_preview("scout", worn).rect, (eng::Recti{0, 0, 16, 16}));
    // A sheet narrower than one frame: nothing to paint, no crash.
    ASSERT_NE(art.hero_sheet("thin", worn), nullptr);
}

TEST(ArtPackPath, TheLongestFolderNamesTheTwinWhenItExists) {
    const Json pack = Json::parse(R"({"pictures": {"a/": "a/p/", "a/big/": "p_big/", "b/": 3, "": "x/"}})");
    const std::set<std::string> files = {"a/p/tree.png", "p_big/oak.png", "a/p/big/oak.png", "x/c/d.png"};
    auto exists = [&](const std::string& f) { return files.count(f) > 0; };
    const struct {
        const char* rel;
        const char* want;
    } cases[] = {
        {"a/tree.png", "a/p/tree.png"},
        {"a/rock.png", "a/rock.png"},        // no twin: the shared picture
        {"a/big/oak.png", "p_big/oak.png"},  // the longer folder wins over "a/"
        {"a/big/elm.png", "a/big/elm.png"},  // and its missing twin is not looked for under "a/"
        {"b/tree.png", "b/tree.png"},        // a folder that is no text
        {"c/d.png", "c/d.png"},              // an empty folder never matches
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Art::pack_path(pack, c.rel, exists), c.want) << c.rel;
    EXPECT_EQ(Art::pack_path(Json(), "a/tree.png", exists), "a/tree.png");
}

TEST_F(ArtFixture, PicturesPeopleAndHeroSheetsFollowTheActivePack) {
    save("assets/props/tree.png", eng::Image(16, 16, GREY));
    save("assets/props/p/tree.png", eng::Image(16, 16, GREEN));
    save("assets/props/rock.png", eng::Image(16, 16, GREY));
    save("assets/p/people.png", eng::Image(32, 32, CYAN));
    eng::Image own_knight = *art.hero_sheet("knight", Json::object())->pixels();
    fill(own_knight, 24, 30, 16, 6, CYAN);
    fill(own_knight, 64 + 24, 30, 16, 6, CYAN);
    save("assets/sprites/heroes_tall/p/knight.png", own_knight);
    art.clear_cache();
    data.tilesets["p"]["pictures"] = Json::parse(
        R"({"assets/props/": "assets/props/p/", "assets/": "assets/p/",
            "assets/sprites/heroes_tall/": "assets/sprites/heroes_tall/p/"})");
    const Json worn = Json::parse(R"({"head": "helm", "body": "", "legs": ""})");

    EXPECT_EQ(art.pack_picture("assets/props/tree.png")->pixels()->get(0, 0), GREEN);
    EXPECT_EQ(art.pack_picture("assets/props/rock.png")->pixels()->get(0, 0), GREY);
    EXPECT_EQ(art.picture("assets/props/tree.png")->pixels()->get(0, 0), GREY) << "a plain picture stays shared";
    EXPECT_EQ(at(art.people_tile(Json::parse("[1, 1]"))), CYAN);
    const eng::TextureRef own = art.hero_sheet("knight", worn);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->pixels()->get(31, 32), CYAN);

    // Pack q has no pictures of its own: everything shared, the painted sheet kept apart.
    data.tilesets["active"] = "q";
    EXPECT_EQ(art.pack_picture("assets/props/tree.png")->pixels()->get(0, 0), GREY);
    EXPECT_EQ(at(art.people_tile(Json::parse("[1, 1]"))), GREY);
    const eng::TextureRef shared = art.hero_sheet("knight", worn);
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared, own);
    EXPECT_EQ(shared->pixels()->get(31, 32), SKIN);
}

TEST_F(ArtFixture, HdSwitchAndStrips) {
    EXPECT_FALSE(art.hd_on());
    art.hooks.hd_sprites = [] { return true; };
    EXPECT_TRUE(art.hd_on());
    EXPECT_TRUE(Art(data, dir.path(), true).hd_on());
    const auto& hd = art.hero_hd_frames();
    ASSERT_EQ(hd.size(), 1u);  // the 40 px strip holds no frame
    const Art::HdAnimation& idle = hd.at("idle_down");
    EXPECT_EQ(idle.hframes, 4);
    EXPECT_EQ(idle.anim.frames, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_DOUBLE_EQ(idle.anim.fps, 6);
    art.clear_cache();
    EXPECT_EQ(art.hero_hd_frames().size(), 1u);
}

TEST_F(ArtFixture, PicturesUploadOnFirstDraw) {
    test::Offscreen off(16, 16);
    ASSERT_TRUE(off.ok());
    const Art::Picture cell = art.atlas("p", 1, 0);
    EXPECT_EQ(cell.texture->sdl(), nullptr);  // made without a renderer
    off.canvas.clear(eng::Color::black());
    off.canvas.draw_region(cell, {0, 0});
    EXPECT_NE(cell.texture->sdl(), nullptr);
    EXPECT_EQ(off.at(8, 8), GREEN);
}
