/*
 * Exercises the layer over the operating system: opening addresses, sorting IPv4 addresses into
 * kinds, and reading or changing a window. The opener tests swap the desktop's opener for a
 * script, which hands its arguments back through a file in a temporary folder. The window tests
 * depend on SDL's state: one needs video to be off, the other starts it and shuts it down again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/os.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::os::AddressKind;

// Puts a stand-in xdg-open first on PATH that writes its argument count and first argument.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("PATH");
        // The value is copied because a later setenv may invalidate the pointer getenv returned.
        _old_path = old ? old : "";
        const std::string script = dir.file("xdg-open");
        // The script writes to out.tmp and then renames it, so a reader that finds "out" finds it
        // complete. The stream is a temporary that closes at the end of the statement, before the
        // script can be run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << dir.file("out.tmp") << "\"\nmv \""
                              << dir.file("out.tmp") << "\" \"" << dir.file("out") << "\"\n";
        ::chmod(script.c_str(), 0755);
        // The old PATH stays behind the temporary folder because the script itself still needs mv.
        setenv("PATH", (dir.path() + ":" + _old_path).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", _old_path.c_str(), 1); }
    // Polls for the script's output, since the opener runs as a separate process. It gives up
    // after 300 tries of 10 ms, about 3 seconds.
    std::string wait_output() {
        std::string text;
        for (int i = 0; i < 300 && !eng::read_file(dir.file("out"), text); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return text;
    }
    test::TempDir dir;
    std::string _old_path;
};

TEST_F(FakeOpener, TheAddressIsOneArgumentAndNeverSeesAShell) {
    // The characters &, ;, |, $( and the backquote would each mean something to a shell. The
    // script must report one argument, equal to the address byte for byte.
    const std::string url = "https://example.org/get?a=1&b=$(touch%20pwned);c|`id`";
    ASSERT_TRUE(eng::os::open_url(url));
    EXPECT_EQ(wait_output(), "1\n" + url + "\n");
    EXPECT_FALSE(eng::file_exists(dir.file("pwned")));
}

TEST_F(FakeOpener, OnlyWebAddressesAreOpened) {
    eng::LogCapture log;
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "-h", "http://a b/", "smb://pc/share"})
        EXPECT_FALSE(eng::os::open_url(bad)) << bad;
    // Six addresses are refused, and each refusal logs one line.
    EXPECT_EQ(log.lines().size(), 6u);
    // An opener started by mistake would write its file a little later, so the check for its
    // absence has to wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(eng::file_exists(dir.file("out")));
}

TEST(Os, Ipv4KindsAndAddresses) {
    // Several rows sit at the edges of ranges: 172.16 is private but 172.32 is not, and the shared
    // range ends at 100.127.255.255. Text that is not exactly an IPv4 address, even by one
    // trailing space, has no kind.
    struct Case {
        const char* addr;
        std::optional<AddressKind> kind;
    } cases[] = {
        {"127.0.0.1", AddressKind::loopback},  {"10.1.2.3", AddressKind::lan},
        {"172.16.0.9", AddressKind::lan},       {"172.32.0.1", AddressKind::other},
        {"192.168.56.1", AddressKind::lan},     {"169.254.1.1", AddressKind::link_local},
        {"100.64.0.1", AddressKind::shared},    {"100.127.255.255", AddressKind::shared},
        {"100.128.0.1", AddressKind::other},    {"8.8.8.8", AddressKind::other},
        {"::1", std::nullopt},                  {"300.1.1.1", std::nullopt},
        {"", std::nullopt},                     {"192.168.1.1 ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::os::ipv4_kind(c.addr), c.kind) << c.addr;
    bool loopback = false;
    for (const auto& a : eng::os::ipv4_addresses()) {
        // The machine's own addresses vary, so the test checks that each listed kind agrees with
        // ipv4_kind and that loopback is among them.
        EXPECT_EQ(eng::os::ipv4_kind(a.address), a.kind) << a.address;
        EXPECT_FALSE(a.interface.empty());
        loopback = loopback || (a.address == "127.0.0.1" && a.kind == AddressKind::loopback);
    }
    EXPECT_TRUE(loopback);
}

TEST(Os, PlatformAndNoVideo) {
    EXPECT_FALSE(eng::os::is_phone());
    EXPECT_EQ(eng::os::os_name(), "Linux");
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    EXPECT_EQ(eng::os::refresh_rate(), 0.0);  // the caller's cue to fall back
    EXPECT_FALSE(eng::os::has_touch_screen());
    const auto none = eng::os::window_state(nullptr);
    EXPECT_EQ(none.w, 0);
    EXPECT_FALSE(none.fullscreen);
}

TEST(Os, WindowStateFollowsTheWindow) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();  // the dummy driver in tests
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 320, 200, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    auto s = eng::os::window_state(w);
    EXPECT_EQ(s.w, 320);
    EXPECT_EQ(s.h, 200);
    EXPECT_FALSE(s.fullscreen);
    eng::os::set_window_size(w, 400, 300);
    eng::os::set_window_size(w, -1, 0);  // ignored
    EXPECT_EQ(eng::os::window_state(w).w, 400);
    eng::os::set_fullscreen(w, true);
    EXPECT_TRUE(eng::os::window_state(w).fullscreen);
    eng::os::set_fullscreen(w, false);
    EXPECT_FALSE(eng::os::window_state(w).fullscreen);
    // A driver may not know its rate, so 0 is accepted here.
    EXPECT_GE(eng::os::refresh_rate(w), 0.0);
    SDL_DestroyWindow(w);
    // This turns video off again, which the test above asserts before it begins.
    SDL_Quit();
}

}  // namespace
