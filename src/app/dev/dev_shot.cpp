/*
 * Adds up frame time until WAIT_S has passed, then saves one frame or, with a burst, one per
 * process() call; `_next` is both the phase flag and the frame index.
 */
#include "app/dev/dev_shot.hpp"

#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

DevShot::DevShot(Env env) : eng::Node("DevShot"), _env(std::move(env)) {
    set_process_mode(eng::ProcessMode::always);
}

std::string DevShot::burst_path(const std::string& path, int index) {
    const size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    // A dot counts only inside the last name and not as its first character: "a.b/out" gives
    // "a.b/out-03". Without a slash, npos + 1 wraps to 0, so ".png" counts as having no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) dot = path.size();
    return path.substr(0, dot) + eng::strf("-%02d", index) + path.substr(dot);
}

void DevShot::process(double dt) {
    if (_done || !_env.has_display || path.empty()) return;
    if (_next < 0) {
        _waited += dt;
        if (_waited < WAIT_S) return;
        if (burst <= 0) {
            if (_env.save && !_env.save(path)) eng::log_error("DevShot: could not write " + path);
            _done = true;
            if (_env.quit) _env.quit();
            return;
        }
        if (trigger) trigger();
        _next = 0;
        return;  // the first frame of the burst is the one drawn after the trigger
    }
    const std::string out = burst_path(path, _next);
    // A failed write is logged and the burst goes on; no frame is tried twice.
    if (_env.save && !_env.save(out)) eng::log_error("DevShot: could not write " + out);
    if (++_next >= burst) {
        _done = true;
        if (_env.quit) _env.quit();
    }
}
