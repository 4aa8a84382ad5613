/*
 * Keeps the ownership tree and moves subtrees in and out of a SceneTree. A parent owns its
 * children through unique_ptr, while the parent and tree pointers are plain back links. Entering
 * runs from the top down, ready() from the children up, and leaving from the last child back to
 * the node itself. Hooks may change the tree while these walks run, so the code goes by index and
 * checks state again after calling them. Structural changes mark the tree's snapshot dirty, and
 * queued nodes keep a flag that the passes test.
 */
#include "engine/scene/node.hpp"

#include <algorithm>
#include <atomic>

#include "engine/scene/scene_tree.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

namespace eng {

namespace {
std::atomic<int64_t> g_nodes{0};
}

int64_t Node::instance_count() { return g_nodes.load(); }

Node::Node(std::string name) : _name(std::move(name)), _life(std::make_shared<const char>(0)) { ++g_nodes; }

Node::~Node() {
    // Only the tree's own teardown gets here while inside; it keeps its count right.
    if (_tree) _tree->node_exiting(this);
    _tree = nullptr;
    // Children are destroyed here in the body, while this node's other members still exist.
    _children.clear();
    --g_nodes;
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    Node* c = child.get();
    c->_parent = this;
    _children.push_back(std::move(child));
    // A child put under a node already queued for freeing must drop out of the passes too.
    if (_queued) c->mark_queued();
    if (_tree) {
        // The whole subtree enters before any ready() from the walk below. The check that follows
        // covers an enter hook that took the child out again.
        c->enter(_tree);
        if (c->_tree) c->do_ready();
    }
    if (c->_parent == this) children_changed();
    return c;
}

void Node::enter(SceneTree* t) {
    _tree = t;
    t->node_entered(this);
    enter_tree();
    // The index and the live size allow for hooks that add children. A child added in enter_tree()
    // has already entered through add_child(), and the _tree test keeps it from entering twice.
    for (size_t i = 0; i < _children.size(); ++i)
        if (_tree && !_children[i]->_tree) _children[i]->enter(t);
}

void Node::do_ready() {
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i]->_tree) _children[i]->do_ready();
    // The flag is never reset, so ready() runs once in a node's life, even if it leaves and enters
    // again.
    if (!_ready_done && _tree) {
        _ready_done = true;
        ready();
    }
}

void Node::leave() {
    for (size_t i = _children.size(); i-- > 0;)
        if (i < _children.size() && _children[i]->_tree) _children[i]->leave();
    // The signal and the hook come before _tree is cleared, so handlers can still reach the tree.
    tree_exiting.emit();
    exit_tree();
    if (_tree) _tree->node_exiting(this);
    _tree = nullptr;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto find = [&] {
        return std::find_if(_children.begin(), _children.end(), [&](const std::unique_ptr<Node>& p) { return p.get() == child; });
    };
    if (!child || find() == _children.end()) return nullptr;
    // Leaves while still attached, so exit hooks can see the parent. The caller owns the returned
    // node, and dropping the result destroys it with its children.
    if (child->_tree) child->leave();
    auto it = find();  // exit hooks may have moved things
    if (it == _children.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    _children.erase(it);
    out->_parent = nullptr;
    if (_tree) _tree->_snap_dirty = true;
    children_changed();
    return out;
}

void Node::reparent(Node* new_parent) {
    if (!new_parent || new_parent == _parent || !_parent) return;
    // Moving a node below itself would make a cycle of owners cut off from the root.
    if (new_parent == this || is_ancestor_of(new_parent)) {
        log_warn(strf("reparent: %s cannot go under its own descendant", _name.c_str()));
        return;
    }
    // Ownership rests in self between the two parents. Inside a tree the node exits and enters
    // again even when the tree is the same.
    auto self = _parent->remove_child(this);
    if (self) new_parent->add_child(std::move(self));
}

void Node::move_child(Node* child, size_t index) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const std::unique_ptr<Node>& p) { return p.get() == child; });
    if (it == _children.end()) return;
    const size_t from = size_t(it - _children.begin());
    // An index past the end means the last place. With children a b c d, moving a to 2 gives b c a
    // d; the others keep their order.
    index = std::min(index, _children.size() - 1);
    if (from < index) std::rotate(_children.begin() + long(from), _children.begin() + long(from) + 1, _children.begin() + long(index) + 1);
    else if (from > index) std::rotate(_children.begin() + long(index), _children.begin() + long(from), _children.begin() + long(from) + 1);
    if (_tree) _tree->_snap_dirty = true;
    if (from != index) children_changed();
}

size_t Node::index_in_parent() const {
    if (!_parent) return 0;
    for (size_t i = 0; i < _parent->_children.size(); ++i)
        if (_parent->_children[i].get() == this) return i;
    return 0;
}

bool Node::is_ancestor_of(const Node* n) const {
    for (const Node* p = n ? n->_parent : nullptr; p; p = p->_parent)
        if (p == this) return true;
    return false;
}

Node* Node::find_child(std::string_view name, bool recursive) const {
    // Direct children are compared first, so a direct match wins over a deeper one in an earlier
    // branch. The search below is depth first.
    for (auto& c : _children)
        if (c->_name == name) return c.get();
    if (recursive)
        for (auto& c : _children)
            if (Node* f = c->find_child(name, true)) return f;
    return nullptr;
}

Node* Node::get_node(std::string_view path) const {
    const Node* at = this;
    for (const std::string& part : split(path, '/')) {
        // Empty parts are skipped, so a leading or doubled slash changes nothing and an empty path
        // gives this node. Going above the top gives null.
        if (part.empty() || part == ".") continue;
        if (part == "..") at = at->_parent;
        else at = at->find_child(part, false);
        if (!at) return nullptr;
    }
    return const_cast<Node*>(at);
}

std::vector<Node*> Node::find_in_group(std::string_view group) const {
    std::vector<Node*> out;
    std::function<void(const Node*)> walk = [&](const Node* n) {
        for (auto& c : n->_children) {
            // Nodes queued for freeing are included here; SceneTree::nodes_in_group() filters them
            // out.
            if (c->is_in_group(group)) out.push_back(c.get());
            walk(c.get());
        }
    };
    walk(this);
    return out;
}

void Node::add_to_group(std::string_view group) {
    if (!is_in_group(group)) _groups.emplace_back(group);
}

void Node::remove_from_group(std::string_view group) {
    std::erase_if(_groups, [&](const std::string& g) { return g == group; });
}

bool Node::is_in_group(std::string_view group) const {
    return std::any_of(_groups.begin(), _groups.end(), [&](const std::string& g) { return g == group; });
}

void Node::mark_queued() {
    _queued = true;
    for (auto& c : _children) c->mark_queued();
}

void Node::queue_free() {
    if (_queued) return;
    if (_tree && _tree->root() == this) {
        log_warn("queue_free: the root stays");  // it would take every node out of the passes
        return;
    }
    mark_queued();
    // Just the top node goes in the queue, since its children are destroyed with it. The life
    // handle tells free_queued() whether the pointer still holds.
    if (_tree) _tree->_free_queue.emplace_back(this, life());
}

bool Node::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return _tree != nullptr;
}

void Node::set_process_mode(ProcessMode m) {
    _mode = m;
    if (_tree) _tree->_snap_dirty = true;
}

ProcessMode Node::resolved_mode() const {
    // The nearest mode that is not inherit wins, starting with the node's own.
    for (const Node* n = this; n; n = n->_parent)
        if (n->_mode != ProcessMode::inherit) return n->_mode;
    return ProcessMode::pausable;
}

bool Node::can_process() const { return _tree && !_queued && _tree->runs(resolved_mode()); }

uint64_t Node::after(double seconds, std::function<void()> fn, bool run_while_paused) {
    if (!_tree) {
        log_warn(strf("timer on %s: not in the tree", _name.c_str()));
        return 0;
    }
    return _tree->create_timer(this, seconds, std::move(fn), run_while_paused);
}

std::shared_ptr<Tween> Node::create_tween() {
    if (!_tree) {
        log_warn(strf("tween on %s: not in the tree", _name.c_str()));
        return std::make_shared<Tween>(this, nullptr);  // never advanced
    }
    return _tree->create_tween(this);
}

void Node::call_deferred(std::function<void()> fn) {
    if (!_tree) return;
    _tree->call_deferred([this, life = life(), fn = std::move(fn)] {
        // life is tested first, because _queued is read through `this`, which may be gone by then.
        if (!life.expired() && !_queued) fn();
    });
}

}  // namespace eng
