// The shipped packs draw their own props and people: every picture of the prop table and every
// person's sheet has a twin in each pack, and no two packs share the same pixels for one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/art.hpp"
#include "engine/render/image.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"

namespace {

const std::string kRoot = QUARROW_SOURCE_DIR;
const char* const PACKS[] = {"vantle", "ruvo", "tiny"};

eng::Json load(const std::string& rel) {
    auto r = eng::read_json_file(eng::join_path(kRoot, rel), rel);
    EXPECT_TRUE(r.ok) << r.error;
    return r.value;
}

bool found(const std::string& rel) { return eng::file_exists(eng::join_path(kRoot, rel)); }

// Every picture a map letter can show through the prop table, shadows aside (they are no pack's).
std::vector<std::string> prop_pictures(const eng::Json& props) {
    std::vector<std::string> out;
    auto add = [&out](const eng::Json& pic) {
        const std::string f = eng::jstr(pic, "file");
        if (!f.empty() && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    };
    for (const auto& [letter, g] : eng::jobj(props, "glyphs").items()) {
        add(g);
        for (const eng::Json& v : eng::jarr(g, "variants")) add(v);
        add(eng::jobj(g, "overlay"));
        for (const eng::Json& o : eng::jarr(g, "overlays")) add(o);
        for (const eng::Json& f : eng::jarr(g, "flecks")) add(f);
    }
    return out;
}

// The shared pictures of people: the look sheet and the tall sheets villagers wear.
std::vector<std::string> people_pictures(const eng::Json& character, const eng::Json& npcs) {
    std::vector<std::string> out = {eng::jstr(character, "sheet")};
    for (const auto& [id, npc] : npcs.items()) {
        const std::string look = eng::jstr(npc, "look");
        if (!look.empty()) out.push_back("assets/sprites/heroes_tall/" + look + ".png");
    }
    return out;
}

bool same_pixels(const eng::Image& a, const eng::Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), size_t(a.width()) * size_t(a.height()) * 4) == 0;
}

TEST(PackArtContent, EveryPackDrawsItsOwnPropsAndPeople) {
    const eng::Json tilesets = load("data/tilesets.json");
    std::vector<std::string> pictures = prop_pictures(load("data/props.json"));
    ASSERT_FALSE(pictures.empty());
    for (const std::string& p : people_pictures(load("data/character.json"), load("data/npcs.json"))) pictures.push_back(p);
    for (const std::string& shared : pictures) {
        SCOPED_TRACE(shared);
        ASSERT_TRUE(found(shared)) << "the shared picture is what a pack without its own draws";
        std::vector<eng::Image> own;
        for (const char* pack : PACKS) {
            const std::string path = Art::pack_path(eng::jobj(tilesets, pack), shared, found);
            EXPECT_NE(path, shared) << pack << " has no picture of its own";
            eng::Image img;
            ASSERT_TRUE(img.load(eng::join_path(kRoot, path))) << path;
            for (size_t i = 0; i < own.size(); ++i)
                EXPECT_FALSE(same_pixels(img, own[i])) << pack << " draws it as " << PACKS[i] << " does";
            own.push_back(std::move(img));
        }
    }
}

}  // namespace
