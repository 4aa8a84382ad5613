#pragma once
// The farm plots part (the "plots" row): a crop picture on every plot cell of the map, growth
// once a second, and what the player does to a plot. Plot states live in `GameState::plots`
// under the cell keys of the current map; the pictures only follow them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/farming.hpp"
#include "core/map_loader.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/util/rng.hpp"
#include "world/node_look.hpp"
#include "world/ports/plots_port.hpp"

struct Services;

// What the plots read of the world and hand on to it.
struct PlotsWorld {
    virtual ~PlotsWorld() = default;
    virtual std::string map_id() const = 0;
    virtual std::vector<Cell> plot_cells() const = 0;  // the map record's plot cells
    virtual eng::Vec2 cell_centre(Cell c) const = 0;
    virtual const FxHooks& fx() const = 0;  // empty hooks: no effects part
    virtual void show_tool(const std::string& item_id) = 0;
    virtual void quest_event(const eng::Json& event) = 0;
    // Opens the seed picker on the cell; false when the world has none.
    virtual bool open_seed_picker(Cell c) = 0;
};

class FarmPlots : public eng::Node2D, public PlotsPort {
public:
    static constexpr eng::Color WEEDS_TINT{0.55f, 0.7f, 0.4f, 1.0f};
    static constexpr eng::Color SOIL{0.55f, 0.38f, 0.22f, 1.0f};
    static constexpr eng::Color WATER{0.35f, 0.6f, 1.0f, 1.0f};
    static constexpr eng::Color CROP{0.95f, 0.55f, 0.2f, 1.0f};  // a crop item without its own colour

    FarmPlots(Services& services, std::unique_ptr<PlotsWorld> world);

    void refresh_cells();
    void rebuild();
    int64_t now() const;
    eng::Json state(Cell c) const;  // an empty record for empty soil
    void tick();
    std::string plant(Cell c, const std::string& seed) override;
    std::string interact(Cell c);

    // PlotsPort
    void plots_refresh() override { refresh_cells(); }
    void plots_rebuild() override { rebuild(); }
    std::string plot_interact(Cell c) override { return interact(c); }
    std::string plot_state(Cell c) override;
    std::string plot_text(Cell c) override;

    void ready() override { refresh_cells(); }
    void process(double dt) override;

    eng::Sprite* picture(Cell c) const;
    eng::Rng rng;

private:
    std::string _key(Cell c) const;
    const eng::Json& _crop_of(const eng::Json& plot) const;
    Farming::Effects _effects() const;
    void _show(eng::Sprite& s, const eng::Json& plot);
    void _pop(eng::Sprite& s);
    void _sound(const char* id);
    void _burst(Cell c, eng::Color col);
    std::string _pull_weeds(Cell c, eng::Json& plot);
    std::string _harvest(Cell c, const eng::Json& plot);
    std::string _water(Cell c, eng::Json& plot);

    Services& _s;
    std::unique_ptr<PlotsWorld> _w;
    std::vector<std::pair<Cell, eng::Sprite*>> _pics;
    double _counter = 0;
};
