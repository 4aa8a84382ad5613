#pragma once
// The seed picker ("PLANT WHAT?"): which held seed to plant on one plot cell. It pauses the game
// while open and runs while paused; closing always un-pauses.
#include <functional>
#include <string>
#include <vector>

#include "core/farming.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/ui/widgets.hpp"
#include "world/plots/plots_world.hpp"

struct Services;

class SeedPicker : public eng::CanvasLayer, public SeedPickerPort {
public:
    static constexpr int LAYER = 40;
    // Plants a seed on a cell (the plots' `plant`); the line to say.
    using Plant = std::function<std::string(Cell, const std::string&)>;

    SeedPicker(Services& services, Plant plant_fn);

    void open(Cell c) override;
    void close();
    bool plant(int row);
    bool shown() const { return visible(); }

    const std::vector<Farming::SeedRow>& rows() const { return _rows; }
    eng::ItemList* list() const { return _list; }
    const std::string& message() const;

    bool input(const eng::InputEvent& e) override;

private:
    Services& _s;
    Plant _plant;
    Cell _cell;
    std::vector<Farming::SeedRow> _rows;
    eng::ItemList* _list = nullptr;
    eng::Label* _msg = nullptr;
};
