#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/util/signal.hpp"

namespace {

TEST(Signal, ScopedConnectionsEndWithEitherSide) {
    std::vector<int> got;
    eng::Connection outlives;
    {
        eng::Signal<int> sig;
        {
            eng::Connection c = sig.connect([&](int v) { got.push_back(v); });
            sig.emit(1);
        }
        sig.emit(2);  // the connection went out of scope
        EXPECT_EQ(got, std::vector<int>({1}));
        outlives = sig.connect([&](int v) { got.push_back(v * 10); });
        sig.connect([&](int v) { got.push_back(v * 100); }).release();  // kept for the signal's life
        sig.emit(3);
        EXPECT_EQ(got, std::vector<int>({1, 30, 300}));
    }
    EXPECT_FALSE(outlives.connected());
    outlives.disconnect();  // the signal is gone: nothing to do, nothing touched
}

TEST(Signal, SlotsMayDisconnectConnectAndDestroyDuringEmit) {
    eng::Signal<> sig;
    std::vector<std::string> log;
    eng::Connection a, b, added;
    a = sig.connect([&] {
        log.push_back("a");
        a.disconnect();  // itself
        b.disconnect();  // a later slot: skipped in this very emit
        added = sig.connect([&] { log.push_back("new"); });
    });
    b = sig.connect([&] { log.push_back("b"); });
    auto c = sig.connect([&] { log.push_back("c"); });
    sig.emit();
    EXPECT_EQ(log, std::vector<std::string>({"a", "c"}));  // a slot added during an emit waits
    log.clear();
    sig.emit();
    EXPECT_EQ(log, std::vector<std::string>({"c", "new"}));

    // A slot that destroys the object owning the signal, with slots still to run.
    struct Owner {
        eng::Signal<int> hit;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    owner->hit.connect([&](int) { owner.reset(); }).release();
    owner->hit.connect([&](int v) { after += v; }).release();
    owner->hit.emit(5);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 5);
}

TEST(Signal, TrackedSlotsStopWhenTheirLifeEnds) {
    eng::Signal<int> sig;
    int sum = 0;
    auto life = std::make_shared<int>(0);
    const uint64_t id = sig.connect(eng::Life(life), [&](int v) { sum += v; });
    auto other = std::make_shared<int>(0);
    const uint64_t id2 = sig.connect(eng::Life(other), [&](int v) { sum += 100 * v; });
    sig.emit(1);
    EXPECT_EQ(sum, 101);
    life.reset();
    sig.emit(2);
    EXPECT_EQ(sum, 301);
    EXPECT_EQ(sig.slot_count(), 1u);
    sig.disconnect(id2);
    sig.disconnect(id);  // already dropped: harmless
    sig.emit(3);
    EXPECT_EQ(sum, 301);
}

}  // namespace
