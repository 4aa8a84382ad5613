#pragma once
// The player's preferences for the whole device: "settings.cfg" in the user folder with the
// sections "settings" and "ui". Readers pass their defaults (settings_keys.hpp); every write saves
// the whole file and then announces the change.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/settings_keys.hpp"
#include "engine/util/signal.hpp"

struct SettingVec2 {
    double x = 0, y = 0;
    bool operator==(const SettingVec2&) const = default;
};

// A stored value; monostate is null (absent, or erased).
using SettingValue = std::variant<std::monostate, bool, int64_t, double, std::string, SettingVec2>;

inline bool is_null(const SettingValue& v) { return std::holds_alternative<std::monostate>(v); }

// Typed reads with the content getters' rules: a bool is no number, an int reads as a float, a
// float reads as an int only when whole (huge ones clamp); anything else gives def.
bool setting_bool(const SettingValue& v, bool def);
int setting_int(const SettingValue& v, int def);
int64_t setting_int64(const SettingValue& v, int64_t def);
double setting_float(const SettingValue& v, double def);
std::string setting_text(const SettingValue& v, std::string_view def);
SettingVec2 setting_vec2(const SettingValue& v, SettingVec2 def);

// What the window rule needs of the desktop window; the app hands its own.
struct WindowControls {
    std::function<bool()> is_fullscreen;
    std::function<void(bool)> set_fullscreen;
    std::function<void(bool)> set_maximized;
};

class Settings {
public:
    static constexpr std::string_view FILE_NAME = "settings.cfg";
    static constexpr std::string_view MAIN = "settings";
    static constexpr std::string_view UI = "ui";

    // Reads user_dir/settings.cfg; a missing file leaves every section empty.
    explicit Settings(std::string user_dir);

    SettingValue get_value(std::string_view key, const SettingValue& def = {}) const;
    // Stores the value (null erases), saves the file, then emits changed(key, value).
    void set_value(std::string_view key, SettingValue value);
    SettingValue ui_get(std::string_view key, const SettingValue& def = {}) const;
    // The same in "ui"; changed carries "ui." + key.
    void ui_set(std::string_view key, SettingValue value);
    // Erases every "ui" key: one save, then one changed per key. Nothing without a "ui" section.
    void ui_reset();
    bool has_section(std::string_view name) const { return _find(name) != nullptr; }

    bool get(const BoolKey& k) const { return setting_bool(get_value(k.name), k.def); }
    int get(const IntKey& k) const { return setting_int(get_value(k.name), k.def); }
    double get(const FloatKey& k) const { return setting_float(get_value(k.name), k.def); }
    std::string get(const TextKey& k) const { return setting_text(get_value(k.name), k.def); }
    double ui_float(std::string_view key, double def) const { return setting_float(ui_get(key), def); }
    SettingVec2 ui_vec2(std::string_view key, SettingVec2 def) const { return setting_vec2(ui_get(key), def); }

    // Once at start-up, and only with a real window: full screen with "fullscreen", else a
    // maximised window (leaving full screen first).
    void apply_window_mode(bool window_mode, const WindowControls& window) const;

    // (key, value): "ui." + key for the ui section, null when erased; after the file is saved.
    eng::Signal<const std::string&, const SettingValue&> changed;

    const std::string& path() const { return _path; }
    // The file's text, and its reading: a line that does not parse is dropped with one log line.
    std::string to_text() const;
    void load_text(std::string_view text);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, SettingValue>> items;
    };
    const Section* _find(std::string_view name) const;
    Section* _find(std::string_view name);
    Section& _section(std::string_view name);
    static SettingValue _lookup(const Section* s, std::string_view key, const SettingValue& def);
    static void _put(Section& s, std::string_view key, SettingValue value);
    void _save() const;

    std::string _path;
    std::vector<Section> _sections;
};
