#pragma once
// Every key of the "settings" section with the default its readers pass. Readers go through
// these (settings.get(SettingKeys::SOUND)) so two of them can never disagree on a default.
#include <functional>
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

struct BoolKey {
    std::string_view name;
    bool def;
};
struct IntKey {
    std::string_view name;
    int def;
};
struct FloatKey {
    std::string_view name;
    double def;
};
struct TextKey {
    std::string_view name;
    std::string def;
};

namespace SettingKeys {

inline constexpr bool DESKTOP_BUILD = true;

// Full screen by default on a desktop build only.
inline BoolKey fullscreen() { return {"fullscreen", DESKTOP_BUILD}; }
// Touch layout by default when the device has a touch screen (the app installs the probe).
BoolKey touch();
void set_touch_screen_probe(std::function<bool()> probe);

inline constexpr IntKey SOUND{"sound", 80};
inline constexpr IntKey MUSIC{"music", 45};
inline constexpr IntKey AMBIENT{"ambient", 70};
inline constexpr BoolKey VIBRATION{"vibration", true};
inline constexpr IntKey VIBRATION_STRENGTH{"vibration_strength", 70};
inline constexpr IntKey TEXT_SPEED{"text_speed", 2};
inline constexpr BoolKey AUTO_GATHER{"auto_gather", true};
inline constexpr BoolKey AUTO_EAT{"auto_eat", true};
inline constexpr BoolKey ANIMATED_MONSTERS{"animated_monsters", true};
inline constexpr BoolKey HD_SPRITES{"hd_sprites", false};
inline constexpr BoolKey HD_HERO{"hd_hero", false};
inline constexpr BoolKey EFFECTS{"effects", true};
inline constexpr BoolKey FOCUS_MARKER{"focus_marker", true};
inline constexpr BoolKey HINT_TAP_SEEN{"hint_tap_seen", false};
inline constexpr BoolKey BATTERY_SAVER{"battery_saver", false};
inline constexpr FloatKey ZOOM_PC{"zoom_pc", 5.0};
inline constexpr FloatKey ZOOM{"zoom", 2.0};
inline constexpr BoolKey DEV{"dev", false};
inline constexpr BoolKey DEV_INFO{"dev_info", false};
inline constexpr BoolKey TUTORIAL{"tutorial", true};
inline constexpr BoolKey AI_CHAT{"ai_chat", true};
inline constexpr BoolKey BOTS{"bots", true};
inline constexpr BoolKey CLOUD_SAVE{"cloud_save", true};
inline constexpr BoolKey PLAY_LOG{"play_log", true};
inline constexpr BoolKey EDIT_HOVER{"edit_hover", true};
// The address last typed on the co-op screen; else the net table's "default_host".
inline TextKey coop_last_host(const eng::Json& net_table) {
    return {"coop_last_host", eng::jstr(net_table, "default_host", "")};
}

// Keys of the "ui" section (their readers pass their own defaults).
inline constexpr std::string_view UI_STICK_R = "stick.r";
inline constexpr std::string_view UI_ALPHA = "alpha";
inline constexpr std::string_view UI_BUTTONS_SIZE = "buttons.size";
inline constexpr std::string_view UI_STICK_OFFSET = "stick.offset";
inline constexpr std::string_view UI_ATTACK_OFFSET = "attack.offset";
inline constexpr std::string_view UI_BUTTONS_OFFSET = "buttons.offset";
inline constexpr std::string_view UI_HUD_MSG_DY = "hud.msg.dy";
inline constexpr std::string_view UI_HUD_BAR_DY = "hud.bar.dy";
inline constexpr std::string_view UI_HUD_TOAST_OFFSET = "hud.toast.offset";

}  // namespace SettingKeys
