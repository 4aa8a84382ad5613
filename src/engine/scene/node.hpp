#pragma once
// The scene tree's node: owned children in order, groups, process modes and the hooks the
// loop calls. Adding, removing and re-parenting take effect at once; frees wait for the end of
// the frame, but a node queued for freeing drops out of every pass at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/event.hpp"
#include "engine/util/signal.hpp"

namespace eng {

class SceneTree;
class Tween;

enum class ProcessMode : uint8_t {
    inherit,      // as the parent (the root counts as pausable)
    pausable,     // stops while the tree is paused
    always,       // runs paused or not
    when_paused,  // runs only while the tree is paused
};

class Node {
public:
    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return _name; }
    void set_name(std::string name) { _name = std::move(name); }

    Node* parent() const { return _parent; }
    SceneTree* tree() const { return _tree; }
    bool inside_tree() const { return _tree != nullptr; }
    bool is_ready() const { return _ready_done; }

    // Children. Adding to a node inside the tree runs enter_tree (top down) and, the first
    // time, ready (children first) before returning.
    Node* add_child(std::unique_ptr<Node> child);
    template <class T, class... A>
    T* add(A&&... args) {
        return static_cast<T*>(add_child(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Runs exit_tree (children first) and hands the node back; null when it is no child.
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves this node under another parent at once (exit and enter run when the tree changes).
    void reparent(Node* new_parent);
    void move_child(Node* child, size_t index);
    size_t child_count() const { return _children.size(); }
    Node* child(size_t i) const { return i < _children.size() ? _children[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    size_t index_in_parent() const;
    bool is_ancestor_of(const Node* n) const;

    // Lookup: a direct or (recursive) any descendant by name, a "a/b/.." path, by group.
    Node* find_child(std::string_view name, bool recursive = true) const;
    Node* get_node(std::string_view path) const;
    std::vector<Node*> find_in_group(std::string_view group) const;  // descendants, tree order
    template <class T>
    T* find(std::string_view name, bool recursive = true) const {
        return dynamic_cast<T*>(find_child(name, recursive));
    }

    void add_to_group(std::string_view group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return _groups; }

    // Freed at the end of the frame, with its children; gone from every pass from now on.
    void queue_free();
    bool is_queued_for_deletion() const { return _queued; }
    // Expires when the node is destroyed: the weak handle for callbacks that may outlive it.
    Life life() const { return _life; }
    // A connection that ends with this node.
    void hold(Connection c) { _held.push_back(std::move(c)); }
    // Connects a slot that is skipped once this node is gone (the node holds no connection).
    template <class... A, class F>
    void listen(Signal<A...>& sig, F&& fn) {
        sig.connect(life(), std::forward<F>(fn));
    }

    bool visible() const { return _visible; }
    void set_visible(bool v) {
        if (_visible == v) return;
        _visible = v;
        visibility_changed();
    }
    bool is_visible_in_tree() const;

    ProcessMode process_mode() const { return _mode; }
    void set_process_mode(ProcessMode m);
    // The mode after inherit is resolved up the parents.
    ProcessMode resolved_mode() const;
    bool can_process() const;  // under the tree's pause state now

    // One-shot timer and tweens owned by this node: they die with it and follow its pausing.
    uint64_t after(double seconds, std::function<void()> fn, bool run_while_paused = false);
    std::shared_ptr<Tween> create_tween();
    void call_deferred(std::function<void()> fn);  // at the end of this frame, if still alive

    // Hooks.
    virtual void enter_tree() {}
    virtual void ready() {}
    virtual void exit_tree() {}
    virtual void process(double) {}
    virtual void physics_process(double) {}
    // The pre-pass: sees every event before any control. True consumes it.
    virtual bool input(const InputEvent&) { return false; }
    // What neither the pre-pass nor the controls consumed.
    virtual bool unhandled_input(const InputEvent&) { return false; }
    // After set_visible changed the flag, and after a child was added, removed or moved.
    virtual void visibility_changed() {}
    virtual void children_changed() {}

    Signal<> tree_exiting;

    static int64_t instance_count();  // nodes alive in the process (leak checks in tests)

protected:
    enum Kind : uint8_t { kind_node = 0, kind_canvas_item = 1, kind_canvas_layer = 2 };
    uint8_t _kind = kind_node;

private:
    friend class SceneTree;
    void enter(SceneTree* t);
    void do_ready();
    void leave();
    void mark_queued();

    std::string _name;
    Node* _parent = nullptr;
    SceneTree* _tree = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::string> _groups;
    std::vector<Connection> _held;
    std::shared_ptr<const char> _life;
    int32_t _snap = -1;  // index in the tree's pass snapshot
    ProcessMode _mode = ProcessMode::inherit;
    bool _visible = true;
    bool _queued = false;
    bool _ready_done = false;
};

}  // namespace eng
