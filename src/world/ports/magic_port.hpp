#pragma once
// Magic and the spell keys (the "magic" row). The null object knows no spell.
#include <optional>

struct MagicPort {
    virtual ~MagicPort() = default;
    virtual int spell_index(int /*key*/) const { return -1; }  // -1: no spell key
    virtual void cast(int /*index*/) {}
    virtual std::optional<int> magic_max_mp() const { return std::nullopt; }  // none: no magic
    virtual double damage_mult() const { return 1.0; }  // the shield spell's share of a hit
};
