#include <gtest/gtest.h>

#include "ui_fixture.hpp"

namespace {

using eng::Rect2;
using eng::Vec2;

// A control with a fixed minimum size.
eng::Control* block(eng::Control* parent, Vec2 min, int flags_h = eng::SIZE_FILL, int flags_v = eng::SIZE_FILL) {
    auto* c = parent->add<eng::Control>();
    c->set_custom_minimum_size(min);
    // Both axes fill by default, so a test names only the flags it is about.
    c->set_size_flags_h(flags_h);
    c->set_size_flags_v(flags_v);
    return c;
}

TEST(UiLayout, BoxSharesStretchInWholePixels) {
    struct Case {
        std::vector<float> mins;
        std::vector<float> ratios;  // 0: not expanding
        float length;
        std::vector<float> want;
    };
    // The third case has 100 px after two gaps and 90 after the fixed child. Even shares of 45
    // would put the second child below its minimum of 50, so it keeps 50 and the first gets 40. In
    // the last case 30 + 4 + 30 = 64 is more than 40, and the box ends up 64 wide.
    const std::vector<Case> cases = {
        {{10, 10, 10}, {1, 1, 1}, 108, {33, 34, 33}},   // 100 px left after gaps: 33.3 each, exact total
        {{10, 10}, {1, 2}, 94, {30, 60}},
        {{10, 50, 10}, {1, 1, 0}, 108, {40, 50, 10}},   // one held at its minimum, the other takes the rest
        {{20, 20}, {0, 0}, 100, {20, 20}},
        {{30, 30}, {1, 1}, 40, {30, 30}},              // too small: minimums win, the box grows
    };
    for (const Case& k : cases) {
        test::UiFixture f;
        auto* box = f.add<eng::HBox>();
        std::vector<eng::Control*> kids;
        for (size_t i = 0; i < k.mins.size(); ++i) {
            auto* c = block(box, {k.mins[i], 5}, k.ratios[i] > 0 ? eng::SIZE_EXPAND_FILL : eng::SIZE_FILL);
            if (k.ratios[i] > 0) c->set_stretch_ratio(k.ratios[i]);
            kids.push_back(c);
        }
        box->set_rect({0, 0, k.length, 20});
        f.layout();
        float x = 0;
        for (size_t i = 0; i < kids.size(); ++i) {
            // x adds up the expected widths, so a pixel lost or gained in rounding shifts each
            // later child. The height is 20 although the minimum is 5, because the children fill
            // across the box.
            EXPECT_EQ(kids[i]->rect(), (Rect2{x, 0, k.want[i], 20})) << "case length " << k.length << " child " << i;
            x += k.want[i] + 4;
        }
        // x has counted a gap after the last child too, hence the 4 taken off.
        EXPECT_EQ(box->size().x, std::max(k.length, x - 4));
    }
}

TEST(UiLayout, ShrinkFlagsAlignmentAndMinimumSizes) {
    test::UiFixture f;
    auto* box = f.add<eng::VBox>();
    auto* a = block(box, {10, 10}, eng::SIZE_SHRINK_BEGIN);
    auto* b = block(box, {10, 10}, eng::SIZE_SHRINK_CENTER);
    auto* c = block(box, {10, 10}, eng::SIZE_SHRINK_END);
    auto* hidden = block(box, {99, 99});
    hidden->set_visible(false);
    box->set_alignment(eng::BoxAlign::center);
    box->set_rect({5, 5, 41, 100});
    f.layout();
    EXPECT_EQ(box->minimum_size(), (Vec2{10, 38}));  // 3 x 10 + 2 gaps; the hidden one counts for nothing
    EXPECT_EQ(a->rect(), (Rect2{0, 31, 10, 10}));    // (100 - 38) / 2 down
    // (41 - 10) / 2 is 15.5, so the odd width also pins down that centring rounds down to a whole
    // pixel.
    EXPECT_EQ(b->rect(), (Rect2{15, 45, 10, 10}));
    EXPECT_EQ(c->rect(), (Rect2{31, 59, 10, 10}));
    // A child growing makes the box re-place everything on the next layout, and only then.
    a->set_custom_minimum_size({10, 30});
    EXPECT_EQ(b->rect().y, 45);
    f.layout();
    // The content is now 30 + 10 + 10 + 8 = 58 high and starts at (100 - 58) / 2 = 21, which puts
    // b at 21 + 30 + 4 = 55.
    EXPECT_EQ(b->rect().y, 55);
    f.layout();
    EXPECT_EQ(f.ui.last_layout_count(), 0);
    hidden->set_visible(true);
    f.layout();
    // The shown child adds 99 and a gap to the 58, making 161. That is more than the rectangle set
    // above, so the box grows on both axes.
    EXPECT_EQ(box->size(), (Vec2{99, 161}));
}

TEST(UiLayout, GridColumnsAndExpandingColumn) {
    test::UiFixture f;
    auto* g = f.add<eng::Grid>(2);
    block(g, {10, 5});
    auto* wide = block(g, {20, 8}, eng::SIZE_EXPAND_FILL);
    auto* third = block(g, {15, 12});
    block(g, {5, 5});
    auto* lone = block(g, {5, 5});
    g->set_rect({0, 0, 100, 50});
    f.layout();
    // Each column is as wide as its widest cell (15 and 20) and each row as high as its tallest
    // (8, 12 and 5); the last 8 is the two gaps between rows.
    EXPECT_EQ(g->minimum_size(), (Vec2{15 + 4 + 20, 8 + 12 + 5 + 8}));
    EXPECT_EQ(wide->rect(), (Rect2{19, 0, 81, 8}));  // the second column takes the spare width
    EXPECT_EQ(third->rect(), (Rect2{0, 12, 15, 12}));
    // 8 + 4 + 12 + 4: no child expands downwards, so the spare height of the grid is not shared
    // among the rows.
    EXPECT_EQ(lone->rect().y, 28);
}

TEST(UiLayout, AnchorsOffsetsAndGrowth) {
    test::UiFixture f(200, 100);
    auto* full = f.add<eng::Control>();
    full->set_full_rect();
    auto* inner = full->add<eng::Control>();
    inner->set_anchors(0.5f, 0, 1, 1);
    // Offsets count from the anchored edges: left is 0.5 * 200 + 4 = 104 and right is 200 - 4 =
    // 196, which leaves 92.
    inner->set_offsets(4, 10, -4, -10);
    auto* centred = full->add<eng::Control>();
    centred->set_centered({20, 10});
    f.layout();
    EXPECT_EQ(full->rect(), (Rect2{0, 0, 200, 100}));
    EXPECT_EQ(inner->rect(), (Rect2{104, 10, 92, 80}));
    EXPECT_EQ(centred->rect(), (Rect2{90, 45, 20, 10}));
    // A minimum larger than the anchored box grows both ways from the centre.
    centred->set_custom_minimum_size({40, 10});
    f.layout();
    EXPECT_EQ(centred->rect(), (Rect2{80, 45, 40, 10}));
    // The canvas changes size: everything anchored follows.
    f.tree.set_canvas_size(300, 100);
    f.layout();
    EXPECT_EQ(inner->rect(), (Rect2{154, 10, 142, 80}));
    EXPECT_EQ(centred->global_rect(), (Rect2{130, 45, 40, 10}));
    // Scale about a pivot moves what is drawn and what is hit.
    centred->set_pivot({20, 5});
    centred->set_scale({2, 2});
    EXPECT_EQ(centred->global_rect(), (Rect2{110, 40, 80, 20}));
    // (112, 42) lies outside the unscaled rectangle, which starts at x 130, so only a hit test
    // that knows the scale finds the control.
    EXPECT_EQ(f.ui.control_at({112, 42}), centred);
}

TEST(UiLayout, MarginCenterPanelAndFlow) {
    test::UiFixture f;
    auto* m = f.add<eng::Margin>();
    m->set_margins(1, 2, 3, 4);
    auto* mc = block(m, {10, 10});
    m->set_rect({0, 0, 50, 50});
    auto* c = f.add<eng::Center>();
    auto* cc = block(c, {10, 6});
    c->set_rect({0, 0, 31, 31});
    auto* p = f.add<eng::Panel>();
    p->add_theme_style_override("panel", eng::StyleBox::flat({}, {}, 5));
    auto* pc = block(p, {10, 10});
    auto* flow = f.add<eng::Flow>();
    std::vector<eng::Control*> items;
    for (int i = 0; i < 5; ++i) items.push_back(block(flow, {20, 10 + float(i)}));
    flow->set_rect({0, 0, 70, 0});
    f.layout();
    // The margins go left, top, right, bottom: 50 - 1 - 3 = 46 wide and 50 - 2 - 4 = 44 high.
    EXPECT_EQ(mc->rect(), (Rect2{1, 2, 46, 44}));
    EXPECT_EQ(m->minimum_size(), (Vec2{14, 16}));
    EXPECT_EQ(cc->rect(), (Rect2{10, 12, 10, 6}));
    // The panel is given no rectangle, so its size comes from its child plus the style's 5 px on
    // each side.
    EXPECT_EQ(p->size(), (Vec2{20, 20}));
    EXPECT_EQ(pc->rect(), (Rect2{5, 5, 10, 10}));
    // 70 px: three of 20 with 4 between per row; the height follows the wrapping.
    EXPECT_EQ(items[2]->rect(), (Rect2{48, 0, 20, 12}));
    // The first row is as high as its tallest item, 12, so the second starts at 12 + 4 = 16. There
    // the item with minimum 13 is stretched to the row's 14.
    EXPECT_EQ(items[3]->rect(), (Rect2{0, 16, 20, 14}));
    EXPECT_EQ(flow->size().y, 16 + 14);
    // Five items and four gaps need 116 px, so at 200 they fit on one row and the minimum height
    // drops to that row's.
    flow->set_size({200, 0});
    f.layout();
    EXPECT_EQ(items[4]->rect().y, 0);
    EXPECT_EQ(flow->minimum_size().y, 14);
}

TEST(UiLabel, WrapsCutsAndLimitsLines) {
    test::UiFixture f;
    auto* box = f.add<eng::VBox>();
    auto* wrap = box->add<eng::Label>("the quick brown fox jumps");
    wrap->set_autowrap(true);
    auto* cut = box->add<eng::Label>("a long caption that will not fit");
    cut->set_clip_text(true);
    auto* two = box->add<eng::Label>("one two three four five six");
    two->set_autowrap(true);
    two->set_max_lines(2);
    auto* plain = f.add<eng::Label>("Line\nLonger line");
    // Wide enough for the longer of the two expected lines, with 2 px to spare, but too narrow for
    // a further word.
    const int w = std::max(test::game_font()->width("the quick", 14), test::game_font()->width("brown fox", 14)) + 2;
    box->set_rect({0, 0, float(w), 0});
    f.layout();
    ASSERT_EQ(wrap->line_count(), 3u);
    EXPECT_EQ(wrap->line(0), "the quick");
    EXPECT_EQ(wrap->line(1), "brown fox");
    EXPECT_EQ(wrap->line(2), "jumps");
    EXPECT_EQ(wrap->size().y, 3 * 20);
    ASSERT_EQ(cut->line_count(), 1u);
    // "…" is three bytes in UTF-8, so the last three bytes of the line are compared.
    EXPECT_EQ(cut->line(0).substr(cut->line(0).size() - 3), "…");
    EXPECT_LE(test::game_font()->width(cut->line(0), 14), w);
    // A clipped label asks for no width; otherwise its long caption would widen the box and
    // nothing would be cut.
    EXPECT_EQ(cut->minimum_size().x, 0);
    ASSERT_EQ(two->line_count(), 2u);
    EXPECT_EQ(two->line(1).substr(two->line(1).size() - 3), "…");
    EXPECT_EQ(plain->minimum_size(), (Vec2{float(test::game_font()->width("Longer line", 14)), 40}));
    // A word wider than the line breaks between letters instead of overflowing.
    wrap->set_text("abcdefghijklmnopqrstuvwxyz");
    f.layout();
    EXPECT_GE(wrap->line_count(), 2u);
    for (size_t i = 0; i < wrap->line_count(); ++i) EXPECT_LE(test::game_font()->width(wrap->line(i), 14), w);
}

}  // namespace
