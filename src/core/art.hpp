#pragma once
// Turns content ids into pictures: tile cells, item, monster and crop pictures, the people
// sheet's cells, hero and monster sheets (hero sheets painted with the worn armour). A picture
// is a region of an image kept on the CPU and uploaded on first draw, so everything here works
// without a display; only drawing needs a renderer. A missing picture is a magenta square.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

class Data;

// A sprite dressed as a monster or hero; the marks tell the parts that animate it what it shows.
class SheetSprite : public eng::AnimatedSprite {
public:
    using eng::AnimatedSprite::AnimatedSprite;
    bool tall = false;
    bool anim = false;
};

class Art {
public:
    static constexpr int TILE = 16;
    using Picture = eng::TextureRegion;  // no texture: none

    // What Art reads from services that come after it; unset ones give the defaults.
    struct Hooks {
        std::function<bool()> animated_monsters;                // setting "animated_monsters", on
        std::function<bool()> hd_sprites;                       // setting "hd_sprites", off
        std::function<int64_t(const std::string&)> tool_uses;  // uses left of a tool, 0
    };

    struct PlayerTile {
        Picture texture;
        bool flip_h = false;
    };

    // One looping HD animation: its strip and the frames in it.
    struct HdAnimation {
        eng::TextureRef strip;
        int hframes = 0;
        eng::SpriteAnimation anim;
    };

    // `root`: the game folder that sheet and sprite paths are relative to.
    Art(const Data& data, std::string root, bool hd_arg = false);

    Hooks hooks;

    // Any picture below the game root (props, decor), loaded once and kept; null when missing.
    eng::TextureRef picture(const std::string& rel) { return _sheet(rel); }
    // A shared picture as the active pack draws it: the pack's own twin when it has one.
    eng::TextureRef pack_picture(const std::string& rel) { return _sheet(pack_path(rel)); }
    std::string pack_path(const std::string& rel);
    // A pack's "pictures" maps shared folders to its own; the longest folder that `rel` starts
    // with names the twin, used when `exists` finds it. Anything else keeps `rel`.
    static std::string pack_path(const eng::Json& pack, const std::string& rel,
                                 const std::function<bool(const std::string&)>& exists);

    // Tile sheets.
    eng::Vec2i sheet_dims(const std::string& pack, const std::string& sheet_id = "");
    Picture atlas(const std::string& pack, int col, int row, const std::string& sheet_id = "");
    Picture ref_texture(const std::string& pack, const eng::Json& ref);
    Picture people_tile(const eng::Json& ref);
    PlayerTile player_texture(eng::Vec2i facing);

    // Content pictures.
    Picture texture(const std::string& kind, const std::string& id, int stage = -1);
    static eng::Rgba species_tint(const eng::Json& monsters, std::string_view id);
    eng::TextureRef anim_sheet(const std::string& id);
    eng::TextureRef tall_monster_sheet(const std::string& id);
    bool dress_monster(SheetSprite& sprite, const std::string& id);
    static int anim_frame(eng::Vec2i dir, int step);

    // Heroes.
    std::string hero_kind(std::string_view name) const;
    eng::TextureRef hero_sheet(const std::string& name, const eng::Json& armor);
    bool hero_setup(eng::Sprite& sprite, const std::string& name, const eng::Json& armor);
    Picture hero_preview(const std::string& name, const eng::Json& armor);
    bool hd_on() const;
    const std::map<std::string, HdAnimation>& hero_hd_frames();

    void clear_cache() { _pictures.clear(); }

    const Picture& placeholder() const { return _placeholder; }
    bool is_placeholder(const Picture& p) const { return p.texture == _placeholder.texture; }
    // The pixels a picture shows (empty for none); for tests and contact sheets.
    static eng::Image pixels(const Picture& p);
    size_t cached_pictures() const { return _pictures.size(); }

private:
    eng::TextureRef _sheet(const std::string& rel);
    const eng::Json& _pack(const std::string& pack) const;
    std::string _active() const;
    Picture _cell(const eng::TextureRef& sheet, int col, int row, int gap) const;
    bool _animated() const { return hooks.animated_monsters ? hooks.animated_monsters() : true; }
    bool _retiled(const std::string& id) const;
    // Painted sheets are kept by the file they start from: packs draw their own.
    eng::TextureRef _small_armored(const std::string& file, const eng::TextureRef& base, const eng::Json& parts);
    eng::TextureRef _tall_armored(const std::string& name, const std::string& file, const eng::TextureRef& base,
                                  const eng::Json& parts);

    const Data& _data;
    std::string _root;
    bool _hd_arg = false;
    Picture _placeholder;
    std::unordered_map<std::string, Picture> _pictures;        // content pictures, painted sheets
    std::unordered_map<std::string, eng::TextureRef> _sheets;  // path -> sheet or null; kept
    std::map<std::string, HdAnimation> _hd;
    bool _hd_built = false;
};
