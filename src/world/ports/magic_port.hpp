#pragma once
// Magic and the spell keys (the "magic" row). The null object knows no spell.
#include <optional>

#include "engine/util/math2d.hpp"

struct MagicPort {
    virtual ~MagicPort() = default;
    virtual int spell_index(int /*key*/) const { return -1; }  // -1: no spell key
    virtual void cast(int /*index*/) {}
    virtual std::optional<int> magic_max_mp() const { return std::nullopt; }  // none: no magic
    // What the monsters' hits are multiplied by (the shield).
    virtual double damage_mult() const { return 1.0; }
};

// The spell bar (the "spell_bar" row): its box on screen while shown, for touch blocking.
struct SpellBarPort {
    virtual ~SpellBarPort() = default;
    virtual std::optional<eng::Rect2> spell_bar_rect() const { return std::nullopt; }
};
