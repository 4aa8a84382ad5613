#pragma once
// The wild part of the world (the "wild" row): the model's monsters drawn as sprites with a
// hit-point bar and a level tag, their bob, glide, hop and animations. It reads the world
// through `WildHost`; `world_wild_host` gives the world root's.
#include <memory>
#include <string>
#include <vector>

#include "core/art.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/rng.hpp"
#include "world/node_look.hpp"
#include "world/ports/wild_port.hpp"
#include "world/wild.hpp"

struct Services;
class World;

// What the wild part reads of the world and hands to it.
struct WildHost {
    virtual ~WildHost() = default;
    virtual const MapRecord& map() const = 0;
    virtual Cell player_cell() const = 0;
    virtual eng::Vec2 player_pos() const = 0;
    // Into the world (and its list of wild sprites for depth and see-through); out and freed.
    virtual SheetSprite* add_sprite(std::unique_ptr<SheetSprite> s) = 0;
    virtual void drop_sprite(SheetSprite* s) = 0;
    virtual const FxHooks& fx() const = 0;  // empty hooks: effects off
    virtual void banner(const std::string& text) = 0;
    virtual bool has_display() const = 0;
};

std::unique_ptr<WildHost> world_wild_host(World& w);

class WildPart : public eng::Node, public WildPort, private WildWorld, private WildEvents {
public:
    static constexpr float BAR_W = 14, BAR_H = 2, LOCK_BAR_W = 24, LOCK_BAR_H = 3;
    static constexpr double BOB_EVERY = 0.6, GLIDE_S = 0.3, HOP_S = 0.15;
    static constexpr int LABEL_Z = 44;

    WildPart(Services& s, std::unique_ptr<WildHost> host);
    ~WildPart() override;

    WildModel& model() { return _model; }
    const WildModel& model() const { return _model; }
    eng::Rng& rng() { return _rng; }

    // --- the port ---
    void wild_refresh() override { _model.refresh(); }
    void wild_evict(Cell c) override { _model.evict(c); }
    const WildSpot* wild_at(Cell c) const override;
    std::vector<Cell> wild_cells() const override { return _model.cells(); }
    eng::Node2D* wild_sprite(Cell c) const override;
    void redress_wild() override;

    bool play_anim(Cell c, const std::string& name, bool hold = false);
    // Stops every tall monster that has the animation on its frame `step`, facing right; how
    // many it stopped.
    int pose(const std::string& name, int step);
    void recolour_tags();
    eng::Label* tag_at(Cell c) const;
    size_t dying() const { return _dying.size(); }

    void ready() override;
    void process(double dt) override;

private:
    struct OneShot {
        bool on = false;
        int row = 0, n = 0;
        double t = 0, per = 0.1;
        bool hold = false;
    };
    struct Look {
        SheetSprite* sprite = nullptr;
        eng::ColorRect* back = nullptr;
        eng::ColorRect* front = nullptr;
        eng::Label* tag = nullptr;
        std::string species;
        float base_y = 0;
        eng::Vec2i dir{0, 1};
        double walk_t = 0;
        bool hopping = false;
        double hop_t = 0;
        eng::Vec2 from, to;  // the glide
        double glide_t = -1;
        OneShot anim;
        mutable WildSpot spot;
    };

    // WildWorld
    const MapRecord& map() const override { return _host->map(); }
    Cell player_cell() const override { return _host->player_cell(); }
    int you() const override;
    double variant_mult() const override;
    // WildEvents
    void placed(Cell c, const WildRecord& r) override;
    void moved(Cell from, Cell to, eng::Vec2i step) override;
    void removed(Cell c, const WildRecord& r, bool dead) override;
    void hurt(Cell c, const WildRecord& r, int dmg) override;
    void frozen(Cell c, const WildRecord& r) override;
    void banner(const std::string& text) override { _host->banner(text); }
    void announce(Cell c, const std::string& text, const std::string& variant) override;

    bool _fx_on() const;
    void _dress(Look& l, const MonsterRecord& m);
    void _update_bar(Look& l, const WildRecord& r);
    void _place_tag(Look& l, const MonsterRecord& m);
    bool _start_anim(Look& l, const std::string& name, bool hold);
    void _animate(double dt);
    void _step_one_shot(Look& l, double dt);
    void _glide(double dt);
    void _bob(double dt);

    Services& _s;
    std::unique_ptr<WildHost> _host;
    eng::Rng _rng;
    WildTables _tables;
    WildModel _model;
    CellList<Look> _looks;
    std::vector<Look> _dying;
    double _bob_left = BOB_EVERY, _clock = 0;
    bool _bob_up = false;
};
