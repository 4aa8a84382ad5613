#pragma once
// What the game asks of the operating system besides files and the command line.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::os {

// Opens an http or https address in the browser through xdg-open. The address is passed as
// one argument, never through a shell. False when the address is refused or nothing started.
bool open_url(std::string_view url);

// The display's refresh rate in Hz (the window's display, else the first); 0 when none is
// reported or there is no video.
double refresh_rate(SDL_Window* window = nullptr);

struct WindowState {
    int w = 0, h = 0;  // in screen pixels; 0 without a window
    bool fullscreen = false, maximized = false;
};
WindowState window_state(SDL_Window* window);
void set_fullscreen(SDL_Window* window, bool on);   // desktop full screen, or back to a window
void set_maximized(SDL_Window* window, bool on);
void set_window_size(SDL_Window* window, int w, int h);

enum class AddressKind {
    loopback,    // 127.0.0.0/8
    lan,         // 10/8, 172.16/12, 192.168/16
    link_local,  // 169.254/16
    shared,      // 100.64/10, where carrier and overlay VPN addresses lie
    other,
};
const char* address_kind_name(AddressKind k);

struct NetAddress {
    std::string address;    // dotted IPv4
    std::string interface;  // e.g. "eth0"
    AddressKind kind;
};
// The device's IPv4 addresses in the order the system lists them (interfaces that are up).
std::vector<NetAddress> ipv4_addresses();
// The kind of a dotted IPv4 address; none for text that is not one.
std::optional<AddressKind> ipv4_kind(std::string_view dotted);

bool is_phone();          // false: this is a desktop build
bool has_touch_screen();  // SDL knows a touch device
std::string os_name();    // "Linux" here

}  // namespace eng::os
