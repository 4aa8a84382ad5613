// A scroll area's bars sit beside the view they scroll: they show and take clicks although the
// area clips its content to that view.
#include <gtest/gtest.h>

#include "support/offscreen.hpp"
#include "ui_fixture.hpp"

namespace {

TEST(UiScroll, TheBarsAreDrawnAndClickedOutsideTheContentClip) {
    test::UiFixture f(200, 120);
    auto* scroll = f.add<eng::Scroll>();
    scroll->set_rect({10, 10, 100, 60});
    auto* content = scroll->add<eng::Control>();
    content->set_custom_minimum_size({80, 300});
    f.layout();
    eng::ScrollBar* bar = nullptr;
    for (size_t i = 0; i < scroll->child_count(); ++i)
        if (auto* b = dynamic_cast<eng::ScrollBar*>(scroll->child(i)); b && b->vertical()) bar = b;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->visible());
    const eng::Rect2 r = bar->global_rect();
    const eng::Vec2 mid{r.x + r.w / 2, r.y + r.h / 2};

    // Drawn: the grabber at the top of the bar stands out from the track under it.
    test::Offscreen off(200, 120);
    ASSERT_TRUE(off.ok());
    f.tree.draw(off.canvas);
    const eng::Image shot = off.read();
    const eng::Rgba8 grabber = shot.get(int(mid.x), int(r.y) + 3), track = shot.get(int(mid.x), int(mid.y));
    EXPECT_FALSE(grabber.r == track.r && grabber.g == track.g && grabber.b == track.b);

    // A click low on the bar scrolls the content.
    f.click(mid.x, r.bottom() - 2);
    EXPECT_GT(bar->value(), 0);
}

}  // namespace
