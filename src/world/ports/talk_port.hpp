#pragma once
// Talking to a character (the world's events part; the "talk_box" row shows the lines as a
// `TalkBox`). The null object says nothing.
#include <string>

struct TalkPort {
    virtual ~TalkPort() = default;
    virtual void talk_to(const std::string& /*npc_id*/) {}
};
