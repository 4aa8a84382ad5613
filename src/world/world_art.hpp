#pragma once
// What the map side of the world asks of the picture service. The game passes the art service
// behind it; world tests pass pictures read from a folder.
#include <string>

#include "engine/render/texture.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/util/math2d.hpp"

class WorldArt {
public:
    virtual ~WorldArt() = default;
    // Whole cells of a pack's sheet ("" the main one); zero when it does not exist.
    virtual eng::Vec2i sheet_cells(const std::string& pack, const std::string& sheet) = 0;
    // A picture by its path below the game root, as the active pack draws it (its own twin where
    // it has one); null when it does not exist.
    virtual eng::TextureRef picture(const std::string& path) = 0;
    // Puts a hero's sheet on a sprite (frame grid, offset, first frame); false without a sheet.
    virtual bool hero_setup(eng::Sprite& sprite, const std::string& hero) = 0;
    // The frame of a hero sheet for a facing, a state, a step and a loop length.
    virtual int hero_frame(const std::string& hero, eng::Vec2i facing, const std::string& state, int step,
                           int loop) = 0;
    // The one switch for HD pictures (setting or command line).
    virtual bool hd_on() = 0;
    virtual void clear_cache() = 0;
};

class Art;

// The art service behind the world's picture interface.
class ArtPictures : public WorldArt {
public:
    explicit ArtPictures(Art& art) : _art(art) {}
    eng::Vec2i sheet_cells(const std::string& pack, const std::string& sheet) override;
    eng::TextureRef picture(const std::string& path) override;
    bool hero_setup(eng::Sprite& sprite, const std::string& hero) override;
    int hero_frame(const std::string& hero, eng::Vec2i facing, const std::string& state, int step,
                   int loop) override;
    bool hd_on() override;
    void clear_cache() override;

private:
    Art& _art;
};
