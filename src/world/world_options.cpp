/*
 * Turns command-line arguments into a list of actions and reads the values those actions carry.
 * Each argument is looked up in one constant table, which also supplies the delay, and the text
 * after the "=" is passed on unread. The value readers are separate functions that a caller runs
 * on that text later; they share the small number and splitting helpers and report bad input
 * through an empty result or a default, without logging. Nothing here keeps state between calls.
 */
#include "world/world_options.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace WorldOptions {
namespace {

struct Row {
    std::string_view option;
    double delay = 0;
};

// The order matters: the first matching row is the one that acts.
constexpr std::array ROWS = {
    Row{"--map="},      Row{"--shot="},        Row{"--burst="},       Row{"--touch"},
    Row{"--gather"},    Row{"--craft=", 0.3},  Row{"--trade"},        Row{"--armor"},
    Row{"--hero="},     Row{"--battle"},       Row{"--fight"},        Row{"--edit", 0.35},
    Row{"--edit=", 0.35}, Row{"--retile", 0.35}, Row{"--retilecell=", 0.35}, Row{"--win="},
    Row{"--book=", 0.35}, Row{"--seeds"},      Row{"--time="},        Row{"--aitest", 1.0},
    Row{"--champs"},    Row{"--face="},        Row{"--give="},        Row{"--wild="},
    Row{"--hero-pose="}, Row{"--mon-pose="},   Row{"--pet="},         Row{"--hold="},
    Row{"--at="},       Row{"--board", 0.35},  Row{"--shop", 0.35},   Row{"--character", 0.35},
    Row{"--plots=demo"}, Row{"--zoom="},
};

// The last character decides: "--plots=demo" ends in "o", so it is a bare option although it
// contains "=".
bool valued(std::string_view option) { return !option.empty() && option.back() == '='; }

const Row* match(std::string_view arg) {
    for (const Row& r : ROWS) {
        // A valued row matches by prefix and a bare one only by the whole text, so "--edit=3"
        // passes over "--edit" and lands on "--edit=", while "--editor" matches nothing.
        if (valued(r.option) ? arg.starts_with(r.option) : arg == r.option) return &r;
    }
    return nullptr;
}

template <class T>
std::optional<T> whole(std::string_view s) {
    T v{};
    if (s.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it can't use, so the end check is what rejects
    // "12a"; an overflow comes back in ec.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> real(std::string_view s) {
    double v = 0;
    if (s.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Keeps empty pieces: "3,4," gives three, so cell() refuses it, and "" gives one empty piece. The
// views point into the caller's text.
std::vector<std::string_view> pieces(std::string_view v, char sep) {
    std::vector<std::string_view> out;
    for (size_t at = 0;;) {
        const size_t next = v.find(sep, at);
        out.push_back(v.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return out;
        // After a trailing separator this equals the size, where substr still gives an empty view.
        at = next + 1;
    }
}

}  // namespace

std::vector<Action> parse(const std::vector<std::string>& args) {
    std::vector<Action> out;
    bool shot = false;
    for (const std::string& a : args) {
        const Row* r = match(a);
        if (!r || r->option == "--map=") continue;
        if (r->option == "--shot=") shot = true;
        if (r->option == "--burst=" && !shot) continue;
        out.push_back({std::string(r->option), valued(r->option) ? a.substr(r->option.size()) : std::string(),
                       r->delay});
    }
    return out;
}

// Expects the row text as parse() returns it, "=" included, not the raw argument.
bool waits_for_part(std::string_view o) {
    constexpr std::array WAITING = {"--seeds",  "--plots=demo", "--touch",  "--trade",
                                    "--aitest", "--edit",       "--edit=",  "--retile", "--retilecell="};
    for (std::string_view w : WAITING)
        if (o == w) return true;
    return false;
}

bool changes_character(std::string_view o) {
    constexpr std::array CHANGING = {"--give=", "--seeds", "--armor", "--hero=",  "--pet=",      "--battle",
                                     "--fight", "--trade", "--craft=", "--plots=demo", "--time="};
    for (std::string_view c : CHANGING)
        if (o == c) return true;
    return false;
}

std::optional<Cell> cell(std::string_view v) {
    const auto p = pieces(v, ',');
    if (p.size() != 2) return std::nullopt;
    auto x = whole<int>(p[0]), y = whole<int>(p[1]);
    if (!x || !y) return std::nullopt;
    return Cell{*x, *y};
}

std::optional<std::pair<int, int>> window(std::string_view v) {
    const auto p = pieces(v, 'x');
    if (p.size() != 2) return std::nullopt;
    auto w = whole<int>(p[0]), h = whole<int>(p[1]);
    auto fits = [](std::optional<int> n) { return n && *n >= 320 && *n <= 8192; };
    if (!fits(w) || !fits(h)) return std::nullopt;
    return std::pair{*w, *h};
}

std::optional<double> zoom(std::string_view v) {
    auto z = real(v);
    if (!z || !(*z > 0)) return std::nullopt;
    return z;
}

std::optional<double> day_time(std::string_view v) {
    auto t = real(v);
    if (!t) return std::nullopt;
    // Subtracting the floor wraps both ways: 1.25 gives 0.25 and -0.25 gives 0.75.
    double f = *t - std::floor(*t);
    if (f >= 1) f = 0;  // a tiny negative rounds up to 1
    return f;
}

std::optional<int> burst(std::string_view v) {
    auto n = whole<int>(v);
    if (!n || *n < 1 || *n > 60) return std::nullopt;
    return n;
}

std::vector<Give> gives(std::string_view v) {
    std::vector<Give> out;
    for (std::string_view p : pieces(v, ',')) {
        const size_t colon = p.find(':');
        // Without a colon substr takes the whole piece. "wood:5,stone:0,:3" gives wood 5 and stone
        // 1, and drops the last.
        Give g{std::string(p.substr(0, colon)), 1};
        if (g.id.empty()) continue;
        if (colon != std::string_view::npos)
            if (auto n = whole<long long>(p.substr(colon + 1)); n && *n >= 1) g.count = *n;
        out.push_back(std::move(g));
    }
    return out;
}

std::optional<Pose> pose(std::string_view v) {
    const size_t colon = v.find(':');
    Pose p{std::string(v.substr(0, colon)), 0};
    if (p.name.empty()) return std::nullopt;
    if (colon != std::string_view::npos) {
        auto n = whole<int>(v.substr(colon + 1));
        // Unlike a count in gives(), a bad step rejects the whole value, so "walk:" and "walk:-1"
        // both give nothing.
        if (!n || *n < 0) return std::nullopt;
        p.step = *n;
    }
    return p;
}

std::pair<int, int> facing(std::string_view v) {
    // Rows grow downward, so up is -1 in y.
    if (v == "up") return {0, -1};
    if (v == "left") return {-1, 0};
    if (v == "right") return {1, 0};
    return {0, 1};
}

std::vector<std::string> ids(std::string_view v) {
    std::vector<std::string> out;
    for (std::string_view p : pieces(v, ','))
        if (!p.empty()) out.emplace_back(p);
    return out;
}

}  // namespace WorldOptions
