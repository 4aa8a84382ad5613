#pragma once
// The pet companion (the "pet" row). The null object: no pet.
#include <optional>
#include <string>

#include "engine/util/math2d.hpp"

struct PetPort {
    virtual ~PetPort() = default;
    // Its help share for a skill; none without a pet.
    virtual std::optional<double> pet_help_for(const std::string& /*skill*/) const { return std::nullopt; }
    virtual std::string pet_name() const { return {}; }  // the lead party monster's name
    virtual void pet_helped_hit(eng::Vec2 /*centre*/) {}
    virtual void pet_helped_gather(const std::string& /*skill*/) {}
};
