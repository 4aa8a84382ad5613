#pragma once
// What the character screen shows and how each of its buttons changes the look, kept apart from
// the widgets. Pure: every change returns a changed copy of the look.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/color.hpp"
#include "engine/util/json.hpp"

namespace CharModel {

inline constexpr const char* NO_HERO = "None (outfit)";
inline constexpr const char* PREVIEW_BG = "#3f7a3a";  // a tile pack without "bg"

// "Hair none", "Hair 2/3".
std::string layer_label(const eng::Json& look, const eng::Json& layer);
eng::Json stepped(const eng::Json& look, const eng::Json& cfg, std::string_view layer, int delta);

// What each layer's "None" toggle remembers, kept between openings.
struct NoneMemory {
    std::map<std::string, int, std::less<>> kept;
    // On: remembers the option (at least 0) and sets none. Off: brings the remembered one back, 0
    // when there is none.
    eng::Json toggled(const eng::Json& look, std::string_view layer, bool on);
};

// The layer's colours the parser accepts, in table order.
std::vector<std::string> swatches(const eng::Json& layer);
// The look holds a colour for the layer and it is this one, compared as colours.
bool swatch_selected(const eng::Json& look, std::string_view layer, std::string_view color);
eng::Json colored(const eng::Json& look, std::string_view layer, std::string_view color);

// Over "" then the heroes table's "list", wrapping; a name not in it stands before the first.
std::string stepped_hero(std::string_view hero, const eng::Json& heroes, int delta);
std::string hero_label(std::string_view hero);
// One step forward over "" then the earned titles, wrapping.
std::string next_title(std::string_view title, const std::vector<std::string>& titles);
std::string title_text(std::string_view title);
std::string outfit_text(bool single_sprite);
std::string armor_line(const eng::Json& armor, const eng::Json& items, int percent);
// The active tile pack's background colour.
std::string preview_bg(const eng::Json& tilesets);

// What the preview draws, bottom first.
struct Piece {
    std::string layer;
    eng::Json ref;  // [column, row] on the people sheet
    eng::Rgba tint;
};
struct Preview {
    std::vector<Piece> layers;
    bool sprite = false;  // the player's own picture, one-sprite mode
    bool hero = false;    // the hero's picture instead of everything else
};
// armor: CharLook::armor_overrides of the worn armour; hero_shown: a hero is chosen and its
// picture exists.
Preview preview(const eng::Json& look, const eng::Json& cfg, const eng::Json& armor, bool single_sprite,
                bool hero_shown);

}  // namespace CharModel
