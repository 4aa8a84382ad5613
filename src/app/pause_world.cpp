/*
 * Forwards the pause menu's questions and commands to the running World. pause_scene wraps a World
 * in an adapter and answers any other node, or null, with the plain base PauseScene. The adapter
 * keeps a bare reference, so it must not outlive its world.
 */
#include "app/pause_world.hpp"

#include "core/services.hpp"
#include "world/world.hpp"

namespace {

class WorldPauseScene final : public PauseScene {
public:
    explicit WorldPauseScene(World& w) : _w(w) {}
    bool is_world() const override { return _w.name() == "World"; }
    bool save() override {
        GameState* gs = _w.services().game_state.get();
        // A missing game state or an unset writer reads as a failed save; otherwise the writer's
        // own answer is passed on.
        return gs && _w.save_writer && _w.save_writer(*gs);
    }
    bool has_screen(std::string_view member) override { return _w.screen(member) != nullptr; }
    bool in_battle() const override { return _w.parts.get(WorldFactories::BATTLE) != nullptr; }
    bool has_book_tab(const std::string& tab) const override {
        return _w.parts.get(WorldFactories::BOOK) && _w.parts.book().has_tab(tab);
    }
    void open_book(const std::string& tab) override { _w.parts.book().open_book(tab); }
    void open_screen(std::string_view member) override {
        if (auto* s = dynamic_cast<BookScreen*>(_w.screen(member))) s->open();
    }
    void open_editor(const std::string& tab) override { _w.editor(true).open_editor(tab); }
    bool can_go_camp() const override { return true; }
    void go_camp() override { _w.go_camp(); }

private:
    World& _w;
};

}  // namespace

std::unique_ptr<PauseScene> pause_scene(eng::Node* current) {
    if (auto* w = dynamic_cast<World*>(current)) return std::make_unique<WorldPauseScene>(*w);
    return std::make_unique<PauseScene>();
}
