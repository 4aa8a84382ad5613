/*
 * Runs several eng::Link objects in one process over loopback and checks who hears what, from whom
 * and in what order. A link makes progress only when polled, so the tests start an action and then
 * pump the players that should be alive until a condition on their recorded events and calls
 * holds; a player left out of the pump behaves like a stalled process. A bare ENet guest injects
 * raw bytes, and the last tests exercise the wire format with no network at all.
 */
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/link.hpp"
#include "engine/util/log.hpp"
#include "engine/util/rng.hpp"

namespace {

using eng::Delivery;
using eng::Json;
using eng::Link;
using eng::LinkEvent;
using eng::LinkEventKind;

struct Call {
    std::string name;
    int sender;
    Json args;
};

// One player in the test: a link that records every event and every call it runs.
struct Player {
    // The handlers capture this, so a Player must stay at one address for as long as its link can
    // be polled.
    explicit Player(eng::LinkOptions o = {}) : link(o) {
        link.on_event = [this](const LinkEvent& e) { events.push_back(e); };
        // The captured name points to a string literal, which outlives both the loop and the
        // handler.
        for (const char* name : {"_state", "_state_reliable", "_chat", "_village"})
            link.on(name, [this, name](int sender, const Json& args) { calls.push_back({name, sender, args}); });
    }
    bool saw(LinkEventKind k, int peer) const {
        for (const auto& e : events)
            if (e.kind == k && e.peer == peer) return true;
        return false;
    }
    std::vector<Call> named(const std::string& n) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.name == n) out.push_back(c);
        return out;
    }
    Link link;
    std::vector<LinkEvent> events;
    std::vector<Call> calls;
};

// Pumps the given players until `done` holds or the time runs out.
bool pump(std::initializer_list<Player*> players, const std::function<bool()>& done, int max_ms = 4000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
    while (std::chrono::steady_clock::now() < until) {
        for (Player* p : players) p->link.poll();
        // Checked after a full round of polls, so a condition may depend on several players.
        // Conditions can also do work, such as servicing a bare ENet guest.
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// The condition never holds, so this polls for the whole time. Tests use it after a successful
// wait to let duplicates or stray calls turn up before they count what arrived.
void settle(std::initializer_list<Player*> players, int ms = 150) {
    pump(players, [] { return false; }, ms);
}

// Short timeouts let tests that wait for a silent or absent peer finish well inside pump's limit.
eng::LinkOptions quick() {
    eng::LinkOptions o;
    o.timeout_min_ms = 300;
    o.timeout_max_ms = 800;
    return o;
}

// A host and two connected guests, each seeing the other two. Ids follow from the join order, host
// 1, a 2 and b 3, so a must be online before b starts to join.
class ThreePlayers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.link.host(0, 4, "127.0.0.1"));
        ASSERT_EQ(host.link.id(), eng::HOST_ID);
        const uint16_t port = host.link.port();
        ASSERT_GT(port, 0);
        ASSERT_TRUE(a.link.join("127.0.0.1", port));
        ASSERT_TRUE(pump({&host, &a}, [&] { return a.link.online(); }));
        ASSERT_TRUE(b.link.join("127.0.0.1", port));
        // b being online is not enough: the host and a must list both of their peers too, or a
        // test could call b before a knows that it exists.
        ASSERT_TRUE(pump({&host, &a, &b}, [&] {
            return b.link.online() && a.link.peers().size() == 2 && host.link.peers().size() == 2;
        }));
    }
    Player host{quick()}, a{quick()}, b{quick()};
};

TEST_F(ThreePlayers, IdsAndPresenceEvents) {
    EXPECT_EQ(a.link.id(), 2);
    EXPECT_EQ(b.link.id(), 3);
    EXPECT_EQ(host.link.peers(), (std::vector<int>{2, 3}));
    EXPECT_EQ(a.link.peers(), (std::vector<int>{1, 3}));
    EXPECT_EQ(b.link.peers(), (std::vector<int>{1, 2}));
    // A guest hears "connected" before the host shows up as a peer, then the others.
    ASSERT_GE(b.events.size(), 3u);
    EXPECT_EQ(b.events[0].kind, LinkEventKind::connected);
    EXPECT_EQ(b.events[1].kind, LinkEventKind::peer_connected);
    EXPECT_EQ(b.events[1].peer, 1);
    EXPECT_TRUE(b.saw(LinkEventKind::peer_connected, 2));
    EXPECT_TRUE(a.saw(LinkEventKind::peer_connected, 3));
    EXPECT_TRUE(host.saw(LinkEventKind::peer_connected, 2));
    EXPECT_TRUE(host.saw(LinkEventKind::peer_connected, 3));
    EXPECT_FALSE(host.link.call(1, "_chat", Json::array()));  // never on its sender
    EXPECT_FALSE(a.link.call(2, "_chat", Json::array()));
    EXPECT_FALSE(a.link.call(9, "_chat", Json::array()));     // nobody of that id
}

TEST_F(ThreePlayers, UnreliablePresenceReachesEveryoneElse) {
    const Json st = {{"name", "Ada"}, {"map", "town"}, {"pos", {12.5, -3.0}}, {"facing", {0, 1}}, {"moving", true}};
    // Unreliable packets may be lost, so five are sent and the wait below needs just one to reach
    // each receiver. The number that arrives is left unchecked.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(a.link.call_all("_state", st, Delivery::unreliable));
    ASSERT_TRUE(pump({&host, &a, &b}, [&] { return !host.named("_state").empty() && !b.named("_state").empty(); }));
    settle({&host, &a, &b});
    EXPECT_TRUE(a.calls.empty());  // a call never runs on its sender
    for (const auto& c : host.named("_state")) {
        EXPECT_EQ(c.sender, 2);
        EXPECT_EQ(c.args, st);
    }
    for (const auto& c : b.named("_state")) {
        EXPECT_EQ(c.sender, 2);
        EXPECT_EQ(c.args, st);
    }
}

TEST_F(ThreePlayers, ReliableCallsArriveInOrderFromEachSender) {
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(host.link.call_all("_chat", Json::array({"Host", i})));
        // Even i goes out as _village and odd i as _chat: 0 village, 1 chat, 2 village. The lines
        // from a thus alternate between two names but carry one running number.
        ASSERT_TRUE(a.link.call_all(i % 2 ? "_chat" : "_village", Json::array({"Ada", i})));
    }
    auto count_from = [](const Player& p, int sender) {
        int n = 0;
        for (const auto& c : p.calls) n += c.sender == sender ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(pump({&host, &a, &b}, [&] { return count_from(b, 1) == 40 && count_from(b, 2) == 40 && count_from(host, 2) == 40; }));
    // Chat and village calls share one channel, so one sender's lines keep their order.
    for (const Player* p : {&b, &host}) {
        // One counter for each sender, because no order is checked between senders. The first call
        // from a must carry 0, the next 1, up to 39; a lost, repeated or swapped call breaks the
        // match.
        int next_from_a = 0, next_from_host = 0;
        for (const auto& c : p->calls) {
            if (c.sender == 2) {
                EXPECT_EQ(c.args[1], next_from_a++);
            }
            if (c.sender == 1) {
                EXPECT_EQ(c.args[1], next_from_host++);
            }
        }
    }
    EXPECT_EQ(count_from(a, 1), 40);
    EXPECT_EQ(count_from(a, 2), 0);
}

TEST_F(ThreePlayers, OneGuestToAnotherGoesThroughTheHostOnly) {
    // The call must pass through the host without running there: the host ends up with one call,
    // the ping from 3, and not a's visit.
    ASSERT_TRUE(a.link.call(3, "_village", Json{{"t", "visit"}}));
    ASSERT_TRUE(b.link.call(1, "_village", Json{{"t", "ping"}}));
    ASSERT_TRUE(host.link.call(2, "_village", Json{{"t", "island"}}));
    ASSERT_TRUE(pump({&host, &a, &b}, [&] { return b.calls.size() == 1 && host.calls.size() == 1 && a.calls.size() == 1; }));
    settle({&host, &a, &b});
    ASSERT_EQ(b.calls.size(), 1u);
    EXPECT_EQ(b.calls[0].sender, 2);
    EXPECT_EQ(b.calls[0].args["t"], "visit");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].sender, 3);
    ASSERT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(a.calls[0].sender, 1);
}

TEST_F(ThreePlayers, LeavingGuestAndClosingHost) {
    b.link.close();
    EXPECT_FALSE(b.link.online());
    ASSERT_TRUE(pump({&host, &a}, [&] { return host.saw(LinkEventKind::peer_left, 3) && a.saw(LinkEventKind::peer_left, 3); }));
    EXPECT_EQ(a.link.peers(), (std::vector<int>{1}));
    host.link.close();
    ASSERT_TRUE(pump({&a}, [&] { return a.saw(LinkEventKind::host_gone, 1); }, 2000));
    EXPECT_EQ(a.link.state(), Link::State::offline);
    EXPECT_FALSE(a.link.call_all("_chat", Json::array()));
}

TEST_F(ThreePlayers, AHostThatFallsSilentIsGone) {
    // The host stops answering, as a killed process would: only the guests are pumped.
    ASSERT_TRUE(pump({&a, &b}, [&] { return a.saw(LinkEventKind::host_gone, 1) && b.saw(LinkEventKind::host_gone, 1); }, 6000));
    EXPECT_FALSE(a.link.online());
    // The guests were already online, so the loss is reported as host_gone and not as a failed
    // attempt to connect.
    EXPECT_FALSE(a.saw(LinkEventKind::connect_failed, 1));
}

// A guest built from bare ENet, so it can send whatever bytes it likes.
struct RogueGuest {
    // Opens a client host with one peer slot and two channels. The connect call only starts the
    // handshake, which finishes while service runs. server stays null if either step fails.
    explicit RogueGuest(uint16_t port) {
        enet = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress addr{};
        enet_address_set_host_ip(&addr, "127.0.0.1");
        addr.port = port;
        server = enet ? enet_host_connect(enet, &addr, 2, 0) : nullptr;
    }
    ~RogueGuest() {
        if (enet) enet_host_destroy(enet);
    }
    void service() {
        ENetEvent ev;
        // A timeout of 0 never waits; the loop empties the queue of events. A received packet
        // belongs to the caller, so it must be destroyed here even though its content is ignored.
        while (enet_host_service(enet, &ev, 0) > 0) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
        }
    }
    void send(const std::string& bytes, bool reliable = true) {
        ENetPacket* pk = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // Reliable bytes use channel 0 and the rest channel 1. The packet belongs to ENet once it
        // is queued and must not be touched again.
        enet_peer_send(server, reliable ? 0 : 1, pk);
        enet_host_flush(enet);
    }
    ENetHost* enet = nullptr;
    ENetPeer* server = nullptr;
    bool connected = false;
};

TEST_F(ThreePlayers, AGuestThatClaimsAnotherSenderIsNotBelieved) {
    b.link.close();
    ASSERT_TRUE(pump({&host, &a}, [&] { return a.link.peers().size() == 1; }));
    RogueGuest rogue(host.link.port());
    ASSERT_NE(rogue.server, nullptr);
    ASSERT_TRUE(pump({&host, &a}, [&] {
        rogue.service();
        return rogue.connected && a.link.peers().size() == 2;
    }));
    const int rogue_id = a.link.peers().back();
    EXPECT_EQ(rogue_id, 4);  // ids are not reused
    // It claims to be the host, and then guest 2 in a call aimed at guest 2.
    rogue.send(eng::wire::encode({eng::wire::Kind::call, 1, 0, "_chat", Json::array({"Host", "obey"})}));
    rogue.send(eng::wire::encode({eng::wire::Kind::call, 2, 2, "_chat", Json::array({"Ada", "me"})}));
    // Target 0 reaches everyone, target 2 only a. So a runs both calls and the host just the
    // first, which makes two and one.
    ASSERT_TRUE(pump({&host, &a}, [&] {
        rogue.service();
        return a.calls.size() == 2 && host.calls.size() == 1;
    }));
    // The id comes from the connection the packet arrived on; the sender written in the packet has
    // no effect.
    for (const auto& c : a.calls) EXPECT_EQ(c.sender, rogue_id);
    EXPECT_EQ(host.calls[0].sender, rogue_id);
}

TEST_F(ThreePlayers, MalformedPacketsAreDroppedWithOneLineEach) {
    RogueGuest rogue(host.link.port());
    ASSERT_TRUE(pump({&host, &a, &b}, [&] {
        rogue.service();
        return rogue.connected && host.link.peers().size() == 3;
    }));
    using eng::wire::Kind;
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "[";
    std::string bad_magic = eng::wire::encode({Kind::call, 0, 0, "_chat", Json::array()});
    bad_magic[0] = 'X';
    std::string cut = eng::wire::encode({Kind::call, 0, 0, "_chat", Json::array()});
    cut[11] = char(200);  // a name longer than the packet
    // The entries fail at different stages: too short, wrong header, a bad name, overlong strings
    // or keys, deep nesting, broken JSON or UTF-8. The welcome and peer_del packets are well
    // formed but are not accepted from a guest.
    const std::vector<std::string> junk = {
        "",
        "Q",
        bad_magic,
        cut,
        eng::wire::encode({Kind::call, 0, 0, "../etc", Json::array()}),
        eng::wire::encode({Kind::call, 0, 0, "_chat", Json::array({std::string(5000, 'x')})}),
        eng::wire::encode({Kind::call, 0, 0, "_chat", Json::object({{std::string(5000, 'k'), 1}})}),
        eng::wire::encode({Kind::call, 0, 0, "_chat", {}}) + deep,
        eng::wire::encode({Kind::call, 0, 0, "_chat", {}}) + "{\"a\":",
        eng::wire::encode({Kind::call, 0, 0, "_chat", {}}) + "[\"\xff\xfe\"]",
        eng::wire::encode({Kind::welcome, 0, 2, "", Json::array()}),
        eng::wire::encode({Kind::peer_del, 0, 2, "", {}}),
        eng::wire::encode({Kind::call, 0, 0, "_chat", Json::array({std::string(20000, 'y')})}),
    };
    eng::LogCapture log;
    for (const auto& j : junk) rogue.send(j);
    // The good call travels last on the same reliable channel. Once it has run, the junk sent
    // before it has been handled, and the sender is shown to be still connected.
    rogue.send(eng::wire::encode({Kind::call, 0, 0, "_chat", Json::array({"Rex", "hi"})}));
    ASSERT_TRUE(pump({&host, &a, &b}, [&] {
        rogue.service();
        return host.calls.size() == 1 && a.calls.size() == 1 && b.calls.size() == 1;
    }));
    settle({&host, &a, &b});
    EXPECT_EQ(host.link.dropped(), int(junk.size()));
    EXPECT_EQ(log.lines().size(), junk.size());
    for (const auto& line : log.texts()) EXPECT_NE(line.find("link: dropped a packet from peer 4"), std::string::npos) << line;
    for (const Player* p : {&host, &a, &b}) {
        ASSERT_EQ(p->calls.size(), 1u);
        EXPECT_EQ(p->calls[0].args, Json::array({"Rex", "hi"}));
    }
    EXPECT_EQ(a.link.dropped(), 0);  // nothing malformed was passed on
}

TEST(LinkFailures, NobodyThereFullHostAndBusyPort) {
    Player host(quick());
    ASSERT_TRUE(host.link.host(0, 1, "127.0.0.1"));
    const uint16_t port = host.link.port();
    Link second;
    EXPECT_FALSE(second.host(port, 4, "127.0.0.1"));
    EXPECT_FALSE(second.online());
    EXPECT_FALSE(second.join("", port));

    Player first(quick()), extra(quick());
    ASSERT_TRUE(first.link.join("127.0.0.1", port));
    ASSERT_TRUE(pump({&host, &first}, [&] { return first.link.online(); }));
    // join returns true although the host is full: it only reports that the attempt has started.
    // The refusal comes later as a connect_failed event.
    ASSERT_TRUE(extra.link.join("127.0.0.1", port));
    EXPECT_EQ(extra.link.state(), Link::State::joining);
    ASSERT_TRUE(pump({&host, &first, &extra}, [&] { return extra.saw(LinkEventKind::connect_failed, 1); }, 3000));
    EXPECT_EQ(host.link.peers(), (std::vector<int>{2}));
    EXPECT_FALSE(first.saw(LinkEventKind::peer_connected, 3));

    host.link.close();
    Player lonely(quick());
    ASSERT_TRUE(lonely.link.join("127.0.0.1", port));
    ASSERT_TRUE(pump({&lonely}, [&] { return lonely.saw(LinkEventKind::connect_failed, 1); }, 5000));
    EXPECT_EQ(lonely.link.state(), Link::State::offline);
}

TEST(LinkLimits, OversizedCallsAreNotSentAndHandlersMayCloseTheLink) {
    eng::LinkOptions small = quick();
    small.limits.max_packet = 256;
    Player host(small), guest(small);
    ASSERT_TRUE(host.link.host(0, 2, "127.0.0.1"));
    ASSERT_TRUE(guest.link.join("127.0.0.1", host.link.port()));
    ASSERT_TRUE(pump({&host, &guest}, [&] { return guest.link.online() && !host.link.peers().empty(); }));
    eng::LogCapture log;
    // The 300 characters alone exceed the 256-byte packet limit, so the call is refused before
    // sending and returns false.
    EXPECT_FALSE(guest.link.call_all("_chat", Json::array({std::string(300, 'x')})));
    EXPECT_TRUE(log.contains("not sent"));
    // A handler that leaves drops the rest of the frame's calls.
    guest.link.on("_chat", [&](int, const Json&) {
        guest.calls.push_back({"_chat", 0, {}});
        guest.link.close();
    });
    // Both calls are queued before any polling, so they can reach the guest in the same poll. The
    // first one closes the link, and the second must then not run.
    ASSERT_TRUE(host.link.call_all("_chat", Json::array({1})));
    ASSERT_TRUE(host.link.call_all("_chat", Json::array({2})));
    ASSERT_TRUE(pump({&host, &guest}, [&] { return !guest.calls.empty(); }));
    settle({&host, &guest});
    EXPECT_EQ(guest.calls.size(), 1u);
    EXPECT_FALSE(guest.link.online());
}

TEST(LinkWire, ValuesKeepTheirKindsAndHeadersRoundTrip) {
    const Json args = {{"i", 3}, {"r", 3.0}, {"t", "3"}, {"big", int64_t(1) << 40}, {"neg", -7}, {"b", false},
                       {"list", {1, 2.5, "x", nullptr}}, {"name", "Zoë"}};
    const auto bytes = eng::wire::encode({eng::wire::Kind::call, 7, 9, "_state", args});
    auto d = eng::wire::decode(bytes, {});
    ASSERT_TRUE(d.ok) << d.why;
    EXPECT_EQ(d.packet.sender, 7u);
    EXPECT_EQ(d.packet.target, 9u);
    EXPECT_EQ(d.packet.name, "_state");
    EXPECT_EQ(d.packet.args, args);
    EXPECT_TRUE(d.packet.args["i"].is_number_integer());
    EXPECT_TRUE(d.packet.args["r"].is_number_float());
    EXPECT_TRUE(d.packet.args["t"].is_string());
    EXPECT_EQ(d.packet.args["big"].get<int64_t>(), int64_t(1) << 40);
    // Order of keys is kept.
    EXPECT_EQ(d.packet.args.begin().key(), "i");
}

TEST(LinkWire, DecoderSurvivesRandomAndMutatedBytes) {
    eng::Rng rng(1234);
    const eng::LinkLimits limits;
    const auto good = eng::wire::encode(
        {eng::wire::Kind::call, 0, 0, "_state", Json{{"pos", {1.5, 2}}, {"map", "town"}, {"deep", {{{"a", {1}}}}}}});
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        if (round % 2) {
            bytes = good;
            const int flips = int(rng.range(1, 6));
            for (int f = 0; f < flips; ++f) bytes[size_t(rng.index(int64_t(bytes.size())))] = char(rng.range(0, 255));
            if (rng.chance(0.2)) bytes.resize(size_t(rng.index(int64_t(bytes.size()) + 1)));
        } else {
            bytes.resize(size_t(rng.range(0, 64)));
            for (auto& c : bytes) c = char(rng.range(0, 255));
            // Pure noise would nearly always fail on the first bytes. About half of the longer
            // inputs therefore get a plausible header, up to the name length at index 11, so the
            // later checks are reached too; that needs at least 12 bytes.
            if (rng.chance(0.5) && bytes.size() >= 12) {
                bytes[0] = char(eng::wire::MAGIC);
                bytes[1] = char(eng::wire::VERSION);
                bytes[2] = char(rng.range(1, 4));
                bytes[11] = char(rng.range(0, 8));
            }
        }
        auto d = eng::wire::decode(bytes, limits);
        if (!d.ok) {
            EXPECT_FALSE(d.why.empty());
            continue;
        }
        ++accepted;
        // What gets through is within the limits and names a proper call.
        if (d.packet.kind == eng::wire::Kind::call) {
            EXPECT_TRUE(eng::wire::valid_call_name(d.packet.name));
        }
        // Ids are unsigned on the wire but int in the link, so a larger value would turn negative.
        EXPECT_LE(d.packet.sender, uint32_t(INT32_MAX));
    }
    EXPECT_GT(accepted, 0);  // some mutations only touch the header or a value
}

}  // namespace
