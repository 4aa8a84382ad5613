/*
 * Lets a test act on controls and assert right after each call. Controls go under one canvas
 * layer; the mouse, touch and text helpers build an event, stamp it with the fixture's clock and
 * queue it, and a flush takes it through the tree's dispatch and a layout. What reaches the
 * unhandled pass is recorded by a node beside that layer.
 */
#pragma once
// A scene tree with a UI root and the game's font, fed synthetic events through the input
// service (so keys carry their bound actions) and the tree's passes.
#include <SDL.h>

#include <string>

#include "engine/input/input.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/ui/widgets.hpp"

namespace test {

// Loaded on the first call and shared by later ones. The path is joined from adjacent literals, so
// QUARROW_SOURCE_DIR must be a string literal.
inline eng::FontRef game_font() {
    static eng::FontRef f = eng::Font::load(QUARROW_SOURCE_DIR "/assets/fonts/quarrow.ttf");
    return f;
}
inline eng::FontRef mono_font() {
    static eng::FontRef f = eng::Font::load(QUARROW_SOURCE_DIR "/assets/fonts/quarrow_mono.ttf");
    return f;
}

// A node that records what reached the unhandled pass.
class Unhandled : public eng::Node {
public:
    using eng::Node::Node;
    bool unhandled_input(const eng::InputEvent& e) override {
        seen.push_back(e);
        return true;
    }
    std::vector<eng::InputEvent> seen;
};

struct UiFixture {
    eng::SceneTree tree;
    // Built from tree, so it must stay declared after it; destruction runs in reverse and ends ui
    // first.
    eng::UiRoot ui{tree};
    eng::Input input;
    Unhandled* rest;
    eng::CanvasLayer* layer;
    // Milliseconds that send puts on events. Of the helpers only drag moves it on, so the events
    // of one click carry the same time.
    int64_t now = 0;

    UiFixture(int w = 320, int h = 180) {
        // The default theme outlives a fixture: drop what an earlier test left before setting the
        // font, and drop it again in the destructor.
        eng::Theme::set_default_theme(nullptr);
        eng::Theme::default_theme()->default_font = game_font();
        input.use_default_bindings();
        tree.set_canvas_size(w, h);
        rest = tree.root()->add<Unhandled>("rest");
        layer = tree.root()->add<eng::CanvasLayer>(1, "ui");
        // The hook captures this, so a fixture must stay where it was built.
        ui.text_input_hook = [this](bool on) { text_input_on = on; };
    }
    ~UiFixture() { eng::Theme::set_default_theme(nullptr); }
    bool text_input_on = false;

    template <class T, class... A>
    T* add(A&&... a) {
        return layer->add<T>(std::forward<A>(a)...);
    }
    void layout() { tree.before_draw.emit(); }
    // Everything queued goes through the passes; then layout, as a frame would.
    void flush() {
        eng::InputEvent e;
        while (input.next_event(e)) tree.push_input(e);
        tree.dispatch_input();
        layout();
    }
    void send(eng::InputEvent e) {
        e.time_ms = now;
        input.inject(std::move(e));
        flush();
    }
    void mouse(float x, float y, bool pressed, int button = 1, bool from_touch = false) {
        eng::InputEvent e;
        e.kind = eng::InputKind::mouse_button;
        e.x = x, e.y = y, e.pressed = pressed, e.button = button, e.from_touch = from_touch, e.clicks = 1;
        send(e);
    }
    void move(float x, float y, bool from_touch = false) {
        eng::InputEvent e;
        e.kind = eng::InputKind::mouse_motion;
        e.x = x, e.y = y, e.from_touch = from_touch;
        send(e);
    }
    void click(float x, float y) {
        move(x, y);
        mouse(x, y, true);
        mouse(x, y, false);
    }
    void touch(float x, float y, bool pressed, int finger = 0) {
        eng::InputEvent e;
        e.kind = eng::InputKind::touch;
        e.x = x, e.y = y, e.pressed = pressed, e.finger = finger;
        send(e);
    }
    // Time passes before the event is sent: from 0, three drags carry 16, 32 and 48.
    void drag(float x, float y, int finger = 0) {
        now += 16;
        eng::InputEvent e;
        e.kind = eng::InputKind::touch_drag;
        e.x = x, e.y = y, e.finger = finger;
        send(e);
    }
    // Press and release are queued together and share one flush, unlike click, which flushes three
    // times.
    void key(int k, uint16_t mods = 0) {
        input.inject_key(k, true, mods);
        input.inject_key(k, false, mods);
        flush();
    }
    void text(const std::string& s) {
        eng::InputEvent e;
        e.kind = eng::InputKind::text;
        e.text = s;
        send(e);
    }
    void frame(double dt = 1.0 / 60) {
        tree.process_frame(dt);
        layout();
    }
    // Where a control sits on the canvas.
    static eng::Vec2 centre(eng::Control* c) {
        const eng::Rect2 r = c->global_rect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
};

}  // namespace test
