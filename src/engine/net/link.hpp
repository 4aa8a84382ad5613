#pragma once
// Players on one network over UDP (ENet): one hosts, the others join. Remote calls go by name
// with JSON arguments, reliable and ordered on one shared channel or unreliable and ordered on
// another. The host is peer 1 and gives each guest its id; guests reach each other through the
// host, which stamps the true sender on everything it relays, so a receiver learns who sent a
// call from the link and never from the packet. Pumped once a frame from the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/net/link_wire.hpp"
#include "engine/util/json.hpp"

struct _ENetHost;
struct _ENetPeer;

namespace eng {

constexpr int HOST_ID = 1;

enum class LinkEventKind {
    peer_connected,  // another player is there (on a guest: the host first, then the others)
    peer_left,
    connected,       // guest: the host took us in; id() is known
    connect_failed,  // guest: no host answered, or it was full
    host_gone,       // guest: the host closed or fell silent
};
const char* link_event_name(LinkEventKind k);

struct LinkEvent {
    LinkEventKind kind;
    int peer = 0;
};

enum class Delivery { reliable, unreliable };

struct LinkOptions {
    LinkLimits limits;
    // A peer silent this long counts as gone (ENet's minimum and maximum time-outs).
    uint32_t timeout_min_ms = 5000;
    uint32_t timeout_max_ms = 10000;
};

class Link {
public:
    enum class State { offline, hosting, joining, joined };
    using CallHandler = std::function<void(int sender, const Json& args)>;

    explicit Link(LinkOptions options = {});
    ~Link();  // close()
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Listens on `port` (0: the system picks one, see port()) on every interface, or only on
    // bind_ip, for at most max_players guests. Leaves any earlier connection first.
    bool host(uint16_t port, int max_players, std::string_view bind_ip = "");
    // Starts joining; connected or connect_failed follows from poll().
    bool join(std::string_view address, uint16_t port);
    // Tells the peers and drops the connection. Events still queued are not delivered.
    void close();
    // Sends what is queued, takes in what arrived and delivers events and calls, in order.
    void poll();

    State state() const { return _state; }
    bool online() const { return _state == State::hosting || _state == State::joined; }
    bool is_host() const { return _state == State::hosting; }
    int id() const { return _id; }             // 1 on the host, ours once joined, else 0
    uint16_t port() const { return _port; }    // the port listened on or joined
    std::vector<int> peers() const;            // everyone else known, by id
    int dropped() const { return _dropped; }   // malformed or refused packets so far

    std::function<void(const LinkEvent&)> on_event;
    void on(std::string name, CallHandler handler);  // one handler per call name
    void off(const std::string& name) { _handlers.erase(name); }

    // A call never runs on its sender: calling yourself is refused, "all" means all others.
    // False when offline, the peer is unknown, or the packet would pass the size cap.
    bool call(int peer, std::string_view name, const Json& args, Delivery d = Delivery::reliable);
    bool call_all(std::string_view name, const Json& args, Delivery d = Delivery::reliable);

    const LinkOptions& options() const { return _opt; }

private:
    struct Item {
        bool is_call = false;
        LinkEvent event{LinkEventKind::peer_connected, 0};
        int sender = 0;
        std::string name;
        Json args;
    };

    void teardown(bool tell_peers);
    bool send_to(_ENetPeer* peer, const std::string& bytes, Delivery d);
    bool send_packet(_ENetPeer* peer, const wire::Packet& p, Delivery d);
    void drop(int from, const std::string& why);
    void host_receive(_ENetPeer* peer, std::string_view bytes, int channel, std::vector<Item>& out);
    void guest_receive(std::string_view bytes, std::vector<Item>& out);
    void set_timeouts(_ENetPeer* peer) const;

    LinkOptions _opt;
    State _state = State::offline;
    _ENetHost* _enet = nullptr;
    _ENetPeer* _server = nullptr;           // guest: the host
    std::map<int, _ENetPeer*> _guests;      // host: guests by id
    std::set<int> _known;                   // guest: the other players
    int _id = 0, _next_id = 2, _max_players = 0, _dropped = 0;
    uint16_t _port = 0;
    uint64_t _generation = 0;               // bumped by host/join/close: stale items are dropped
    std::unordered_map<std::string, CallHandler> _handlers;
};

}  // namespace eng
