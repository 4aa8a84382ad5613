// The shipped pictures, sounds and music against the sheet manifest and the generators' list:
// every listed file exists and has the size its kind needs.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/util/files.hpp"
#include "engine/util/json.hpp"

namespace {

// Reads asset files as raw bytes or through SDL_image and compares them with two JSON lists and
// with tables written into the tests. The PNG, WAV and Ogg helpers look at headers only, which is
// enough for sizes and formats; the test for drawn cells decodes a whole sheet into an alpha
// plane. Paths in the lists are relative to the source root, and path_of turns them into full ones
// just before a file is opened. The tests share constants but no changing state, and load their
// JSON anew, so they can run in any order.
const std::string kRoot = QUARROW_SOURCE_DIR;

std::string path_of(const std::string& rel) { return eng::join_path(kRoot, rel); }

// Result of png_size. When ok is false, w and h are still 0, so a caller tests ok before it trusts
// the size.
struct Png {
    bool ok = false;
    int w = 0;
    int h = 0;
};

// PNG stores numbers with the high byte first: 00 00 01 0F gives 256 + 15 = 271. The cast to
// uint8_t comes first because char may be signed, and a byte of 0x80 or more would then fill the
// upper bits with ones. The caller must make sure that at + 3 lies inside the string.
uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// WAV fields have the low byte first, the reverse of be32: 10 02 00 00 gives 0x0210 = 528. The
// same range rule for the caller holds here.
uint32_t le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | (uint32_t(uint8_t(s[at + 1])) << 8) |
           (uint32_t(uint8_t(s[at + 2])) << 16) | (uint32_t(uint8_t(s[at + 3])) << 24);
}

uint16_t le16(const std::string& s, size_t at) {
    return uint16_t(uint8_t(s[at]) | (uint8_t(s[at + 1]) << 8));
}

// Width and height from the IHDR chunk, which a PNG must start with.
Png png_size(const std::string& rel) {
    std::string s;
    Png p;
    // 24 bytes cover the signature (8), the chunk length (4), the chunk type (4), the width (4)
    // and the height (4), so the last read below, be32 at 20, ends at byte 23.
    if (!eng::read_file(path_of(rel), s) || s.size() < 24) return p;
    // The chunk type sits at 12 because the chunk's own length takes bytes 8 to 11.
    if (s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || s.compare(12, 4, "IHDR") != 0) return p;
    p.ok = true;
    p.w = int(be32(s, 16));
    p.h = int(be32(s, 20));
    return p;
}

// Accepts just the plain 44-byte header layout, with all fields at fixed offsets. On failure the
// reason goes into why; on success why is left as it was.
bool is_pcm_wav(const std::string& rel, std::string& why) {
    std::string s;
    // The comma operator sets why first and then returns false; the other failure returns work the
    // same way.
    if (!eng::read_file(path_of(rel), s)) return why = "missing", false;
    // 44 bytes are the RIFF header (12), the fmt chunk (24) and the data chunk's header (8).
    // Testing the size first keeps the later reads at fixed offsets in range.
    if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 8, "WAVEfmt ") != 0)
        return why = "not a WAV", false;
    // Offset 20 holds the format (1 is PCM), 22 the channel count and 34 the bits per sample.
    if (le16(s, 20) != 1 || le16(s, 22) != 1 || le16(s, 34) != 16) return why = "not 16-bit mono PCM", false;
    // The data chunk must follow fmt directly, hold something and run to the end of the file: 1000
    // samples take 2000 bytes, so the file must have 2044. A file with a further chunk, such as
    // tags, fails here.
    if (s.compare(36, 4, "data") != 0 || le32(s, 40) == 0 || le32(s, 40) + 44 != s.size())
        return why = "bad data chunk", false;
    return true;
}

// An Ogg container can carry other codecs, so the page mark alone is not enough. The byte 1
// followed by "vorbis" opens the Vorbis identification header, and a search finds it without
// parsing the page layout.
bool is_vorbis(const std::string& rel) {
    std::string s;
    return eng::read_file(path_of(rel), s) && s.size() > 64 && s.compare(0, 4, "OggS") == 0 &&
           s.find("\x01vorbis") != std::string::npos;
}

// A failed read is reported with EXPECT because the ASSERT macros return without a value and so
// can't be used in a function that returns one. The test then goes on with whatever value the
// reader gave.
eng::Json load(const std::string& rel) {
    auto r = eng::read_json_file(path_of(rel), rel);
    EXPECT_TRUE(r.ok) << r.error;
    return r.value;
}

// The order counts in the grid test: the first pack's cells become the reference for the others.
const std::vector<std::string> kPacks = {"vantle", "ruvo", "tiny"};

// Opaque pixels in the 16x16 cell at (x, y) of a decoded sheet.
struct Sheet {
    int w = 0, h = 0;
    // One byte per pixel, row after row, so pixel (x, y) is at y * w + x.
    std::vector<uint8_t> alpha;
    // Takes pixels, not grid cells, and neither may be negative. An alpha above 0 counts, so
    // half-transparent pixels do too, and a full cell gives 256. Parts past the right or bottom
    // edge are left out.
    int opaque_in(int x, int y) const {
        int n = 0;
        for (int yy = y; yy < y + 16 && yy < h; ++yy)
            for (int xx = x; xx < x + 16 && xx < w; ++xx) n += alpha[size_t(yy) * size_t(w) + size_t(xx)] > 0;
        return n;
    }
};

// Returns a sheet with w = 0 when loading or converting fails; the caller must test for that.
Sheet decode(const std::string& rel) {
    Sheet s;
    SDL_Surface* raw = IMG_Load(path_of(rel).c_str());
    if (raw == nullptr) return s;
    // Whatever pixel format the PNG loads as, RGBA32 puts the bytes in the order R, G, B, A, so
    // alpha is the fourth byte of a pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the null test below, so a failed conversion doesn't leak the loaded surface.
    SDL_FreeSurface(raw);
    if (rgba == nullptr) return s;
    s.w = rgba->w;
    s.h = rgba->h;
    s.alpha.resize(size_t(s.w) * size_t(s.h));
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are stepped by pitch, which is in bytes and can be larger than w * 4 when rows are
    // padded.
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) s.alpha[size_t(y) * size_t(s.w) + size_t(x)] = px[y * rgba->pitch + x * 4 + 3];
    SDL_FreeSurface(rgba);
    return s;
}

TEST(TileManifest, EveryPackSheetHasItsGridAndTheSharedFixedCells) {
    const auto m = load("assets/tiles/manifest.json");
    const auto& packs = eng::jobj(m, "packs");
    // The cells the content tables rely on, at the places both sides agreed.
    const std::map<std::string, std::pair<int, int>> fixed = {
        {"grass", {0, 0}}, {"path", {2, 0}}, {"paving", {3, 0}}, {"bridge", {4, 0}},
        {"water", {5, 0}}, {"water_2", {6, 0}}, {"water_3", {7, 0}}, {"farmland", {13, 0}},
        {"wall", {0, 1}}, {"door", {3, 1}}, {"portal", {4, 1}}, {"island_stone", {5, 1}},
        {"stairs", {9, 1}}, {"tree", {0, 2}}, {"oak", {1, 2}}, {"copper_rock", {2, 2}},
        {"fishing_spot", {3, 2}}, {"rock_empty", {5, 2}}, {"fire", {0, 3}}, {"furnace", {1, 3}},
        {"anvil", {2, 3}}, {"village_chest", {8, 3}}, {"sign", {10, 3}},
        {"player_down", {0, 4}}, {"player_up", {1, 4}}, {"player_left", {2, 4}},
        {"player_right", {3, 4}}, {"npc_farmer", {4, 4}}, {"npc_guard", {7, 4}},
    };
    // Pixels between neighbouring cells. A pack added to kPacks needs an entry here too, or at()
    // throws.
    const std::map<std::string, int> gaps = {{"vantle", 0}, {"ruvo", 1}, {"tiny", 0}};
    const eng::Json* first_cells = nullptr;
    for (const auto& id : kPacks) {
        SCOPED_TRACE(id);
        const auto& pack = eng::jobj(packs, id);
        ASSERT_FALSE(pack.empty());
        // The default of -1 keeps a missing gap from passing as 0, which is a valid value for two
        // of the packs.
        const int gap = eng::jint(pack, "gap", -1);
        const int cols = eng::jint(pack, "cols"), rows = eng::jint(pack, "rows");
        EXPECT_EQ(gap, gaps.at(id));
        EXPECT_EQ(cols, 16);
        EXPECT_GE(rows, 8);
        EXPECT_EQ(eng::jstr(pack, "sheet"), "assets/tiles/" + id + "/main.png");
        const Png png = png_size(eng::jstr(pack, "sheet"));
        ASSERT_TRUE(png.ok);
        const int step = 16 + gap;
        // Gaps lie between cells and not after the last one. With 16 columns, a gap of 1 gives 16
        // * 17 - 1 = 271 pixels, and a gap of 0 gives 256.
        EXPECT_EQ(png.w, cols * step - gap);
        EXPECT_EQ(png.h, rows * step - gap);
        // the reader's own cell count: floor((size + 1) / step)
        EXPECT_EQ((png.w + 1) / step, cols);
        // The added pixel makes up for the gap missing after the last cell: 271 / 17 would give
        // 15, but 272 / 17 gives 16. Without gaps it changes nothing, as 257 / 16 is still 16.
        EXPECT_EQ((png.h + 1) / step, rows);

        const auto& cells = eng::jobj(pack, "cells");
        std::set<std::pair<int, int>> used;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            ASSERT_TRUE(it.value().is_array() && it.value().size() == 2) << it.key();
            // An entry that is not a number becomes -1 and fails the range check below.
            const int c = eng::as_int(it.value()[0], -1), r = eng::as_int(it.value()[1], -1);
            EXPECT_TRUE(c >= 0 && c < cols && r >= 0 && r < rows) << it.key();
            // insert reports false when the pair is already in the set, so two names for one cell
            // are caught at the second name.
            EXPECT_TRUE(used.insert({c, r}).second) << it.key() << " shares a cell";
        }
        for (const auto& [name, cr] : fixed) {
            const auto& ref = eng::jarr(cells, name);
            ASSERT_EQ(ref.size(), 2u) << name;
            EXPECT_EQ(eng::as_int(ref[0]), cr.first) << name;
            EXPECT_EQ(eng::as_int(ref[1]), cr.second) << name;
        }
        // switching packs changes the look, never the layout
        if (first_cells == nullptr)
            first_cells = &cells;
        else
            EXPECT_EQ(cells, *first_cells);
        const auto& crops = eng::jobj(pack, "crops");
        EXPECT_FALSE(crops.empty());
        // The first crop sets the stage count that the others must match.
        const size_t stages = crops.begin().value().size();
        EXPECT_GE(stages, 3u);
        for (auto it = crops.begin(); it != crops.end(); ++it) {
            EXPECT_EQ(it.value().size(), stages) << it.key() << ": every crop grows in as many stages";
            // A stage is the name of a cell, so it must be found in this pack's own cells.
            for (const auto& stage : it.value()) EXPECT_TRUE(eng::jhas(cells, eng::as_str(stage))) << eng::as_str(stage);
        }
    }
}

TEST(TileManifest, EveryNamedCellIsDrawnAndGroundCellsAreSolid) {
    const auto m = load("assets/tiles/manifest.json");
    for (const auto& id : kPacks) {
        SCOPED_TRACE(id);
        const auto& pack = eng::jobj(eng::jobj(m, "packs"), id);
        const Sheet sheet = decode(eng::jstr(pack, "sheet"));
        ASSERT_GT(sheet.w, 0);
        const int step = 16 + eng::jint(pack, "gap");
        const auto& cells = eng::jobj(pack, "cells");
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const int c = eng::as_int(it.value()[0]), r = eng::as_int(it.value()[1]);
            // Grid cells become pixels through step: with a gap of 1, cell (2, 1) starts at (34,
            // 17).
            const int n = sheet.opaque_in(c * step, r * step);
            // ground lies under everything, so it must leave no hole; the rest must show something
            const std::string& name = it.key();
            // All of row 0 counts as ground. rfind with position 0 can match only at the start, so
            // it tests for a prefix, while "_alt" may stand anywhere in the name.
            const bool ground = r == 0 || name.rfind("shore_", 0) == 0 || name.find("_alt") != std::string::npos ||
                                name == "wall" || name == "wall_top" || name == "door" || name == "portal" || name == "roof" ||
                                name == "window" || name == "stairs";
            if (ground)
                EXPECT_EQ(n, 256) << name;
            else
                EXPECT_GT(n, 0) << name;
        }
        // nothing is drawn into the gaps between cells
        if (step > 16) {
            int stray = 0;
            for (int y = 0; y < sheet.h; ++y)
                for (int x = 0; x < sheet.w; ++x) {
                    // With a step of 17, the gap columns are 16, 33, 50 and so on, and likewise
                    // for rows.
                    const bool in_gap = x % step >= 16 || y % step >= 16;
                    // The stray pixels are summed so that a bad sheet gives one failure with a
                    // total, not one for each pixel.
                    stray += in_gap && sheet.alpha[size_t(y) * size_t(sheet.w) + size_t(x)] > 0;
                }
            EXPECT_EQ(stray, 0);
        }
    }
}

TEST(GeneratedAssets, EveryListedFileHasTheSizeItsKindNeeds) {
    // Taken by value, since the object that load returns is gone at the end of this statement.
    const auto list = eng::jobj(load("assets/assets.json"), "files");
    // A short or empty list would let the loop below pass with little or nothing checked.
    ASSERT_GT(list.size(), 100u);
    for (auto it = list.begin(); it != list.end(); ++it) {
        const std::string rel = it.key();
        const std::string kind = eng::jstr(it.value(), "kind");
        SCOPED_TRACE(rel);
        // Sounds, music and fonts leave the loop early, because all the code after them expects a
        // PNG.
        if (kind == "wav") {
            std::string why;
            EXPECT_TRUE(is_pcm_wav(rel, why)) << why;
            continue;
        }
        if (kind == "ogg") {
            EXPECT_TRUE(is_vorbis(rel));
            continue;
        }
        if (kind == "font") {
            std::string s;
            ASSERT_TRUE(eng::read_file(path_of(rel), s));
            // The length 4 is given because the tag starts with a zero byte, where a plain C
            // string would end.
            EXPECT_TRUE(s.size() > 1000 && s.compare(0, 4, std::string("\0\1\0\0", 4)) == 0) << "not a TrueType file";
            EXPECT_GE(eng::jint(it.value(), "glyphs"), 196);
            continue;
        }
        const Png png = png_size(rel);
        ASSERT_TRUE(png.ok) << "missing or not a PNG";
        EXPECT_EQ(png.w, eng::jint(it.value(), "w"));
        EXPECT_EQ(png.h, eng::jint(it.value(), "h"));
        if (kind == "icon") {
            EXPECT_EQ(png.w, 16);
            EXPECT_EQ(png.h, 16);
        } else if (kind == "grid") {
            const auto& fr = eng::jarr(it.value(), "frames");
            ASSERT_EQ(fr.size(), 2u);
            // Frames are counted as columns, then rows. Both are tested to be above 0 before they
            // divide: a 64 by 64 picture with frames [4, 4] has frames of 16 by 16.
            const int fc = eng::as_int(fr[0]), frows = eng::as_int(fr[1]);
            ASSERT_GT(fc, 0);
            ASSERT_GT(frows, 0);
            EXPECT_EQ(png.w % fc, 0);
            EXPECT_EQ(png.h % frows, 0);
            EXPECT_EQ(png.w / fc, png.h / frows) << "frames are square";
        } else if (kind == "light") {
            EXPECT_GE(png.w, 160);
            EXPECT_GE(png.h, 160);
        } else {
            // A sheet needs no more than its listed size. A kind that is unknown or missing ends
            // up here as well and fails.
            EXPECT_EQ(kind, "sheet");
        }
    }
}

// The sizes are written out here and not taken from the list, so a picture and its list entry that
// change together are still noticed.
TEST(GeneratedAssets, TheFilesTheGameNamesAreThereWithTheirGeometry) {
    struct Want {
        std::string rel;
        int w, h;
    };
    std::vector<Want> want = {
        {"assets/sprites/fx/slash.png", 128, 32},
        {"assets/sprites/emotes/quest_new.png", 16, 16},
        {"assets/sprites/emotes/quest_ready.png", 16, 16},
        {"assets/sprites/heroes/scout.png", 64, 112},
        {"assets/sprites/heroes/scout_armor.png", 64, 112},
        {"assets/sprites/heroes_tall/adventurer.png", 512, 2560},
        {"assets/sprites/monsters/tall/sprigg.png", 512, 1536},  // with its hit and death blocks
        {"assets/sprites/monsters/tall/cindra.png", 512, 1024},
        {"assets/sprites/env/crawler/light.png", 160, 160},
    };
    for (const char* id : {"logs", "oak_logs", "copper_ore", "copper_bar", "raw_fish", "cooked_fish",
                           "burnt_fish", "copper_sword", "axe", "pickaxe", "rod", "hoe"})
        want.push_back({std::string("assets/sprites/items/") + id + ".png", 16, 16});
    for (const char* id : {"sprigg", "puddlet", "cindra"}) {
        want.push_back({std::string("assets/sprites/monsters/") + id + ".png", 16, 16});
        want.push_back({std::string("assets/sprites/monsters/anim/") + id + ".png", 64, 64});
    }
    for (const char* id : {"woodcutting", "mining", "fishing", "cooking", "smithing", "farming",
                           "attack", "magic", "hitpoints"})
        want.push_back({std::string("assets/sprites/skills/") + id + ".png", 16, 16});
    for (const auto& w : want) {
        const Png png = png_size(w.rel);
        // EXPECT lets the loop go on, so one run names all the missing or wrong pictures. A
        // missing one also fails both size checks, as its size is 0 by 0.
        EXPECT_TRUE(png.ok) << w.rel;
        EXPECT_EQ(png.w, w.w) << w.rel;
        EXPECT_EQ(png.h, w.h) << w.rel;
    }
    for (const char* t : {"title", "town", "meadow", "woods", "shore", "ambient_birds"})
        EXPECT_TRUE(is_vorbis(std::string("assets/music/") + t + ".ogg")) << t;
}

TEST(GeneratedAssets, EverySoundEventHasItsTakes) {
    const std::vector<std::string> events = {
        "footstep_grass", "footstep_dirt", "footstep_stone", "footstep_wood",
        "gather_hit_woodcutting", "gather_hit_mining", "gather_hit_fishing", "gather_done",
        "gather_done_mining", "gather_done_woodcutting", "gather_done_fishing", "pickup",
        "rare_drop", "level_up", "craft_done", "craft_burn", "door", "talk", "quest_accept",
        "quest_done", "monster_join", "hit", "faint", "trap_throw", "catch_ok", "catch_fail",
        "battle_win", "ui_move", "ui_select", "ui_back", "menu_open", "menu_close", "book_open",
        "book_close", "book_tab", "error", "plant", "water", "harvest", "weeds", "fill", "swing",
        "player_hurt", "die", "eat", "spell_cast", "spell_boom", "spell_heal", "kill", "coins"};
    ASSERT_EQ(events.size(), 50u);
    const auto listing = load("assets/audio/sounds_files.json");
    // With equal counts and each event looked up below, the listing can't hold an event that is
    // not named here.
    EXPECT_EQ(listing.size(), events.size());
    for (const auto& e : events) {
        SCOPED_TRACE(e);
        // Seven events, four footsteps and three gather hits, have three takes and the other 43
        // have one, which makes 64 files. The gather_done_ names don't match the prefix.
        const bool takes = e.rfind("footstep_", 0) == 0 || e.rfind("gather_hit_", 0) == 0;
        std::vector<std::string> files = {e + ".wav"};
        if (takes) files = {e + ".wav", e + "_2.wav", e + "_3.wav"};
        const auto& listed = eng::jarr(eng::jobj(listing, e), "files");
        // Has to stop the test on a mismatch, because listed[i] is read below for each expected
        // file.
        ASSERT_EQ(listed.size(), files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(eng::as_str(listed[i]), files[i]);
            std::string why;
            EXPECT_TRUE(is_pcm_wav("assets/audio/" + files[i], why)) << files[i] << ": " << why;
        }
    }
}

}  // namespace
