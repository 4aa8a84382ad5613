#pragma once
// The talk box (the "talk_box" row): talking to a character. The null object says nothing.
#include <string>

struct TalkPort {
    virtual ~TalkPort() = default;
    virtual void talk_to(const std::string& /*npc_id*/) {}
};
