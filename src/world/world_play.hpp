#pragma once
// The world parts that mark and walk the map: the walker with its goal ring, the focus marker
// and the target marker. Each takes the world root it is made for.
#include "world/markers.hpp"
#include "world/ports/focus_port.hpp"
#include "world/ports/walker_port.hpp"
#include "world/walker.hpp"

class World;

class WalkerPart : public eng::Node2D, public WalkerPort {
public:
    explicit WalkerPart(World& world);
    Walker walker;
    WalkMarker* marker = nullptr;

    void walker_stop() override { walker.stop(); }
    bool walker_go(Cell c) override { return walker.go(c); }
    bool walker_active() const override { return walker.active(); }
    eng::Vec2 walker_dir(eng::Vec2 pos, float step) override { return walker.dir_for(pos, step); }

private:
    World& _w;
};

class FocusPart : public FocusMarker, public FocusPort {
public:
    explicit FocusPart(World& world) : _w(world) {}
    void process(double dt) override;
    Cell focus_cell() const override { return state.cell; }
    std::string focus_kind() const override { return state.kind; }

private:
    World& _w;
};

class TargetPart : public TargetMarker {
public:
    explicit TargetPart(World& world) : _w(world) {}
    void process(double dt) override;

private:
    World& _w;
};
