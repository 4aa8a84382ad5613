/*
 * Supplies the touch setting's default from an installable probe, asked again at every touch()
 * call; without one it is false.
 */
#include "core/settings_keys.hpp"

namespace SettingKeys {

namespace {
std::function<bool()>& touch_probe() {
    static std::function<bool()> probe;
    return probe;
}
}  // namespace

BoolKey touch() {
    const auto& probe = touch_probe();
    return {"touch", probe ? probe() : false};
}

void set_touch_screen_probe(std::function<bool()> probe) { touch_probe() = std::move(probe); }

}  // namespace SettingKeys
