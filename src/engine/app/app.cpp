/*
 * Runs the main loop around a pixel canvas and leaves what is simulated and drawn to the hooks.
 * init chooses the display mode and builds the canvas; run then repeats poll_events, step_frame
 * and pace until quit is called, and ends in shutdown. A normal window draws into _target, which
 * is scaled up to the window; offscreen mode and the software window draw into _surface through a
 * software renderer; headless has no renderer. Which of these pointers are null therefore tells
 * the drawing code which path it is on.
 */
#include "engine/app/app.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/render/texture.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

namespace eng {

namespace {

// The handler does no more than store the number, since very little is allowed inside a signal
// handler. poll_events does the logging and the quitting on the next frame.
volatile std::sig_atomic_t g_signal = 0;
void on_signal(int sig) { g_signal = sig; }

// A GL that is drawn by the CPU (Mesa's llvmpipe and friends) pays for every pixel of every
// pass; our own software canvas shown straight in the window costs a fraction of it.
bool software_gl(SDL_Renderer* r) {
    // The first six letters match both the "opengl" and "opengles2" drivers. Other drivers have no
    // GL context to ask.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    if (!name) return false;
    const char* n = reinterpret_cast<const char*>(name);
    return std::strstr(n, "llvmpipe") || std::strstr(n, "softpipe") || std::strstr(n, "Software Rasterizer");
}

void install_signal_handlers() {
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace

int fit_scale(int w, int h) { return std::max(1, std::min(w / 640, h / 360)); }

App::~App() { shutdown(); }

bool App::init(const Args& args, const std::string& title) {
    // Headless wins when both switches are given.
    _mode = args.has("--headless") ? DisplayMode::headless
            : args.has("--offscreen") ? DisplayMode::offscreen
                                      : DisplayMode::window;
    set_display_mode(_mode);
    if (auto q = args.value("--quit-after")) {
        char* end = nullptr;
        double v = std::strtod(q->c_str(), &end);
        if (end != q->c_str() && std::isfinite(v) && v >= 0) _quit_after = v;
        else log_warn(strf("--quit-after: not a number of seconds: %s", q->c_str()));
    }
    if (auto s = args.value("--shot")) {
        _shot = *s;
        // The picture is taken when the time limit is reached, so a shot without a limit needs
        // one. A negative _quit_after means the loop runs until something else ends it.
        if (_quit_after < 0) _quit_after = 2.0;
    }
    if (!scale_rule) scale_rule = fit_scale;
    if (const char* u = std::getenv("QUARROW_UNPACED"); u && *u && std::strcmp(u, "0") != 0) _unpaced = true;
    install_signal_handlers();
    // Nearest-pixel scaling keeps the enlarged canvas sharp. SDL applies the hint when a texture
    // is created, so it must be set before the canvas is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Set before SDL_Init, so SDL does not put its own SIGINT and SIGTERM handlers in place of
    // those just installed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    // The other modes leave video out and can therefore start on a machine with no display.
    if (_mode == DisplayMode::window) flags |= SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(flags) != 0) {
        log_error(strf("SDL start-up failed: %s", SDL_GetError()));
        return false;
    }
    // Noted at once, so that shutdown still closes SDL when a later step of init fails.
    _sdl_up = true;
    if (_mode == DisplayMode::window) {
        _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _win_w, _win_h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) {
            log_error(strf("no window: %s", SDL_GetError()));
            return false;
        }
        // Vsync keeps an uncapped frame rate from spinning the CPU on a real screen.
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!_renderer) {
            log_error(strf("no renderer: %s", SDL_GetError()));
            return false;
        }
        // This renderer was needed to find out which GL is in use. make_canvas later creates a
        // software renderer on _surface, and the window is kept for present_software.
        if (software_gl(_renderer)) {
            SDL_DestroyRenderer(_renderer);
            _renderer = nullptr;
            _soft_window = true;
            // The window's own surface, not one SDL would stream through GL again.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        // On a high-density screen the window can have more pixels than the size asked for, so it
        // is measured before the canvas is cut from it.
        window_pixels();
    }
    return make_canvas();
}

// Called at start-up and again on a resize. A 1300x740 window at scale 2 gets a 650x370 canvas. A
// rule that answers 0 before there is a canvas still gets one, at scale 1.
bool App::make_canvas() {
    const int k = scale_rule ? scale_rule(_win_w, _win_h) : fit_scale(_win_w, _win_h);
    if (k <= 0 && canvas_made()) return true;  // the rule keeps the canvas (a minimised window)
    _scale = std::max(1, k);
    _canvas_w = std::max(1, _win_w / _scale);
    _canvas_h = std::max(1, _win_h / _scale);
    if (_mode == DisplayMode::offscreen || _soft_window) {
        // The software renderer is tied to its surface, so a new size means replacing both, the
        // renderer first. SDL frees a renderer's textures with it, which is why forget_renderer is
        // called while it still exists.
        if (_renderer) {
            forget_renderer(_renderer);
            SDL_DestroyRenderer(_renderer);
        }
        if (_surface) SDL_FreeSurface(_surface);
        _surface = SDL_CreateRGBSurfaceWithFormat(0, _canvas_w, _canvas_h, 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
        if (!_renderer) {
            log_error(strf("no offscreen canvas: %s", SDL_GetError()));
            return false;
        }
    } else if (_mode == DisplayMode::window) {
        // Here the renderer stays and just the canvas texture is replaced.
        if (_target) SDL_DestroyTexture(_target);
        _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _canvas_w, _canvas_h);
        if (!_target) {
            log_error(strf("no canvas texture: %s", SDL_GetError()));
            return false;
        }
    }
    if (_renderer) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Called last, when the new canvas can already be drawn to.
    if (hooks.canvas_resized) hooks.canvas_resized(_canvas_w, _canvas_h);
    return true;
}

bool App::canvas_made() const {
    return _mode == DisplayMode::headless || (_mode == DisplayMode::offscreen ? _surface != nullptr : _target != nullptr);
}

void App::refit() {
    // There is nothing to draw on in this mode, so new sizes and the hook are enough.
    if (_mode == DisplayMode::headless) {
        const int k = scale_rule ? scale_rule(_win_w, _win_h) : 1;
        if (k <= 0) return;
        _scale = k;
        _canvas_w = std::max(1, _win_w / _scale);
        _canvas_h = std::max(1, _win_h / _scale);
        if (hooks.canvas_resized) hooks.canvas_resized(_canvas_w, _canvas_h);
        return;
    }
    make_canvas();
}

// The rate is used as a divisor for the step length, so it must not reach 0; a value that is not
// finite falls back to 60.
void App::set_fixed_rate(double hz) { _fixed_hz = std::clamp(std::isfinite(hz) ? hz : 60.0, 1.0, 1000.0); }
void App::set_frame_cap(double fps) { _frame_cap = std::isfinite(fps) && fps > 0 ? fps : 0.0; }
void App::set_display_rate(double hz) { _display_hz = std::isfinite(hz) && hz >= 1 ? hz : 60.0; }

double App::frame_period() const {
    // The prefix is needed because the member of the same name hides the free function.
    return eng::frame_period({_mode == DisplayMode::window && _vsync.seen(), _frame_cap, _display_hz, _unpaced});
}
void App::set_max_catchup(int steps) { _max_catchup = std::max(1, steps); }

void App::quit(int code) {
    // The first call decides the exit code; later ones cannot change it.
    if (!_quit) _exit_code = code;
    _quit = true;
}

void App::poll_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit(0);
        // Handled before the event hook, so the hook already sees the new canvas size.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && _renderer) {
            window_pixels();
            make_canvas();
        }
        if (hooks.event) hooks.event(e);
    }
    if (g_signal) {
        log_info(strf("signal %d: quitting", int(g_signal)));
        g_signal = 0;
        quit(0);
    }
}

void App::window_pixels() {
    // In this case the renderer's output is the canvas surface, so the window itself has to be
    // asked.
    if (_soft_window) SDL_GetWindowSizeInPixels(_window, &_win_w, &_win_h);
    else if (_renderer) SDL_GetRendererOutputSize(_renderer, &_win_w, &_win_h);
}

// The canvas, each pixel a scale-by-scale block, centred in the window's own surface.
void App::present_software() {
    // Fetched for each frame, because a resize makes the earlier surface invalid.
    SDL_Surface* ws = SDL_GetWindowSurface(_window);
    if (!ws || !_surface) return;
    // SDL may still hold queued drawing; it has to land in _surface before the pixels are read.
    SDL_RenderFlush(_renderer);
    const int k = _scale, w = std::min(_canvas_w * k, ws->w), h = std::min(_canvas_h * k, ws->h);
    const int x0 = (ws->w - w) / 2, y0 = (ws->h - h) / 2;
    if (w < ws->w || h < ws->h) SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
    const uint32_t f = ws->format->format;
    // The direct copy needs memory that can be written without a lock and 32-bit pixels in the
    // canvas's colour order. Otherwise SDL scales and converts.
    if (SDL_MUSTLOCK(ws) || (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888)) {
        SDL_Rect dst{x0, y0, _canvas_w * k, _canvas_h * k};
        SDL_BlitScaled(_surface, nullptr, ws, &dst);
    } else {
        auto* out = static_cast<uint8_t*>(ws->pixels);
        // Each canvas row is widened once and then copied down. At scale 3, x = 0, 1 and 2 read
        // src[0], and the finished row is copied to the two rows below. The limits w and h cut off
        // blocks that would pass the edge of the window.
        for (int y = 0; y < h; y += k) {
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(_surface->pixels) +
                                                                size_t(y / k) * size_t(_surface->pitch));
            auto* row = reinterpret_cast<uint32_t*>(out + size_t(y0 + y) * size_t(ws->pitch)) + x0;
            for (int x = 0; x < w; ++x) row[x] = src[x / k];
            for (int j = 1; j < k && y + j < h; ++j)
                std::memcpy(out + size_t(y0 + y + j) * size_t(ws->pitch) + size_t(x0) * 4, row, size_t(w) * 4);
        }
    }
    SDL_UpdateWindowSurface(_window);
}

// Time left over is carried to the next frame: at 60 steps a second, 0.04 s runs two steps and
// keeps about 0.007 s. The frame hook runs once whatever the number of steps.
void App::step_frame(double dt) {
    const double step = 1.0 / _fixed_hz;
    _acc += dt;
    int steps = 0;
    while (_acc >= step && steps < _max_catchup) {
        if (hooks.fixed_step) hooks.fixed_step(step);
        _acc -= step;
        ++steps;
    }
    // Past the catch-up cap the backlog is dropped rather than run in a burst.
    if (_acc >= step) _acc = std::fmod(_acc, step);
    if (hooks.frame) hooks.frame(dt);
    // A sum of the frame times and not a clock reading, so under lockstep --quit-after counts
    // simulated seconds.
    _game_time += dt;
    if (_renderer && _mode != DisplayMode::headless) {
        if (_target) SDL_SetRenderTarget(_renderer, _target);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        if (hooks.draw) hooks.draw();
        if (_target) {
            SDL_SetRenderTarget(_renderer, nullptr);
            SDL_Rect dst{(_win_w - _canvas_w * _scale) / 2, (_win_h - _canvas_h * _scale) / 2, _canvas_w * _scale,
                         _canvas_h * _scale};
            // Only a border the canvas leaves needs clearing; a software GL pays for every pixel.
            if (dst.x > 0 || dst.y > 0 || dst.w < _win_w || dst.h < _win_h) {
                SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
                SDL_RenderClear(_renderer);
            }
            SDL_RenderCopy(_renderer, _target, nullptr, &dst);
            SDL_RenderPresent(_renderer);
        } else if (_soft_window) {
            // Offscreen mode shows nothing, and its picture stays in _surface for save_canvas_png.
            present_software();
        }
    }
    ++_frames;
}

int App::run() {
    const Clock& clock = _clock ? *_clock : system_clock();
    int64_t last = clock.ticks_us();
    int64_t fps_start = last;
    int fps_frames = 0;
    while (!_quit) {
        const int64_t start = clock.ticks_us();
        // Lockstep advances exactly one step a frame however long the work took. Otherwise a stall
        // counts as at most 0.25 s, and a clock that went backwards counts as 0.
        double dt = _lockstep ? 1.0 / _fixed_hz : std::clamp(double(start - last) / 1e6, 0.0, 0.25);
        last = start;
        poll_events();
        if (_quit) break;
        step_frame(dt);
        const int64_t done = clock.ticks_us();
        _last_update_ms = double(done - start) / 1000.0;
        ++fps_frames;
        // Averaged over at least one second, so the figure stays steady from frame to frame.
        if (done - fps_start >= 1000000) {
            _fps = fps_frames * 1e6 / double(done - fps_start);
            fps_frames = 0;
            fps_start = done;
        }
        // Checked after step_frame, so the shot holds a finished frame, and before shutdown, which
        // destroys the renderer it is read from.
        if (_quit_after >= 0 && _game_time >= _quit_after) {
            if (!_shot.empty()) {
                if (!save_canvas_png(_shot)) log_error(strf("--shot: could not write %s", _shot.c_str()));
            }
            quit(0);
            break;
        }
        pace(start, done);
    }
    shutdown();
    return _exit_code;
}

void App::pace(int64_t start, int64_t done) {
    if (_clock || _lockstep) return;  // a fake clock never moves by itself
    if (_mode == DisplayMode::window) _vsync.frame(double(done - start) / 1e6, 1.0 / _display_hz);
    const double period = frame_period();
    if (period <= 0) {
        // No deadline is left behind, so pacing starts from the current frame if a period is set
        // later.
        _deadline = 0;
        return;
    }
    // Deadlines follow on from each other, so the sleep's overshoot does not slow the rate; a
    // loop that fell more than a frame behind starts afresh rather than rushing to catch up.
    const int64_t p = int64_t(period * 1e6);
    int64_t until = _deadline + p;
    // With a period of 10000 and an old deadline of 50000, the next is 60000. Finishing at 65000
    // keeps it and skips the sleep; finishing at 75000 is too late, and the new deadline is start
    // + 10000.
    if (_deadline == 0 || until < done - p) until = start + p;
    _deadline = until;
    const int64_t now = system_clock().ticks_us();
    if (until > now) std::this_thread::sleep_for(std::chrono::microseconds(until - now));
}

bool App::save_canvas_png(const std::string& path) {
    if (!_renderer) {
        log_warn("--shot: no canvas without a display");
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, _canvas_w, _canvas_h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!shot) return false;
    // Reading from the target gives the canvas at its own size, without the window's scaling or
    // border.
    if (_target) SDL_SetRenderTarget(_renderer, _target);
    int rc = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch);
    if (_target) SDL_SetRenderTarget(_renderer, nullptr);
    bool ok = rc == 0 && IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

// Both run and the destructor come here, so two flags make each half run once. The first is set
// before the hook is called, so a hook that leads back here does not start itself again. At that
// point the renderer and the other hooks still exist.
void App::shutdown() {
    if (!_before_quit_ran) {
        _before_quit_ran = true;
        if (hooks.before_quit) hooks.before_quit();
    }
    if (_torn_down) return;
    _torn_down = true;
    // Dropping the hooks destroys what they captured, which has to happen while the renderer is
    // alive in case they hold textures.
    hooks = AppHooks{};
    // Released from the dependent to what it rests on: texture, renderer, surface, window and then
    // SDL.
    if (_target) SDL_DestroyTexture(_target);
    if (_renderer) {
        forget_renderer(_renderer);
        SDL_DestroyRenderer(_renderer);
    }
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    _target = nullptr;
    _renderer = nullptr;
    _surface = nullptr;
    _window = nullptr;
    if (_sdl_up) SDL_Quit();
    _sdl_up = false;
}

}  // namespace eng
