#pragma once
// The perk picker (the lazy screen "perk_picker"): a waiting milestone and the skills screen's
// "Perk!" button open it. False: nothing waits for that skill.
#include <string>

struct PerkPort {
    virtual ~PerkPort() = default;
    virtual bool open_perks(const std::string& skill) = 0;
};
