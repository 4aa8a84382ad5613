/*
 * Shows the frame rate and frame time in a corner label, switched by one setting. toggle() only
 * writes the setting; the listener made in ready() turns the change into set_shown, and process()
 * renews the text while the overlay is visible.
 */
#include "ui/dev_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "core/settings.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"

DevOverlay::DevOverlay(Settings& settings, std::function<FrameStats()> stats)
    : eng::CanvasLayer(LAYER, "DevOverlay"), _settings(settings), _stats(std::move(stats)) {
    set_visible(false);
    set_process_mode(eng::ProcessMode::always);
    _label = add<eng::Label>("", "Lines");
    _label->mouse_filter = eng::MouseFilter::ignore;
    _label->set_anchors(1, 0, 1, 0);
    _label->set_offsets(-4, 4, -4, 4);
    // The label hangs on the right edge, so longer text has to grow to the left.
    _label->grow_h = eng::Grow::begin;
    _label->h_align = eng::HAlign::right;
    _label->set_font_size(FONT_SIZE);
    _label->color = eng::Color::rgba8(170, 255, 170);
    _label->outline_size = 1;
    _label->outline_color = eng::Color::rgba8(10, 20, 10);
}

void DevOverlay::ready() {
    listen(_settings.changed, [this](const std::string& key, const SettingValue&) {
        if (key == SettingKeys::DEV_INFO.name) set_shown(_settings.get(SettingKeys::DEV_INFO));
    });
    // The listener hears only later changes, so the stored value is applied once here.
    set_shown(_settings.get(SettingKeys::DEV_INFO));
}

void DevOverlay::toggle() { _settings.set_value(SettingKeys::DEV_INFO.name, !_settings.get(SettingKeys::DEV_INFO)); }

void DevOverlay::set_shown(bool on) {
    if (on == is_shown()) return;
    set_visible(on);
    if (on) _refresh();  // no stale text for the first quarter second
}

std::vector<std::string> DevOverlay::lines(const FrameStats& s) {
    // The clamp keeps the int conversion in range. An fps of 59.6 with 16.74 ms reads "60 fps
    // 16.7 ms"; a value that is not finite shows as 0.
    const double fps = std::isfinite(s.fps) ? std::clamp(std::round(s.fps), 0.0, 1e6) : 0.0;
    return {eng::strf("%d fps  %.1f ms", int(fps), std::isfinite(s.frame_ms) ? s.frame_ms : 0.0)};
}

void DevOverlay::_refresh() {
    _since = 0;
    const auto l = lines(_stats ? _stats() : FrameStats{});
    _text.clear();
    for (size_t i = 0; i < l.size(); ++i) _text += (i ? "\n" : "") + l[i];
    _label->set_text(_text);
}

void DevOverlay::process(double dt) {
    if (!is_shown()) return;
    _since += dt;
    if (_since >= EVERY_S) _refresh();
}
