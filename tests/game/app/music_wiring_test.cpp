// The music of the main menu and of the world, through the scene switcher over the shipped data.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/mixer.hpp"
#include "game/world/world_rig.hpp"
#include "ui/main_menu.hpp"

namespace {

const std::set<std::string> OUTDOOR = {"meadow.ogg", "shore.ogg", "woods.ogg"};

struct MusicRig : test::WorldRig {
    eng::Mixer mixer{8000};

    explicit MusicRig(bool with_display) : WorldRig({}, {}, with_display, true) {
        mixer.set_null_advance(true);
        services->music = std::make_unique<Music>(*services->data, *services->settings, mixer,
                                                  services->paths.assets + "/music", [this] { return display; });
        scenes->register_scene(std::string(Scenes::MAIN_MENU),
                               [this] { return std::make_unique<MainMenu>(*services, MainMenu::Hooks{}); });
    }
    ~MusicRig() { services->music.reset(); }  // before the mixer it plays on
    Music& music() { return *services->music; }
    void go(std::string_view scene) {
        scenes->go(scene);
        tree.step(1.0 / 60);
    }
    // Frames as the app runs them: the tree, then the mixer and the music.
    void play(double seconds, double dt = 1.0 / 30) {
        for (double t = 0; t < seconds; t += dt) {
            tree.step(dt);
            mixer.update(dt);
            music().update(dt);
        }
    }
};

TEST(MusicWiring, TheTitleThenTheWorldsPlaylistWithBirds) {
    MusicRig rig(true);
    rig.go(Scenes::MAIN_MENU);
    EXPECT_EQ(rig.music().music_file(), "title.ogg");
    ASSERT_TRUE(rig.mixer.music().clip()) << "the shipped title track loads";
    EXPECT_TRUE(rig.mixer.music().playing());

    rig.go("world");
    ASSERT_TRUE(rig.world());
    EXPECT_TRUE(OUTDOOR.count(rig.music().music_file())) << rig.music().music_file();
    EXPECT_EQ(rig.music().ambient_file(), "ambient_birds.ogg");
    rig.play(2.5);
    EXPECT_TRUE(rig.mixer.music().playing());
    EXPECT_FALSE(rig.mixer.music().fading());
    EXPECT_TRUE(rig.mixer.ambient().playing());

    // Rebuilt on the same map: the same track goes on without a fade.
    const eng::ClipPtr track = rig.mixer.music().clip();
    rig.go("world");
    EXPECT_EQ(rig.mixer.music().clip(), track);
    EXPECT_FALSE(rig.mixer.music().fading());
    EXPECT_TRUE(rig.mixer.music().playing());
}

TEST(MusicWiring, HeadlessWorldSetsStreamsAndPlaysNothing) {
    MusicRig rig(false);
    rig.go("world");
    ASSERT_TRUE(rig.world());
    EXPECT_TRUE(OUTDOOR.count(rig.music().music_file())) << rig.music().music_file();
    EXPECT_TRUE(rig.mixer.music().clip());
    EXPECT_TRUE(rig.mixer.ambient().clip());
    rig.play(1);
    EXPECT_FALSE(rig.mixer.music().playing());
    EXPECT_FALSE(rig.mixer.ambient().playing());
}

}  // namespace
