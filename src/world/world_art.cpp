/*
 * Forwards the world's picture questions to the art service, held by reference, so that service
 * must outlive this object; nothing is cached here.
 */
#include "world/world_art.hpp"

#include "core/art.hpp"
#include "core/hero_sheet.hpp"

eng::Vec2i ArtPictures::sheet_cells(const std::string& pack, const std::string& sheet) {
    return _art.sheet_dims(pack, sheet);
}

eng::TextureRef ArtPictures::picture(const std::string& path) { return _art.pack_picture(path); }

bool ArtPictures::hero_setup(eng::Sprite& sprite, const std::string& hero) {
    return _art.hero_setup(sprite, hero, eng::Json::object());
}

int ArtPictures::hero_frame(const std::string& hero, eng::Vec2i facing, const std::string& state, int step,
                            int loop) {
    // The frame depends on the hero's kind as well, so that is looked up from the name first.
    return HeroSheet::frame(_art.hero_kind(hero), facing, state, step, loop);
}

bool ArtPictures::hd_on() { return _art.hd_on(); }

void ArtPictures::clear_cache() { _art.clear_cache(); }
