#pragma once
// The world parts that mark and walk the map: the walker with its goal ring, the focus marker
// and the target marker. Each takes the world root it is made for.
#include "world/markers.hpp"
#include "world/walker.hpp"

class World;

class WalkerPart : public eng::Node2D {
public:
    explicit WalkerPart(World& world);
    Walker walker;
    WalkMarker* marker = nullptr;

private:
    World& _w;
};

class FocusPart : public FocusMarker {
public:
    explicit FocusPart(World& world) : _w(world) {}
    void process(double dt) override;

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
