/*
 * Answers questions about the desktop through POSIX and SDL calls: web addresses, windows, display
 * rate, touch and IPv4. Nothing is cached, so each call asks the system afresh. Both address
 * queries convert to host byte order and share one classifier.
 */
#include "engine/app/os.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/net/http.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

extern char** environ;

namespace eng::os {

namespace {

// The opener's full path, looked up before forking so the child only calls exec.
std::string find_in_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    for (const auto& dir : split(path ? path : "/usr/local/bin:/usr/bin:/bin", ':')) {
        // An empty PATH entry traditionally means the current folder; skipping it keeps the search
        // out of there.
        if (dir.empty()) continue;
        const std::string full = dir + "/" + program;
        struct stat st {};
        // Folders can carry execute permission too, so the regular-file test is needed beside
        // access().
        if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0) return full;
    }
    return "";
}

}  // namespace

bool open_url(std::string_view url) {
    if (!valid_http_url(url)) {
        log_warn(strf("open_url: refused %.*s (only http and https addresses)", int(url.size()), url.data()));
        return false;
    }
    const std::string opener = find_in_path("xdg-open");
    if (opener.empty()) {
        log_warn("open_url: xdg-open not found");
        return false;
    }
    std::string arg(url);
    // Built before the fork, so the children allocate nothing between fork and exec.
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    // Fork twice so the browser's launcher belongs to init and never lingers as our zombie.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execve(opener.c_str(), argv, environ);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the middle child could stay behind as a
    // zombie.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // This is the middle child's status: 0 once the second fork worked. The exec happens in the
    // grandchild, whose exit code is not seen here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double refresh_rate(SDL_Window* window) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0.0;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    // SDL reports a failed lookup as a negative index; the first display stands in.
    if (display < 0) display = 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
    return mode.refresh_rate > 0 ? double(mode.refresh_rate) : 0.0;
}

WindowState window_state(SDL_Window* window) {
    WindowState s;
    if (!window) return s;
    SDL_GetWindowSize(window, &s.w, &s.h);
    const Uint32 flags = SDL_GetWindowFlags(window);
    s.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;  // either kind
    s.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    return s;
}

void set_fullscreen(SDL_Window* window, bool on) {
    if (window) SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void set_maximized(SDL_Window* window, bool on) {
    if (!window) return;
    if (on) SDL_MaximizeWindow(window);
    else SDL_RestoreWindow(window);
}

void set_window_size(SDL_Window* window, int w, int h) {
    if (window && w > 0 && h > 0) SDL_SetWindowSize(window, w, h);
}

const char* address_kind_name(AddressKind k) {
    switch (k) {
        case AddressKind::loopback: return "loopback";
        case AddressKind::lan: return "lan";
        case AddressKind::link_local: return "link_local";
        case AddressKind::shared: return "shared";
        case AddressKind::other: return "other";
    }
    return "?";
}

namespace {

AddressKind kind_of(uint32_t a) {  // host byte order
    const auto in = [a](uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
    if (in(0x7f000000u, 8)) return AddressKind::loopback;
    if (in(0x0a000000u, 8) || in(0xac100000u, 12) || in(0xc0a80000u, 16)) return AddressKind::lan;
    if (in(0xa9fe0000u, 16)) return AddressKind::link_local;
    if (in(0x64400000u, 10)) return AddressKind::shared;
    return AddressKind::other;
}

}  // namespace

std::optional<AddressKind> ipv4_kind(std::string_view dotted) {
    in_addr a{};
    // 15 characters is the longest dotted form, 255.255.255.255. The copy supplies the terminator
    // inet_pton needs.
    if (dotted.size() > 15 || ::inet_pton(AF_INET, std::string(dotted).c_str(), &a) != 1) return std::nullopt;
    return kind_of(ntohl(a.s_addr));
}

std::vector<NetAddress> ipv4_addresses() {
    std::vector<NetAddress> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return out;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // ifa_addr can be null, so it is tested before the family is read. An interface with
        // several IPv4 addresses gives several entries.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP)) continue;
        const auto* sin = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (!::inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text)) continue;
        out.push_back({text, it->ifa_name ? it->ifa_name : "", kind_of(ntohl(sin->sin_addr.s_addr))});
    }
    ::freeifaddrs(list);
    return out;
}

bool is_phone() { return false; }

bool has_touch_screen() {
    // Trackpads can be listed as touch devices too, but as indirect ones, which do not count here.
    for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

std::string os_name() { return SDL_GetPlatform(); }

}  // namespace eng::os
