// The shipped doors, day table and regeneration as the world uses them.
#include <gtest/gtest.h>

#include "core/day_night.hpp"
#include "core/state/state_fixture.hpp"
#include "support/progression_tables.hpp"
#include "world/frame_step.hpp"
#include "world/map_change.hpp"
#include "world/world_setup.hpp"

namespace {

using eng::Json;

// Every door of every shipped map leads to a door that exists, and the way back leads home.
TEST(ShippedWorld, EveryDoorArrivesAndLeadsBack) {
    // The tables as loaded: the characters' letters join the legend.
    test::StateFixture f;
    const Json &maps = f.data().maps, &legend = f.data().legend, &doors = f.data().doors;
    ASSERT_TRUE(f.data().errors.empty());
    int doors_walked = 0;
    for (auto it = maps.begin(); it != maps.end(); ++it) {
        const WorldSetup::MapChoice here = WorldSetup::choose_map(maps, legend, it.key());
        ASSERT_TRUE(here.ok && !here.fell_back) << it.key();
        for (const auto& [cell, digit] : here.map.doors) {
            bool armed = true;
            const MapChange::DoorContext ctx{it.key(), &doors, "9"};
            const MapChange::DoorAction go = MapChange::door_step(here.map, cell, armed, ctx);
            ASSERT_EQ(go.kind, MapChange::DoorAction::change_map) << it.key() << " door " << digit;
            const MapChange::ChangeTarget t = MapChange::resolve_change(maps, legend, go.map, go.digit, false);
            ASSERT_EQ(t.kind, MapChange::ChangeTarget::go) << go.map << ":" << go.digit;
            // Arriving disarms; stepping back on at once does nothing, off and on returns.
            const WorldSetup::MapChoice there = WorldSetup::choose_map(maps, legend, go.map);
            bool there_armed = WorldSetup::armed_at_start(there.map, t.pos, true);
            const MapChange::DoorContext back{go.map, &doors, "9"};
            EXPECT_EQ(MapChange::door_step(there.map, t.arrival, there_armed, back).kind, MapChange::DoorAction::none);
            const auto off = MapChange::nearest_free(t.arrival, [&](Cell c) {
                return MapChange::solid_in(there.map, c) || there.map.doors.contains(c);
            });
            ASSERT_TRUE(off.has_value());
            MapChange::door_step(there.map, *off, there_armed, back);
            const MapChange::DoorAction ret = MapChange::door_step(there.map, t.arrival, there_armed, back);
            EXPECT_EQ(ret, (MapChange::DoorAction{MapChange::DoorAction::change_map, it.key(), digit}));
            ++doors_walked;
        }
    }
    EXPECT_GE(doors_walked, 4);
}

TEST(ShippedWorld, RegenerationAndTheDoorSoundAreThere) {
    EXPECT_GT(FrameLoop::regen_period(test::shipped_table("combat.json")), 0);
    EXPECT_TRUE(test::shipped_table("sounds.json").contains("door"));
    const Json day = test::shipped_table("day.json");
    EXPECT_DOUBLE_EQ(DayNight::step(1200, day), 1.0);
    // Night at midnight, white at noon.
    EXPECT_GT(DayNight::darkness(DayNight::color_at(0.0, day)), 0.3);
    EXPECT_DOUBLE_EQ(DayNight::darkness(DayNight::color_at(0.5, day)), 0.0);
}

}  // namespace
