#include "ui/ui_theme.hpp"

#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"

void UiTheme::discard(eng::Node* node) {
    if (!node || node->is_queued_for_deletion()) return;
    node->set_visible(false);
    eng::SceneTree* tree = node->tree();
    if (tree && node != tree->root()) {
        node->reparent(tree->root());
        node->queue_free();
        return;
    }
    // Outside a tree there is no frame end to wait for: it leaves its parent and goes now.
    if (eng::Node* parent = node->parent()) {
        parent->remove_child(node);
        return;
    }
    node->queue_free();
}
