#pragma once
// What the world hands the HUD (the "hud" row; `Hud` implements it): the hint line, the
// gathering bar, the context list and the hot bar. The null object shows nothing.
#include <optional>
#include <string>
#include <vector>

#include "engine/util/math2d.hpp"

struct HudPort {
    virtual ~HudPort() = default;
    virtual void hint(const std::string& /*text*/) {}
    virtual void banner(const std::string& /*text*/) {}
    virtual void show_progress(int /*hits*/) {}
    virtual void set_progress(double /*fraction*/) {}
    virtual void cancel_progress() {}
    virtual void set_context(const std::vector<std::string>& /*ids*/) {}
    // The hot bar.
    virtual void select_id(const std::string& /*id*/) {}
    virtual void select_slot(int /*index*/) {}
    virtual void select_step(int /*by*/) {}
    virtual std::string selected_id() const { return {}; }
    virtual void use_selected() {}
    // The bar's screen rectangle for touch blocking; none while it has no slots.
    virtual std::optional<eng::Rect2> hotbar_rect() const { return std::nullopt; }
};
