#pragma once
// What the pause menu's buttons need of the running scene, looked up afresh at each press. The
// null object is "no world": everything refuses and nothing opens.
#include <string>
#include <string_view>

struct PauseScene {
    virtual ~PauseScene() = default;
    // The scene's root is the world ("World").
    virtual bool is_world() const { return false; }
    // The world's save writer; false when the write failed.
    virtual bool save() { return false; }
    // Reads a lazy member (making it); false when there is no such screen.
    virtual bool has_screen(std::string_view /*member*/) { return false; }
    // A turn-based battle is running.
    virtual bool in_battle() const { return false; }
    // The book bar is there and has that tab.
    virtual bool has_book_tab(const std::string& /*tab*/) const { return false; }
    virtual void open_book(const std::string& /*tab*/) {}
    // The screen's own open, for a world without the book bar.
    virtual void open_screen(std::string_view /*member*/) {}
    virtual void open_editor(const std::string& /*tab*/) {}
    // False when the scene has no camp to go to.
    virtual bool can_go_camp() const { return false; }
    virtual void go_camp() {}
};
