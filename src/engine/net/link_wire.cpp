/*
 * Turns packets into bytes and back, and holds the checks that bytes from a peer must pass.
 * decode() goes through total size, header and name, then hands what follows the name to
 * parse_limited(), which bounds the nesting before it parses and measures texts afterwards. A
 * failed check leaves its reason in why and returns with ok still false, so look at ok before
 * using the packet. encode() writes the layout decode() reads, so the two must change together.
 */
#include "engine/net/link_wire.hpp"

#include <algorithm>

#include "engine/util/strings.hpp"

namespace eng::wire {

namespace {

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// The caller must know that four bytes exist at this offset. Going through uint8_t keeps a byte
// such as 0xff from widening as -1 and setting the bits above it.
uint32_t get32(std::string_view s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(s[at + i])) << (8 * i);
    return v;
}

// Nesting depth of JSON text, counted before parsing so a deep bomb costs one pass.
bool depth_within(std::string_view text, int max_depth) {
    // Brackets inside strings don't count, and a backslash hides the next character, so an escaped
    // quote doesn't end the string. Malformed text can pass here; the parser rejects it later.
    int depth = 0;
    bool in_string = false, escape = false;
    for (char c : text) {
        if (in_string) {
            if (escape) escape = false;
            else if (c == '\\') escape = true;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') {
            if (++depth > max_depth) return false;
        } else if (c == ']' || c == '}') --depth;
    }
    return true;
}

// Recurses once per nesting level, so it has to run after depth_within() has bounded the depth.
bool texts_within(const Json& j, size_t cap) {
    if (j.is_string()) return j.get_ref<const std::string&>().size() <= cap;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key().size() > cap || !texts_within(it.value(), cap)) return false;
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (!texts_within(v, cap)) return false;
    }
    return true;
}

}  // namespace

bool valid_call_name(std::string_view name) {
    return !name.empty() && name.size() <= MAX_NAME && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool parse_limited(std::string_view text, const LinkLimits& limits, Json& out, std::string& why) {
    if (text.empty()) {
        out = Json();
        return true;
    }
    if (!depth_within(text, limits.max_depth)) {
        why = strf("arguments nested deeper than %d", limits.max_depth);
        return false;
    }
    // With exceptions turned off, bad text yields a discarded value instead of a throw.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        why = "arguments are no JSON";
        return false;
    }
    if (!texts_within(j, limits.max_string)) {
        why = strf("a text in the arguments is over %zu bytes", limits.max_string);
        return false;
    }
    out = std::move(j);
    return true;
}

std::string encode(const Packet& p) {
    std::string out;
    out.reserve(HEADER + p.name.size() + 64);
    out.push_back(char(MAGIC));
    out.push_back(char(VERSION));
    out.push_back(char(p.kind));
    put32(out, p.sender);
    put32(out, p.target);
    out.push_back(char(uint8_t(std::min<size_t>(p.name.size(), 255))));
    out.append(p.name, 0, std::min<size_t>(p.name.size(), 255));
    // Null arguments add no bytes, which parse_limited() reads back as null. Invalid UTF-8 is
    // replaced, where the default handler would throw.
    if (!p.args.is_null()) out += p.args.dump(-1, ' ', false, Json::error_handler_t::replace);
    return out;
}

Decoded decode(std::string_view bytes, const LinkLimits& limits) {
    Decoded d;
    if (bytes.size() > limits.max_packet) {
        d.why = strf("packet of %zu bytes is over %zu", bytes.size(), limits.max_packet);
        return d;
    }
    if (bytes.size() < HEADER) {
        d.why = "packet too short";
        return d;
    }
    if (uint8_t(bytes[0]) != MAGIC || uint8_t(bytes[1]) != VERSION) {
        d.why = "not a packet of this game's version";
        return d;
    }
    const uint8_t kind = uint8_t(bytes[2]);
    if (kind < uint8_t(Kind::call) || kind > uint8_t(Kind::peer_del)) {
        d.why = strf("unknown packet kind %d", kind);
        return d;
    }
    Packet& p = d.packet;
    p.kind = Kind(kind);
    p.sender = get32(bytes, 3);
    p.target = get32(bytes, 7);
    const size_t name_len = uint8_t(bytes[11]);
    // Must come before the substr() calls, which throw when they start past the end. With 20 bytes
    // and a name length of 2, the arguments are the last 6.
    if (HEADER + name_len > bytes.size()) {
        d.why = "name runs past the packet";
        return d;
    }
    p.name = std::string(bytes.substr(HEADER, name_len));
    if (p.kind == Kind::call && !valid_call_name(p.name)) {
        d.why = "bad call name";
        return d;
    }
    if (!parse_limited(bytes.substr(HEADER + name_len), limits, p.args, d.why)) return d;
    if (p.kind == Kind::welcome) {
        if (!p.args.is_array()) {
            d.why = "welcome without a peer list";
            return d;
        }
        for (const auto& v : p.args)
            if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > INT32_MAX) {
                d.why = "welcome with a bad peer id";
                return d;
            }
    }
    // Ids must fit a positive int. Target 0 means everyone and is accepted for calls alone.
    if (p.sender > uint32_t(INT32_MAX) || p.target > uint32_t(INT32_MAX) || (p.kind != Kind::call && p.target < 1)) {
        d.why = "bad peer id";
        return d;
    }
    d.ok = true;
    return d;
}

}  // namespace eng::wire
