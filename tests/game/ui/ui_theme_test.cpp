#include "ui/ui_theme.hpp"

#include <gtest/gtest.h>

#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"

namespace {

TEST(UiTheme, DiscardTakesANodeOutAtOnceAndFreesItAtFrameEnd) {
    eng::SceneTree tree;
    eng::Node* screen = tree.root()->add<eng::Node>("Screen");
    eng::Node* old = screen->add<eng::Node>("Old");
    old->add<eng::Node>("Row");
    const auto life = old->life();
    UiTheme::discard(old);
    EXPECT_EQ(screen->child_count(), 0u);  // the rebuild in this frame starts empty
    EXPECT_EQ(screen->find_child("Row"), nullptr);
    EXPECT_FALSE(old->visible());
    EXPECT_EQ(old->parent(), tree.root());
    EXPECT_FALSE(life.expired());
    UiTheme::discard(old);  // twice is harmless
    tree.step(1.0 / 60);
    EXPECT_TRUE(life.expired());
    EXPECT_EQ(tree.root()->child_count(), 1u);

    // Outside a tree it simply goes.
    eng::Node loose("Loose");
    eng::Node* child = loose.add<eng::Node>("Child");
    const auto child_life = child->life();
    UiTheme::discard(child);
    EXPECT_TRUE(child_life.expired());
    UiTheme::discard(nullptr);
}

}  // namespace
