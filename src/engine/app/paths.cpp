/*
 * Finds the game root by looking for a data folder, then derives the other folders from it or from
 * the arguments and environment.
 */
#include "engine/app/paths.hpp"

#include <unistd.h>

#include <cstdlib>

#include "engine/util/files.hpp"

namespace eng {

std::string executable_path() {
    char buf[4096];
    // readlink writes no terminator, so one byte is kept free for it.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    buf[n] = 0;
    return buf;
}

std::string default_user_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return join_path(xdg, "quarrow");
    const char* home = std::getenv("HOME");
    return join_path(join_path(home && *home ? home : ".", ".local/share"), "quarrow");
}

Paths Paths::resolve(const Args& args, std::string_view exe_path) {
    Paths p;
    std::string exe_dir = exe_path.empty() ? "." : dir_name(exe_path);
    for (const std::string& cand : {exe_dir, dir_name(exe_dir), std::string(QUARROW_SOURCE_DIR)}) {
        if (dir_exists(join_path(cand, "data"))) {
            p.root = cand;
            break;
        }
    }
    // No candidate held a data folder; the source tree is used anyway, so root is not left unset.
    if (p.root.empty()) p.root = QUARROW_SOURCE_DIR;
    p.data = args.value_or("--data-dir", join_path(p.root, "data"));
    p.assets = join_path(p.root, "assets");
    p.user = args.value_or("--user-dir", default_user_dir());
    return p;
}

std::string Paths::res(std::string_view rel) const {
    if (!rel.empty() && rel[0] == '/') return std::string(rel);
    if (rel.substr(0, 6) == "res://") rel.remove_prefix(6);
    return join_path(root, rel);
}

bool Paths::resource_exists(std::string_view rel) const { return file_exists(res(rel)); }

}  // namespace eng
