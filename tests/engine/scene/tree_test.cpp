/*
 * Runs small trees of nodes through whole frames and checks the order of hooks, the moment at
 * which structural changes show, and which nodes a pause or a queued deletion leaves out. Several
 * tests attach Probe nodes that append to one shared log, step the tree, then filter the log by
 * prefix and compare it with the exact sequence. Input, deferred calls, timers and tweens wait for
 * a step, so checks before it show what takes effect at once and checks after it show the rest. A
 * raw node pointer is good only until the node is deleted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"

namespace {

using eng::Node;
using eng::ProcessMode;
using eng::SceneTree;

// A node that writes what happens to it into a shared log.
struct Probe : Node {
    Probe(std::string n, std::vector<std::string>* log) : Node(std::move(n)), log(log) {}
    // Written to until the node leaves its tree, so each test declares its log before the tree;
    // destruction runs in reverse order and logs the exits.
    std::vector<std::string>* log;
    std::function<void()> on_process;
    std::function<bool(const eng::InputEvent&)> on_input, on_unhandled;
    int processed = 0, physics = 0;
    void enter_tree() override { log->push_back("enter " + name()); }
    void ready() override { log->push_back("ready " + name()); }
    void exit_tree() override { log->push_back("exit " + name()); }
    void process(double) override {
        ++processed;
        log->push_back("process " + name());
        if (on_process) on_process();
    }
    // Counted but not logged, so fixed steps can't disturb tests that compare the whole log.
    void physics_process(double) override { ++physics; }
    bool input(const eng::InputEvent& e) override {
        log->push_back("input " + name());
        return on_input && on_input(e);
    }
    bool unhandled_input(const eng::InputEvent& e) override {
        log->push_back("unhandled " + name());
        return on_unhandled && on_unhandled(e);
    }
};

// Keeps the entries that start with prefix, in order; rfind from position 0 can match nowhere
// else.
std::vector<std::string> only(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& l : log)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

TEST(SceneTree, HooksRunInTreeOrder) {
    std::vector<std::string> log;
    {
        SceneTree tree;
        // Built before it is attached: the hooks wait until add_child brings the whole branch into
        // the tree, then enter runs parent first and ready children first.
        auto a = std::make_unique<Probe>("a", &log);
        a->add<Probe>("a1", &log);
        a->add<Probe>("a2", &log)->add<Probe>("a2x", &log);
        tree.root()->add_child(std::move(a));
        tree.root()->add<Probe>("b", &log);
        EXPECT_EQ(only(log, "enter"), std::vector<std::string>({"enter a", "enter a1", "enter a2", "enter a2x", "enter b"}));
        EXPECT_EQ(only(log, "ready"), std::vector<std::string>({"ready a1", "ready a2x", "ready a2", "ready a", "ready b"}));
        EXPECT_EQ(tree.node_count(), 6u);  // with the root
        log.clear();
        tree.step(1.0 / 60);
        EXPECT_EQ(log, std::vector<std::string>({"process a", "process a1", "process a2", "process a2x", "process b"}));
        EXPECT_EQ(tree.frame(), 1u);
        log.clear();
    }
    // Teardown is the entering order reversed, so a child leaves before its parent.
    EXPECT_EQ(only(log, "exit"), std::vector<std::string>({"exit b", "exit a2x", "exit a2", "exit a1", "exit a"}));
    EXPECT_EQ(Node::instance_count(), 0);
}

TEST(SceneTree, ChangesDuringAPassAndDeferredFrees) {
    std::vector<std::string> log;
    SceneTree tree;
    auto* a = tree.root()->add<Probe>("a", &log);
    auto* b = tree.root()->add<Probe>("b", &log);
    // A handle that expires with the node, so deletion can be checked without touching b.
    auto life_b = b->life();
    Probe* added = nullptr;
    a->on_process = [&] {
        // The count is still 0 during the first step; in the second, b is already deleted and must
        // not be used.
        if (tree.frame() != 0) return;
        b->queue_free();  // later in this pass: skipped at once, deleted at the frame's end
        added = a->add<Probe>("late", &log);  // enters and is ready now, processed next frame
        EXPECT_FALSE(life_b.expired());
    };
    tree.step(0.016);
    EXPECT_TRUE(life_b.expired());
    EXPECT_EQ(only(log, "process"), std::vector<std::string>({"process a"}));
    EXPECT_EQ(only(log, "ready late").size(), 1u);
    log.clear();
    tree.step(0.016);
    EXPECT_EQ(only(log, "process"), std::vector<std::string>({"process a", "process late"}));
    EXPECT_EQ(added->processed, 1);

    // Freeing a parent frees its children; a node removed (not freed) survives in the caller's hand.
    auto* p = tree.root()->add<Probe>("p", &log);
    auto* kid = p->add<Probe>("kid", &log);
    auto life_kid = kid->life();
    p->queue_free();
    EXPECT_TRUE(kid->is_queued_for_deletion());
    auto* keep = tree.root()->add<Probe>("keep", &log);
    keep->queue_free();
    // Taking the node out after queue_free cancels the pending deletion and passes ownership to
    // held.
    auto held = tree.root()->remove_child(keep);
    tree.step(0.016);
    EXPECT_TRUE(life_kid.expired());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->parent(), nullptr);
}

TEST(SceneTree, ReparentingTakesEffectAtOnce) {
    std::vector<std::string> log;
    SceneTree tree;
    auto* a = tree.root()->add<Probe>("a", &log);
    auto* b = tree.root()->add<Probe>("b", &log);
    auto* n = a->add<Probe>("n", &log);
    log.clear();
    n->reparent(b);
    EXPECT_EQ(n->parent(), b);
    EXPECT_EQ(log, std::vector<std::string>({"exit n", "enter n"}));  // ready ran once only
    EXPECT_EQ(a->child_count(), 0u);
    EXPECT_EQ(tree.node_count(), 4u);
    a->reparent(a);   // refused: no cycles
    b->reparent(n);   // refused: n is b's child
    EXPECT_EQ(b->parent(), tree.root());
    b->move_child(n, 0);

    // Moving during a pass: the moved node drops out of this pass and runs from the next frame.
    a->on_process = [&] {
        // b comes after a in this pass and would otherwise still get its turn; n drops out with it
        // as its child.
        if (tree.frame() == 0) b->reparent(a);
    };
    log.clear();
    tree.step(0.016);
    EXPECT_EQ(only(log, "process"), std::vector<std::string>({"process a"}));
    log.clear();
    tree.step(0.016);
    EXPECT_EQ(only(log, "process"), std::vector<std::string>({"process a", "process b", "process n"}));
}

TEST(SceneTree, LookupByNamePathAndGroup) {
    SceneTree tree;
    auto* world = tree.root()->add<Node>("world");
    auto* player = world->add<Node>("player");
    auto* hand = player->add<Node>("hand");
    auto* m1 = world->add<Node>("m1");
    auto* m2 = world->add<Node>("m2");
    // m2 joins first, so the m1, m2 result below can't come from joining order.
    m2->add_to_group("monsters");
    m1->add_to_group("monsters");
    m1->add_to_group("monsters");
    EXPECT_EQ(tree.root()->find_child("hand"), hand);
    EXPECT_EQ(tree.root()->find_child("hand", false), nullptr);
    EXPECT_EQ(tree.root()->get_node("world/player/hand"), hand);
    EXPECT_EQ(hand->get_node("../../m1"), m1);
    EXPECT_EQ(tree.root()->get_node("world/nobody"), nullptr);
    EXPECT_EQ(tree.nodes_in_group("monsters"), std::vector<Node*>({m1, m2}));  // tree order
    m1->remove_from_group("monsters");
    EXPECT_EQ(world->find_in_group("monsters"), std::vector<Node*>({m2}));
    m2->queue_free();
    // A queued node disappears from group lookups at once, without a step.
    EXPECT_TRUE(tree.nodes_in_group("monsters").empty());
}

TEST(SceneTree, DeferredCallsRunAtTheFrameEnd) {
    SceneTree tree;
    std::vector<int> order;
    auto* n = tree.root()->add<Node>("n");
    auto* gone = tree.root()->add<Node>("gone");
    tree.call_deferred([&] {
        order.push_back(1);
        // Goes to the back of the queue, behind the call n has made by then, so it runs third.
        tree.call_deferred([&] { order.push_back(3); });  // still this frame
    });
    n->call_deferred([&] { order.push_back(2); });
    // Belongs to its node and is dropped with it, so 99 never appears.
    gone->call_deferred([&] { order.push_back(99); });
    gone->queue_free();
    EXPECT_TRUE(order.empty());
    tree.step(0.016);
    EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
}

TEST(SceneTree, FreeingFromOwnSignalHandlerIsSafe) {
    struct Emitter : Node {
        using Node::Node;
        eng::Signal<int> hit;
    };
    SceneTree tree;
    auto* e = tree.root()->add<Emitter>("e");
    auto life = e->life();
    int seen = 0;
    // Only queues the deletion, so the next slot still runs and adds 1.
    e->hit.connect([&](int) { e->queue_free(); }).release();
    e->hit.connect([&](int v) { seen += v; }).release();
    e->hit.emit(1);
    EXPECT_EQ(seen, 1);
    tree.step(0.016);
    EXPECT_TRUE(life.expired());

    // Destroyed outright inside its handler: the signal finishes its slots safely.
    auto* e2 = tree.root()->add<Emitter>("e2");
    // The returned owner dies at the end of the lambda, taking e2 and its signal along while emit
    // is still running; the next slot must still add 2.
    e2->hit.connect([&](int) { auto dropped = tree.root()->remove_child(e2); }).release();
    e2->hit.connect([&](int v) { seen += v; }).release();
    e2->hit.emit(2);
    EXPECT_EQ(seen, 3);

    // A listener node that dies stops being called.
    auto* e3 = tree.root()->add<Emitter>("e3");
    auto* listener = tree.root()->add<Node>("listener");
    // Ties the connection to the listener's life as well as the emitter's; a call after the
    // listener's deletion would make seen 103.
    listener->listen(e3->hit, [&](int v) { seen += v; });
    listener->queue_free();
    tree.step(0.016);
    e3->hit.emit(100);
    EXPECT_EQ(seen, 3);
}

// Which nodes run, by mode, paused or not.
TEST(SceneTree, PauseModesStopNodesInputTimersAndTweens) {
    std::vector<std::string> log;
    SceneTree tree;
    auto* pausable = tree.root()->add<Probe>("pausable", &log);
    auto* inherit_kid = pausable->add<Probe>("kid", &log);
    auto* always = tree.root()->add<Probe>("always", &log);
    always->set_process_mode(ProcessMode::always);
    auto* under_always = always->add<Probe>("under_always", &log);
    auto* when_paused = tree.root()->add<Probe>("when_paused", &log);
    when_paused->set_process_mode(ProcessMode::when_paused);

    struct Row {
        Probe* node;
        bool runs_unpaused, runs_paused;
    };
    // A child follows its parent's mode unless it sets one of its own.
    const Row rows[] = {{pausable, true, false}, {inherit_kid, true, false}, {always, true, true},
                        {under_always, true, true}, {when_paused, false, true}};

    int fired_pausable = 0, fired_always = 0, fired_flag = 0;
    pausable->after(0.05, [&] { ++fired_pausable; });
    always->after(0.05, [&] { ++fired_always; });
    // The last argument lets the timer run on through a pause although its owner stands still.
    pausable->after(0.05, [&] { ++fired_flag; }, true);
    float tw_bound = 0, tw_process = 0, tw_always_owner = 0;
    // A tween stops with its owner by default; the next one overrides that, and the third has an
    // owner that keeps running.
    pausable->create_tween()->tween([&](float v) { tw_bound = v; }, 0.f, 1.f, 0.1);
    pausable->create_tween()->set_pause_mode(eng::Tween::PauseMode::process).tween([&](float v) { tw_process = v; }, 0.f, 1.f, 0.1);
    always->create_tween()->tween([&](float v) { tw_always_owner = v; }, 0.f, 1.f, 0.1);

    // Set before the first step, so the counts checked next were all earned while paused.
    tree.set_paused(true);
    eng::InputEvent key;
    tree.push_input(key);
    // 0.2 s in all, well beyond the 0.05 s timers and 0.1 s tweens, so a zero means held and not
    // merely unfinished.
    for (int i = 0; i < 10; ++i) tree.step(0.02);
    for (const Row& r : rows) {
        EXPECT_EQ(r.node->processed > 0, r.runs_paused) << r.node->name();
        EXPECT_EQ(r.node->physics > 0, r.runs_paused) << r.node->name();
    }
    EXPECT_EQ(only(log, "input pausable").size(), 0u);
    EXPECT_EQ(only(log, "input always").size(), 1u);
    EXPECT_EQ(fired_pausable, 0);
    EXPECT_EQ(fired_always, 1);
    EXPECT_EQ(fired_flag, 1);
    EXPECT_EQ(tw_bound, 0.f);
    EXPECT_EQ(tw_process, 1.f);
    EXPECT_EQ(tw_always_owner, 1.f);

    tree.set_paused(false);
    // Counts left from the paused half would make when_paused look as if it still ran.
    for (auto& r : rows) r.node->processed = 0;
    for (int i = 0; i < 10; ++i) tree.step(0.02);
    for (const Row& r : rows) EXPECT_EQ(r.node->processed > 0, r.runs_unpaused) << r.node->name();
    EXPECT_EQ(fired_pausable, 1);
    EXPECT_EQ(tw_bound, 1.f);
}

TEST(SceneTree, InputPassesPrePassControlsThenUnhandled) {
    std::vector<std::string> log;
    SceneTree tree;
    auto* a = tree.root()->add<Probe>("a", &log);
    auto* b = tree.root()->add<Probe>("b", &log);
    bool controls_take = false;
    // Stands between the two node passes; returning true ends the event's journey before
    // unhandled_input.
    tree.set_control_pass([&](const eng::InputEvent&) {
        log.push_back("controls");
        return controls_take;
    });
    eng::InputEvent e;
    // Drops the enter and ready lines, which would make the empty check below fail.
    log.clear();
    tree.push_input(e);
    EXPECT_TRUE(log.empty());  // waits for the frame
    tree.step(0.016);
    EXPECT_EQ(only(log, "input"), std::vector<std::string>({"input b", "input a"}));  // last drawn first
    EXPECT_EQ(only(log, "controls").size(), 1u);
    EXPECT_EQ(only(log, "unhandled"), std::vector<std::string>({"unhandled b", "unhandled a"}));

    log.clear();
    controls_take = true;
    tree.push_input(e);
    tree.step(0.016);
    EXPECT_TRUE(only(log, "unhandled").empty());

    log.clear();
    // An event taken in the first pass reaches neither a nor the control pass.
    b->on_input = [](const eng::InputEvent&) { return true; };
    tree.push_input(e);
    tree.step(0.016);
    EXPECT_EQ(only(log, "input"), std::vector<std::string>({"input b"}));
    EXPECT_TRUE(only(log, "controls").empty());
    (void)a;
}

TEST(SceneTree, TimersFireOnceAndDieWithTheirOwner) {
    SceneTree tree;
    auto* n = tree.root()->add<Node>("n");
    int fired = 0, owner_gone = 0, cancelled = 0, chained = 0;
    n->after(0.1, [&] {
        ++fired;
        n->after(0.1, [&] { ++chained; });  // made in a timer: counts from the next frame
    });
    auto* doomed = tree.root()->add<Node>("doomed");
    doomed->after(0.05, [&] { ++owner_gone; });
    const uint64_t id = tree.create_timer(nullptr, 0.05, [&] { ++cancelled; });
    EXPECT_NEAR(tree.timer_left(id), 0.05, 1e-9);
    EXPECT_TRUE(tree.cancel_timer(id));
    EXPECT_EQ(tree.timer_left(id), -1);
    // Deleted at the end of the first frame, at 0.025 s, before its timer is due.
    doomed->queue_free();
    // 0.125 s in all: past the 0.1 s timer, but short of the chained one, which is due about 0.1 s
    // after that.
    for (int i = 0; i < 5; ++i) tree.step(0.025);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(owner_gone, 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(chained, 0);
    for (int i = 0; i < 5; ++i) tree.step(0.025);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(chained, 1);
    // Fired, cancelled and orphaned timers have all left the list.
    EXPECT_EQ(tree.timer_count(), 0u);
}

}  // namespace
