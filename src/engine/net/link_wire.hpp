#pragma once
// The link's packets. Everything a peer sends passes decode() before game code sees it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

namespace eng {

struct LinkLimits {
    size_t max_packet = 16 * 1024;  // bytes of one packet, header included
    int max_depth = 16;             // nesting of arrays and objects in the arguments
    size_t max_string = 4096;       // bytes of any one text or key in the arguments
};

namespace wire {

constexpr uint8_t MAGIC = 0x51;
constexpr uint8_t VERSION = 1;
constexpr size_t HEADER = 12;     // magic, version, kind, sender, target, name length
constexpr size_t MAX_NAME = 64;

enum class Kind : uint8_t {
    call = 1,      // a remote call: name and arguments
    welcome = 2,   // host to a new guest: target = its id, args = the other guests' ids
    peer_add = 3,  // host to guests: target joined
    peer_del = 4,  // host to guests: target left
};

struct Packet {
    Kind kind = Kind::call;
    uint32_t sender = 0;  // stamped by the host; what a guest writes here is never read
    uint32_t target = 0;  // call: 0 = everyone, else one peer id
    std::string name;
    Json args;            // null when absent
};

// Little-endian header, then the name, then the arguments as compact JSON text.
std::string encode(const Packet& p);

struct Decoded {
    bool ok = false;
    Packet packet;
    std::string why;  // for the one log line of a dropped packet
};
Decoded decode(std::string_view bytes, const LinkLimits& limits);

// Call names are short identifiers: [A-Za-z0-9_], 1 to 64 bytes.
bool valid_call_name(std::string_view name);

// Parses JSON text under the depth and text caps. Ints, reals and texts stay apart.
bool parse_limited(std::string_view text, const LinkLimits& limits, Json& out, std::string& why);

}  // namespace wire
}  // namespace eng
