/*
 * Pins down how a Signal and its Connection handles behave: call order, scoped disconnection, slot
 * changes in the middle of an emit, and either side dying first. The tests connect lambdas that
 * record into a local vector or counter, emit, and compare the record. A Connection owns its
 * slot's place in the signal, so the returned handle must be kept for as long as the slot should
 * be called.
 */
#include "engine/util/signal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using eng::Connection;
using eng::Signal;

TEST(SignalContract, CallsSlotsInConnectOrderWithTheArguments) {
    Signal<std::string, int> s;
    std::vector<std::string> got;
    Connection a = s.connect([&](const std::string& t, int n) { got.push_back("a" + t + std::to_string(n)); });
    // This slot takes its text by value and the one above by const reference; both must see the
    // same argument.
    Connection b = s.connect([&](std::string t, int n) { got.push_back("b" + t + std::to_string(n)); });
    s.emit("x", 1);
    s.emit("y", 2);
    EXPECT_EQ(got, (std::vector<std::string>{"ax1", "bx1", "ay2", "by2"}));
}

TEST(SignalContract, ScopedConnectionsDisconnect) {
    Signal<> s;
    int calls = 0;
    {
        Connection c = s.connect([&] { ++calls; });
        EXPECT_TRUE(c.connected());
        s.emit();
    }
    s.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.slot_count(), 0u);

    Connection c = s.connect([&] { ++calls; });
    Connection moved = std::move(c);
    EXPECT_FALSE(c.connected());
    EXPECT_TRUE(moved.connected());
    s.emit();
    EXPECT_EQ(calls, 2);
    moved.disconnect();
    EXPECT_FALSE(moved.connected());
    s.emit();
    EXPECT_EQ(calls, 2);

    // Assigning over a live connection drops the old slot.
    Connection first = s.connect([&] { calls += 10; });
    first = s.connect([&] { calls += 100; });
    s.emit();
    // 2 + 100 = 102; with the old slot still connected it would be 112.
    EXPECT_EQ(calls, 102);
}

TEST(SignalContract, SlotsMayDisconnectThemselvesAndOthersDuringEmit) {
    Signal<> s;
    std::vector<std::string> got;
    // Declared ahead of the slots because the first lambda refers to a and c, and c is connected
    // only later.
    Connection a, b, c;
    a = s.connect([&] {
        got.push_back("a");
        a.disconnect();  // itself
        c.disconnect();  // a later one: not called in this emit either
    });
    b = s.connect([&] { got.push_back("b"); });
    c = s.connect([&] { got.push_back("c"); });
    s.emit();
    s.emit();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(s.slot_count(), 1u);
}

TEST(SignalContract, SlotsConnectedDuringEmitWaitForTheNextAndNestedEmitsWork) {
    Signal<int> s;
    std::vector<int> got;
    std::vector<Connection> extra;
    Connection a = s.connect([&](int n) {
        got.push_back(n);
        // Only the outer call connects and emits again; the nested call arrives with 2 and stops
        // here, so there is no endless recursion.
        if (n == 1) {
            extra.push_back(s.connect([&](int m) { got.push_back(100 + m); }));
            s.emit(2);  // nested: the new slot is not yet part of the outer emit
        }
    });
    s.emit(1);
    // 1 comes from the outer emit, 2 and 102 from the nested one. A 101 at the end would mean the
    // outer emit had picked up the new slot.
    EXPECT_EQ(got, (std::vector<int>{1, 2, 102}));
    got.clear();
    s.emit(3);
    EXPECT_EQ(got, (std::vector<int>{3, 103}));
}

// An owner that dies inside its own slot (a world part freed by what it observes).
TEST(SignalContract, OwnerDestroyedDuringEmitAndConnectionsOutlivingTheSignal) {
    struct Owner {
        Signal<> changed;
    };
    auto owner = std::make_unique<Owner>();
    int later = 0;
    // Frees the Signal while its own emit is still on the stack, so emit must not depend on the
    // Signal object once a slot has run.
    Connection kill = owner->changed.connect([&] { owner.reset(); });
    Connection after = owner->changed.connect([&] { ++later; });
    owner->changed.emit();
    EXPECT_FALSE(owner);
    EXPECT_EQ(later, 1);  // the emit still reaches every slot it began with
    EXPECT_FALSE(kill.connected());
    EXPECT_FALSE(after.connected());
    kill.disconnect();  // harmless after the signal is gone
}

TEST(SignalContract, ObserverDestroyedWhileConnectedIsNeverCalledAgain) {
    struct Observer {
        int* calls;
        Connection c;
        // The slot holds a raw this, so it must be gone before the Observer is; the member c sees
        // to that when it is destroyed.
        Observer(Signal<int>& s, int* n) : calls(n) { c = s.connect([this](int v) { *calls += v; }); }
    };
    Signal<int> s;
    int calls = 0;
    auto o = std::make_unique<Observer>(s, &calls);
    s.emit(1);
    o.reset();
    s.emit(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.slot_count(), 0u);
}
