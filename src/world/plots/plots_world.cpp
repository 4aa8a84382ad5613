/*
 * Forwards the plots' requests to the world and its parts, so the farming code needs no knowledge
 * of the World class.
 */
#include "world/plots/plots_world.hpp"

#include "world/world.hpp"

namespace {

class WorldPlots final : public PlotsWorld {
public:
    explicit WorldPlots(World& w) : _w(w) {}
    std::string map_id() const override { return _w.map_id; }
    std::vector<Cell> plot_cells() const override { return _w.map.plots; }
    eng::Vec2 cell_centre(Cell c) const override { return World::cell_centre(c); }
    const FxHooks& fx() const override { return _w.parts.fx().fx(); }
    void show_tool(const std::string& item_id) override { _w.parts.interact().show_tool(item_id, 0.6); }
    void quest_event(const eng::Json& event) override { _w.parts.events().on_quest_event(event); }
    bool open_seed_picker(Cell c) override {
        // The cast gives null both for no screen and for one that is no seed picker; false then
        // makes interact() plant the first fitting seed.
        auto* picker = dynamic_cast<SeedPickerPort*>(_w.screen("seed_picker"));
        if (!picker) return false;
        picker->open(c);
        return true;
    }

private:
    // Not owned: the world must outlive this object.
    World& _w;
};

}  // namespace

std::unique_ptr<PlotsWorld> plots_world_of(World& w) { return std::make_unique<WorldPlots>(w); }
