#pragma once
// The diagnostics overlay's frame: a layer above everything, switched by the setting
// "dev_info", refreshing its lines every quarter second while shown: a small block of text in the
// top-right corner. For now its one line is the frame rate; the full record joins it later.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/canvas_item.hpp"

class Settings;
namespace eng {
class Label;
}

struct FrameStats {
    double fps = 0;       // frames drawn per second, as the loop measures it
    double frame_ms = 0;  // the last frame's update time
};

class DevOverlay : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 110;
    static constexpr double EVERY_S = 0.25;

    DevOverlay(Settings& settings, std::function<FrameStats()> stats);

    // Flips "dev_info"; the overlay follows the setting's change.
    void toggle();
    void set_shown(bool on);
    bool is_shown() const { return visible(); }

    static std::vector<std::string> lines(const FrameStats& stats);
    const std::string& text() const { return _text; }
    eng::Label* label() const { return _label; }
    static constexpr int FONT_SIZE = 8;

    void ready() override;
    void process(double dt) override;

private:
    void _refresh();

    Settings& _settings;
    std::function<FrameStats()> _stats;
    std::string _text;
    eng::Label* _label = nullptr;
    double _since = 0;
};
