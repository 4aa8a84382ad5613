#pragma once
// The window and the world zoom: the 640x360 base canvas, the whole scale factor and the zoom
// steps with their settings keys. Pure: every answer comes from what the caller passes.
#include <string_view>
#include <vector>

#include "engine/util/math2d.hpp"

class Settings;
struct Services;

struct View {
    static constexpr eng::Vec2i BASE{640, 360};
    static constexpr std::string_view PC_KEY = "zoom_pc";
    static constexpr std::string_view PHONE_KEY = "zoom";
    static constexpr int MIN_WINDOW = 64;  // below this on either side the canvas keeps its size

    static const std::vector<double>& PC_ZOOMS();
    static const std::vector<double>& PHONE_ZOOMS();

    // A desktop platform with a display; a headless run counts as a phone.
    static bool is_pc(bool desktop, bool has_display) { return desktop && has_display; }
    static std::string_view zoom_key(bool pc) { return pc ? PC_KEY : PHONE_KEY; }
    static double default_zoom(bool pc) { return pc ? 5.0 : 2.0; }
    static const std::vector<double>& zooms(bool pc) { return pc ? PC_ZOOMS() : PHONE_ZOOMS(); }

    static int integer_scale(eng::Vec2i win);
    static eng::Vec2i fitted_size(eng::Vec2i win);
    // The canvas a window of `win` pixels should get; nothing when it keeps `current`
    // (no display, a tiny window, or the same size).
    static bool fit_changes(bool has_display, eng::Vec2i win, eng::Vec2i current, eng::Vec2i& out);

    static double cam_zoom(double total, eng::Vec2i win) { return total / integer_scale(win); }
    // The stored zoom; settings.cfg is the user's, so anything but a finite number above 0 reads
    // as the default (the camera divides by it).
    static double saved_zoom(const Settings& settings, bool pc);
    static double step(double z, int dir, bool pc);

    // The same for this run: a desktop build (not a phone) with a display.
    static bool is_pc(const Services& s);
    static double saved_zoom(const Services& s);
};
