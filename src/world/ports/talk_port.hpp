#pragma once
// Talking: the "talk_box" row answers `TalkPort` for the world; the events part opens its lines
// through `TalkBoxPort`. The null object says nothing.
#include <functional>
#include <string>
#include <vector>

struct TalkPort {
    virtual ~TalkPort() = default;
    virtual void talk_to(const std::string& /*npc_id*/) {}
};

// Shows a character's lines, then runs `closed`.
struct TalkBoxPort {
    virtual ~TalkBoxPort() = default;
    virtual void talk(const std::string& name, const std::vector<std::string>& lines, std::function<void()> closed) = 0;
};
