/*
 * Builds the services of one run in dependency order and gives random generators their seeds. The
 * caller fills in the mixer, vibrator and similar fields after construction and before start(),
 * which reads them once while wiring. Services are joined by references and raw pointers to
 * objects this struct owns, so moving a creation step above one it uses would hand over an empty
 * pointer. With --seed the seeds are derived from that number and a part name; otherwise they come
 * from the clock.
 */
#include "core/services.hpp"

#include <charconv>

#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"


Services::Services(eng::Args a, eng::Paths p, const eng::Clock* c, std::function<bool()> display)
    : args(std::move(a)), paths(std::move(p)), clock(c), has_display(std::move(display)) {
    // Calling an empty std::function throws, so a missing test is replaced by one that reports no
    // display.
    if (!has_display) has_display = [] { return false; };
    seed = seed_arg(args);
}

std::optional<uint64_t> Services::seed_arg(const eng::Args& a) {
    const std::optional<std::string> v = a.value("--seed");
    if (!v || v->empty()) return std::nullopt;
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    // The whole text must be used up: 12x stops at the x, -1 has no digits an unsigned parse
    // accepts, and a number past 64 bits sets an error. Each falls back to no seed.
    if (ec != std::errc() || end != v->data() + v->size()) {
        eng::log_warn("--seed=" + *v + " is no whole number: seeding from the clock");
        return std::nullopt;
    }
    return n;
}

// Hashing the part name gives each part its own stream, so an extra draw in one does not shift the
// numbers of another.
void Services::seed_rng(eng::Rng& rng, std::string_view part) const {
    if (!seed) {
        rng.seed_from_clock();
        return;
    }
    // FNV-1a over the seed's bytes, then the part's name.
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](unsigned char b) { h = (h ^ b) * 1099511628211ull; };
    for (int i = 0; i < 8; ++i) mix((unsigned char)(*seed >> (8 * i)));
    for (char c : part) mix((unsigned char)c);
    rng.set_seed(h);
}

std::optional<uint64_t> Services::next_seed(std::string_view part) {
    if (!seed) return std::nullopt;
    auto it = _seed_uses.try_emplace(std::string(part), 0).first;
    eng::Rng r;
    // The use count keeps repeated requests apart: a part named x hashes x#0 first and x#1 next,
    // in the same order on each run.
    seed_rng(r, std::string(part) + "#" + std::to_string(it->second++));
    return r.next_u64();
}

bool Services::should_validate(const eng::Args& a) { return a.has("--validate"); }

void Services::start() {
    // Writes cut short by a kill leave their temporary files; the targets themselves are whole.
    for (const std::string& dir : {paths.user, eng::join_path(paths.user, Data::USER_MAPS)})
        if (const int n = eng::remove_stale_temps(dir))
            eng::log_info(eng::strf("removed %d unfinished write%s in %s", n, n == 1 ? "" : "s", dir.c_str()));
    data = std::make_unique<Data>(DataFolders{paths.data, paths.user, paths.root}, should_validate(args));
    data->startup();
    art = std::make_unique<Art>(*data, paths.root, args.has("--hd"));
    // Assigned after startup() because the art object needs started data and does not exist
    // earlier.
    data->on_overrides_applied = [a = art.get()] { a->clear_cache(); };
    settings = std::make_unique<Settings>(paths.user);
    // The hooks read the setting when called, so a change takes effect without wiring them again.
    art->hooks.animated_monsters = [s = settings.get()] { return s->get(SettingKeys::ANIMATED_MONSTERS); };
    art->hooks.hd_sprites = [s = settings.get()] { return s->get(SettingKeys::HD_SPRITES); };
    if (mixer) {
        sfx = std::make_unique<Sfx>(*data, *settings, *mixer, eng::join_path(paths.assets, "audio"), has_display);
        sfx->set_vibration(vibrator, is_mobile);
        seed_rng(sfx->rng(), "sfx");
        music = std::make_unique<Music>(*data, *settings, *mixer, eng::join_path(paths.assets, "music"), has_display);
        seed_rng(music->rng(), "music");
    }
    monster_rules = std::make_unique<MonsterRules>(paths.data);
    // Seeded from the run's clock, so a fake clock gives tests the same draws every time.
    eng::Rng from;
    seed_rng(from, "game_state");
    const uint64_t seed = this->seed ? from.next_u64()
                          : clock ? uint64_t(clock->ticks_us()) * 0x9E3779B97F4A7C15ull ^ uint64_t(clock->unix_time() * 1e3)
                                  : 0;
    // The XOR keeps the characters' generator from starting on the same seed as the game state.
    characters = std::make_unique<Characters>(paths.user, *data, clock, seed ^ 0xC2B2AE3D27D4EB4Full);
    game_state = std::make_unique<GameState>(*data, *monster_rules, seed);
    game_state->set_characters(characters.get());
    game_state->set_clock(clock);
    if (sfx) game_state->set_sound(sfx.get());
    cloud_save = std::make_unique<CloudSave>(*this);
}

