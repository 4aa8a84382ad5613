#include "ui/dev_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "core/settings.hpp"
#include "engine/util/strings.hpp"

DevOverlay::DevOverlay(Settings& settings, std::function<FrameStats()> stats)
    : eng::CanvasLayer(LAYER, "DevOverlay"), _settings(settings), _stats(std::move(stats)) {
    set_visible(false);
    set_process_mode(eng::ProcessMode::always);
}

void DevOverlay::ready() {
    listen(_settings.changed, [this](const std::string& key, const SettingValue&) {
        if (key == SettingKeys::DEV_INFO.name) set_shown(_settings.get(SettingKeys::DEV_INFO));
    });
    set_shown(_settings.get(SettingKeys::DEV_INFO));
}

void DevOverlay::toggle() { _settings.set_value(SettingKeys::DEV_INFO.name, !_settings.get(SettingKeys::DEV_INFO)); }

void DevOverlay::set_shown(bool on) {
    if (on == is_shown()) return;
    set_visible(on);
    if (on) _refresh();  // no stale text for the first quarter second
}

std::vector<std::string> DevOverlay::lines(const FrameStats& s) {
    const double fps = std::isfinite(s.fps) ? std::clamp(std::round(s.fps), 0.0, 1e6) : 0.0;
    return {eng::strf("%d fps  %.1f ms", int(fps), std::isfinite(s.frame_ms) ? s.frame_ms : 0.0)};
}

void DevOverlay::_refresh() {
    _since = 0;
    const auto l = lines(_stats ? _stats() : FrameStats{});
    _text.clear();
    for (size_t i = 0; i < l.size(); ++i) _text += (i ? "\n" : "") + l[i];
}

void DevOverlay::process(double dt) {
    if (!is_shown()) return;
    _since += dt;
    if (_since >= EVERY_S) _refresh();
}
