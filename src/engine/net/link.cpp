/*
 * Runs a star-shaped ENet session: guests hold one connection, to the host, which numbers them and
 * relays calls between them. poll() drives it: it drains ENet, lets host_receive or guest_receive
 * turn packets into Items, and only then runs on_event and the named handlers, in arrival order.
 * host() is ready at once, while join() merely starts connecting, and the guest is in when the
 * host's welcome arrives. close() raises _generation so that a poll() in progress drops the items
 * it still holds.
 */
#include "engine/net/link.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

namespace eng {

namespace {

// ENet keeps order per channel only, so an unreliable call may overtake a reliable packet, the
// welcome included.
constexpr uint8_t CH_RELIABLE = 0, CH_UNRELIABLE = 1, CHANNELS = 2;
constexpr uint32_t REASON_FULL = 1;

bool enet_up() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (ok) std::atexit(enet_deinitialize);
    });
    return ok;
}

// The id sits directly in the data pointer, so there is nothing to free. A null pointer reads as
// 0, which means a peer that was not let in.
int peer_id(const ENetPeer* p) { return int(reinterpret_cast<intptr_t>(p->data)); }

}  // namespace

const char* link_event_name(LinkEventKind k) {
    switch (k) {
        case LinkEventKind::peer_connected: return "peer connected";
        case LinkEventKind::peer_left: return "peer left";
        case LinkEventKind::connected: return "connected";
        case LinkEventKind::connect_failed: return "connect failed";
        case LinkEventKind::host_gone: return "host gone";
    }
    return "?";
}

Link::Link(LinkOptions options) : _opt(options) {}

Link::~Link() { close(); }

void Link::on(std::string name, CallHandler handler) { _handlers[std::move(name)] = std::move(handler); }

std::vector<int> Link::peers() const {
    std::vector<int> ids;
    if (_state == State::hosting)
        for (const auto& [id, p] : _guests) ids.push_back(id);
    if (_state == State::joined) ids.assign(_known.begin(), _known.end());
    return ids;
}

// The 0 leaves ENet's own timeout limit in place. A maximum below the minimum is raised to it:
// 5000 and 3000 become 5000 and 5000.
void Link::set_timeouts(ENetPeer* peer) const {
    enet_peer_timeout(peer, 0, _opt.timeout_min_ms, std::max(_opt.timeout_min_ms, _opt.timeout_max_ms));
}

bool Link::host(uint16_t port, int max_players, std::string_view bind_ip) {
    close();
    if (!enet_up()) return false;
    ENetAddress addr{};
    addr.host = ENET_HOST_ANY;
    addr.port = port;
    if (!bind_ip.empty() && enet_address_set_host_ip(&addr, std::string(bind_ip).c_str()) != 0) return false;
    _max_players = std::clamp(max_players, 1, 4000);  // ENet numbers at most 4095 peers
    // One slot more than the cap, so a player over it hears "full" at once instead of timing out.
    _enet = enet_host_create(&addr, size_t(_max_players) + 1, CHANNELS, 0, 0);
    if (!_enet) return false;
    _enet->maximumPacketSize = _opt.limits.max_packet * 2;
    _port = _enet->address.port;
    _state = State::hosting;
    _id = HOST_ID;
    _next_id = 2;
    return true;
}

// True means only that the attempt began; poll() later reports connected or connect_failed.
// Looking up a host name here can block.
bool Link::join(std::string_view address, uint16_t port) {
    close();
    if (!enet_up() || address.empty()) return false;
    ENetAddress addr{};
    if (enet_address_set_host(&addr, std::string(address).c_str()) != 0) return false;
    addr.port = port;
    _enet = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (!_enet) return false;
    _enet->maximumPacketSize = _opt.limits.max_packet * 2;
    _server = enet_host_connect(_enet, &addr, CHANNELS, 0);
    if (!_server) {
        teardown(false);
        return false;
    }
    set_timeouts(_server);
    _port = port;
    _state = State::joining;
    return true;
}

void Link::close() {
    ++_generation;
    teardown(true);
}

// Leaves _generation alone, so poll() can use it for a lost host and still deliver the items
// gathered. The peers belong to the ENet host, hence the cleared pointers and maps.
void Link::teardown(bool tell_peers) {
    if (_enet) {
        if (tell_peers) {
            for (size_t i = 0; i < _enet->peerCount; ++i) {
                ENetPeer* p = &_enet->peers[i];
                if (p->state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect(p, 0);
            }
            // Nothing services this host again, so the notices have to go out now.
            enet_host_flush(_enet);
        }
        enet_host_destroy(_enet);
    }
    _enet = nullptr;
    _server = nullptr;
    _guests.clear();
    _known.clear();
    _state = State::offline;
    _id = 0;
}

// A queued packet belongs to ENet; one that enet_peer_send refuses is still ours to destroy. True
// means queued, not delivered.
bool Link::send_to(ENetPeer* peer, const std::string& bytes, Delivery d) {
    const bool reliable = d == Delivery::reliable;
    ENetPacket* pk = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!pk) return false;
    if (enet_peer_send(peer, reliable ? CH_RELIABLE : CH_UNRELIABLE, pk) != 0) {
        enet_packet_destroy(pk);
        return false;
    }
    return true;
}

bool Link::send_packet(ENetPeer* peer, const wire::Packet& p, Delivery d) { return send_to(peer, wire::encode(p), d); }

// The size is checked on the encoded bytes, and a packet of exactly max_packet passes. A negative
// peer is clamped so that it does not wrap to a huge target; on a host the lookup in _guests then
// refuses it.
bool Link::call(int peer, std::string_view name, const Json& args, Delivery d) {
    if (!online() || peer == _id || !wire::valid_call_name(name)) return false;
    wire::Packet p{wire::Kind::call, uint32_t(_id), uint32_t(std::max(peer, 0)), std::string(name), args};
    const std::string bytes = wire::encode(p);
    if (bytes.size() > _opt.limits.max_packet) {
        log_warn(strf("link: call %s not sent: %zu bytes is over %zu", p.name.c_str(), bytes.size(),
                      _opt.limits.max_packet));
        return false;
    }
    if (_state == State::hosting) {
        auto it = _guests.find(peer);
        return it != _guests.end() && send_to(it->second, bytes, d);
    }
    if (peer != HOST_ID && !_known.count(peer)) return false;
    return send_to(_server, bytes, d);  // the host passes it on
}

// A guest sends one packet with target 0 and the host spreads it. On a host the result is true
// even with no guests or when a single send failed. The caller's own handler does not run.
bool Link::call_all(std::string_view name, const Json& args, Delivery d) {
    if (!online() || !wire::valid_call_name(name)) return false;
    wire::Packet p{wire::Kind::call, uint32_t(_id), 0, std::string(name), args};
    const std::string bytes = wire::encode(p);
    if (bytes.size() > _opt.limits.max_packet) {
        log_warn(strf("link: call %s not sent: %zu bytes is over %zu", p.name.c_str(), bytes.size(),
                      _opt.limits.max_packet));
        return false;
    }
    if (_state == State::joined) return send_to(_server, bytes, d);
    for (const auto& [id, peer] : _guests) send_to(peer, bytes, d);
    return true;
}

void Link::drop(int from, const std::string& why) {
    ++_dropped;
    log_warn(strf("link: dropped a packet from peer %d: %s", from, why.c_str()));
}

// Routes by target. From guest 2, with 3 and 4 present, target 0 goes to 3 and 4 and also runs
// here, target 3 goes to 3 alone, and HOST_ID runs here alone. A target that no guest has goes
// nowhere and is not counted as dropped.
void Link::host_receive(ENetPeer* peer, std::string_view bytes, int channel, std::vector<Item>& out) {
    const int from = peer_id(peer);
    if (from < 2) return;  // a packet from a slot that was never let in
    auto d = wire::decode(bytes, _opt.limits);
    if (!d.ok) return drop(from, d.why);
    wire::Packet& p = d.packet;
    if (p.kind != wire::Kind::call) return drop(from, "a guest sent a host's packet");
    const Delivery how = channel == CH_RELIABLE ? Delivery::reliable : Delivery::unreliable;
    const int target = int(p.target);
    if (target == from) return;  // never runs on its sender
    // Whatever the guest wrote, the sender is the peer the packet came from.
    p.sender = uint32_t(from);
    if (target == 0 || target != HOST_ID) {
        const std::string relay = wire::encode(p);
        for (const auto& [id, g] : _guests)
            if (id != from && (target == 0 || id == target)) send_to(g, relay, how);
    }
    // Comes last because it moves the name and arguments out of the packet that the relay encodes.
    if (target == 0 || target == HOST_ID) out.push_back({true, {}, from, std::move(p.name), std::move(p.args)});
}

void Link::guest_receive(std::string_view bytes, std::vector<Item>& out) {
    auto d = wire::decode(bytes, _opt.limits);
    if (!d.ok) return drop(HOST_ID, d.why);
    wire::Packet& p = d.packet;
    const int target = int(p.target);
    switch (p.kind) {
        case wire::Kind::welcome: {
            if (_state != State::joining || target < 2) return drop(HOST_ID, "unexpected welcome");
            _state = State::joined;
            _id = target;
            // The events come in a fixed order: connected, then the host as a peer, then the other
            // guests. Own id, host and repeats in the list are skipped.
            out.push_back({false, {LinkEventKind::connected, HOST_ID}, 0, "", {}});
            _known.insert(HOST_ID);
            out.push_back({false, {LinkEventKind::peer_connected, HOST_ID}, 0, "", {}});
            for (const auto& v : p.args) {
                const int id = int(v.get<int64_t>());
                if (id == _id || id == HOST_ID || !_known.insert(id).second) continue;
                out.push_back({false, {LinkEventKind::peer_connected, id}, 0, "", {}});
            }
            return;
        }
        // insert and erase report whether the set changed, so a repeated notice raises no second
        // event.
        case wire::Kind::peer_add:
            if (_state == State::joined && target != _id && target != HOST_ID && _known.insert(target).second)
                out.push_back({false, {LinkEventKind::peer_connected, target}, 0, "", {}});
            return;
        case wire::Kind::peer_del:
            if (_state == State::joined && target != HOST_ID && _known.erase(target))
                out.push_back({false, {LinkEventKind::peer_left, target}, 0, "", {}});
            return;
        case wire::Kind::call: {
            if (_state != State::joined) return;  // unreliable traffic can beat the welcome
            const int sender = int(p.sender);
            if (sender == _id || sender < 1) return drop(HOST_ID, "call with a bad sender");
            out.push_back({true, {}, sender, std::move(p.name), std::move(p.args)});
            return;
        }
    }
}

void Link::poll() {
    if (!_enet) return;
    const uint64_t gen = _generation;
    // Collected first and run after the loop, so a handler may close or restart the link without
    // pulling _enet from under enet_host_service.
    std::vector<Item> items;
    bool lost_host = false;
    ENetEvent ev;
    while (_enet && enet_host_service(_enet, &ev, 0) > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (_state != State::hosting) break;  // a guest waits for the welcome
                if (int(_guests.size()) >= _max_players) {
                    // The peer's data stays null, so its packets are ignored and its disconnect
                    // raises no event.
                    enet_peer_disconnect_later(ev.peer, REASON_FULL);
                    break;
                } else {
                    const int id = _next_id++;
                    ev.peer->data = reinterpret_cast<void*>(intptr_t(id));
                    set_timeouts(ev.peer);
                    // The newcomer enters _guests only after these sends. With 2 and 3 present,
                    // newcomer 4 gets a welcome listing 2 and 3, and those two get peer_add for 4.
                    // The welcome goes first on the reliable channel, which puts it ahead of later
                    // reliable calls.
                    Json others = Json::array();
                    for (const auto& [gid, g] : _guests) others.push_back(gid);
                    send_packet(ev.peer, {wire::Kind::welcome, HOST_ID, uint32_t(id), "", others}, Delivery::reliable);
                    for (const auto& [gid, g] : _guests)
                        send_packet(g, {wire::Kind::peer_add, HOST_ID, uint32_t(id), "", {}}, Delivery::reliable);
                    _guests[id] = ev.peer;
                    items.push_back({false, {LinkEventKind::peer_connected, id}, 0, "", {}});
                }
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (_state == State::hosting) {
                    const int id = peer_id(ev.peer);
                    // ENet reuses peer slots, so an old id left here would pass for that of the
                    // next connection.
                    ev.peer->data = nullptr;
                    if (id >= 2 && _guests.erase(id)) {
                        for (const auto& [gid, g] : _guests)
                            send_packet(g, {wire::Kind::peer_del, HOST_ID, uint32_t(id), "", {}}, Delivery::reliable);
                        items.push_back({false, {LinkEventKind::peer_left, id}, 0, "", {}});
                    }
                } else if (ev.peer == _server) {
                    const bool was_in = _state == State::joined;
                    items.push_back(
                        {false, {was_in ? LinkEventKind::host_gone : LinkEventKind::connect_failed, HOST_ID}, 0, "", {}});
                    lost_host = true;
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                std::string_view bytes(reinterpret_cast<const char*>(ev.packet->data), ev.packet->dataLength);
                if (_state == State::hosting) host_receive(ev.peer, bytes, ev.channelID, items);
                else if (ev.peer == _server) guest_receive(bytes, items);
                // ENet gives the packet to the receiver. bytes points into it, so it is destroyed
                // only after the receive call has decoded it.
                enet_packet_destroy(ev.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
        if (lost_host) break;
    }
    // The generation stays the same here, so calls that came before the loss and the final
    // host_gone are still handed out below.
    if (lost_host) teardown(false);
    if (_enet) enet_host_flush(_enet);
    for (auto& it : items) {
        // With three items gathered, if the handler of the first calls close(), the other two are
        // thrown away.
        if (_generation != gen) break;  // a handler closed or restarted the link
        if (!it.is_call) {
            if (on_event) on_event(it.event);
            continue;
        }
        auto h = _handlers.find(it.name);
        if (h == _handlers.end()) {
            log_warn(strf("link: no call named %s (from peer %d)", it.name.c_str(), it.sender));
            continue;
        }
        CallHandler handler = h->second;  // a handler may replace itself
        handler(it.sender, it.args);
    }
}

}  // namespace eng
