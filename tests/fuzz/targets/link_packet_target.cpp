// The link's packet decoder: everything a peer sends passes it.
#include "engine/net/link_wire.hpp"
#include "fuzz/fuzz_check.hpp"

namespace fuzz {

namespace {

// Counts nested arrays and objects: a plain value is 0, [] is 1 and [[1]] is 2. An explicit list
// replaces recursion, so deep input cannot exhaust the stack.
int depth_of(const eng::Json& j) {
    int deepest = 0;
    std::vector<std::pair<const eng::Json*, int>> todo{{&j, 0}};
    while (!todo.empty()) {
        // Copied out by value, because pop_back ends the life of the element.
        auto [v, d] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, d + 1);
        for (const eng::Json& e : *v) todo.push_back({&e, d + 1});
    }
    return deepest;
}

}  // namespace

void link_packet(std::string_view input) {
    const eng::LinkLimits limits;
    const eng::wire::Decoded d = eng::wire::decode(input, limits);
    if (!d.ok) {
        FUZZ_CHECK(!d.why.empty(), "a dropped packet says why");
        return;
    }
    const eng::wire::Packet& p = d.packet;
    FUZZ_CHECK(input.size() <= limits.max_packet, "no packet over the size cap");
    FUZZ_CHECK(depth_of(p.args) <= limits.max_depth, "no arguments over the depth cap");
    // The name is held to this rule for calls only; other kinds may carry any name.
    if (p.kind == eng::wire::Kind::call) FUZZ_CHECK(eng::wire::valid_call_name(p.name), "calls have good names");
    const std::string again = eng::wire::encode(p);
    const eng::wire::Decoded back = eng::wire::decode(again, limits);
    FUZZ_CHECK(back.ok, "a decoded packet encodes to one that decodes: " + back.why);
    FUZZ_CHECK(back.packet.kind == p.kind && back.packet.sender == p.sender && back.packet.target == p.target &&
                   back.packet.name == p.name && back.packet.args == p.args,
               "a decoded packet survives encoding");
    // Compares the two encodings with each other and not with the input, since a peer may write
    // the same packet in different bytes.
    FUZZ_CHECK(eng::wire::encode(back.packet) == again, "encoding is stable");
}

}  // namespace fuzz
