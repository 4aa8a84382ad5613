#pragma once
// The focus marker (the "focus" row; `FocusPart` implements it): the cell and kind it marks,
// which the act key prefers. The null object marks nothing.
#include <string>

#include "core/map_loader.hpp"

struct FocusPort {
    virtual ~FocusPort() = default;
    virtual Cell focus_cell() const { return {-1, -1}; }
    virtual std::string focus_kind() const { return {}; }
};
