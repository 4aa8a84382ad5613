/*
 * Keeps the player's settings in memory as ordered sections of key and value pairs, backed by a
 * text file with bracketed section headers and key = value lines, the values written as JSON. The
 * constructor loads the file through load_text; reads then search memory and return the caller's
 * default for an absent key. A write updates memory, rewrites the whole file and only then emits
 * changed, with interface keys kept in their own section and announced with a "ui." prefix. Null
 * stands for an erased value throughout. The free setting_ functions turn a stored value into the
 * wanted type, or give the default when the type does not fit.
 */
#include "core/settings.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "engine/util/utf8.hpp"

namespace {

constexpr double INT64_LIMIT = 9223372036854775807.0;  // 2^63, the first double past int64

// Decides which keys may be written bare. A key with a space, an equals sign or a leading bracket
// or semicolon would be split, trimmed or skipped on reading, so to_text quotes it.
bool plain_key(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// A name that is blank or no UTF-8 could not be written back as it was read.
bool written_back_whole(std::string_view name) { return !eng::trim(name).empty() && eng::utf8::is_valid(name); }

// Floats always carry a point so they read back as floats: 5.0, 1.0e+20.
std::string float_text(double d) {
    // JSON has no infinity or NaN. Null is skipped on loading, so such a setting returns to its
    // default in the next run.
    if (!std::isfinite(d)) return "null";
    std::string s = eng::dump_json(eng::Json(d), -1);
    // Without the point a stored 5.0 would be written as 5 and come back as an integer, changing
    // its type from one run to the next.
    if (s.find_first_of(".eE") == std::string::npos) return s + ".0";
    if (s.find('.') == std::string::npos) s.insert(s.find_first_of("eE"), ".0");
    return s;
}

struct ValueText {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return float_text(d); }
    // JSON escaping turns a line break inside the text into a backslash sequence, which keeps the
    // value on its single line for the line-based reader.
    std::string operator()(const std::string& s) const { return eng::dump_json(eng::Json(s), -1); }
    std::string operator()(const SettingVec2& v) const {
        std::string s(1, '[');
        s += float_text(v.x);
        s += ", ";
        s += float_text(v.y);
        s += ']';
        return s;
    }
};

// A JSON value as a stored one; false for a kind the file cannot hold.
bool from_json(const eng::Json& j, SettingValue& out) {
    // The integer test in nlohmann's library is also true for unsigned numbers, so those are split
    // off into a branch that caps them: 18446744073709551615 becomes 9223372036854775807 instead
    // of wrapping to -1. An array passes only as exactly two numbers.
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer() && !j.is_number_unsigned()) out = j.get<int64_t>();
    else if (j.is_number_unsigned())
        out = int64_t(std::min<uint64_t>(j.get<uint64_t>(), uint64_t(std::numeric_limits<int64_t>::max())));
    else if (j.is_number_float()) out = j.get<double>();
    else if (j.is_string()) out = j.get<std::string>();
    else if (j.is_array() && j.size() == 2 && eng::is_number(j[0]) && eng::is_number(j[1]))
        out = SettingVec2{eng::as_num(j[0]), eng::as_num(j[1])};
    else return false;
    return true;
}

}  // namespace

bool setting_bool(const SettingValue& v, bool def) {
    // No conversion from numbers: a stored 1 is not true but yields the default.
    if (auto b = std::get_if<bool>(&v)) return *b;
    return def;
}

int64_t setting_int64(const SettingValue& v, int64_t def) {
    if (auto i = std::get_if<int64_t>(&v)) return *i;
    if (auto d = std::get_if<double>(&v)) {
        // A float counts only when it is whole: 2.0 gives 2, while 2.5, infinity and NaN give the
        // default.
        if (!std::isfinite(*d) || std::floor(*d) != *d) return def;
        // Converting a double outside the target range is undefined behaviour in C++, so both
        // limits are tested before the cast and larger values stick at the nearest end.
        if (*d >= INT64_LIMIT) return std::numeric_limits<int64_t>::max();
        if (*d <= -INT64_LIMIT) return std::numeric_limits<int64_t>::min();
        return int64_t(*d);
    }
    return def;
}

int setting_int(const SettingValue& v, int def) {
    if (!std::holds_alternative<int64_t>(v) && !std::holds_alternative<double>(v)) return def;
    const int64_t wide = setting_int64(v, int64_t(def));
    // Narrowing by clamping keeps the sign and direction of a large value: 5000000000 becomes
    // 2147483647 with a 32-bit int.
    return int(std::clamp<int64_t>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double setting_float(const SettingValue& v, double def) {
    if (auto d = std::get_if<double>(&v)) return *d;
    // A whole number typed into the file by hand is stored as an integer, so a float setting has
    // to accept that type too.
    if (auto i = std::get_if<int64_t>(&v)) return double(*i);
    return def;
}

std::string setting_text(const SettingValue& v, std::string_view def) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return std::string(def);
}

SettingVec2 setting_vec2(const SettingValue& v, SettingVec2 def) {
    if (auto p = std::get_if<SettingVec2>(&v)) return *p;
    return def;
}

Settings::Settings(std::string user_dir) : _path(eng::join_path(user_dir, FILE_NAME)) {
    std::string text;
    // A missing file is normal and stays silent; only one that exists but cannot be read is
    // logged.
    if (eng::file_exists(_path)) {
        if (eng::read_file(_path, text)) load_text(text);
        else eng::log_warn(eng::strf("Settings: cannot read %s; every setting is at its default", _path.c_str()));
    }
    // Put in front so that the main section heads the file even when the loaded text held only
    // other sections.
    if (!_find(MAIN)) _sections.insert(_sections.begin(), Section{std::string(MAIN), {}});
}

const Settings::Section* Settings::_find(std::string_view name) const {
    for (const auto& s : _sections)
        if (s.name == name) return &s;
    return nullptr;
}

Settings::Section* Settings::_find(std::string_view name) {
    for (auto& s : _sections)
        if (s.name == name) return &s;
    return nullptr;
}

// Finds or creates, adding at the end so the order of the file is kept. A header repeated in the
// file therefore continues the earlier section.
Settings::Section& Settings::_section(std::string_view name) {
    for (auto& s : _sections)
        if (s.name == name) return s;
    _sections.push_back(Section{std::string(name), {}});
    return _sections.back();
}

SettingValue Settings::_lookup(const Section* s, std::string_view key, const SettingValue& def) {
    if (s)
        for (const auto& [k, v] : s->items)
            if (k == key) return v;
    return def;
}

void Settings::_put(Section& s, std::string_view key, SettingValue value) {
    auto it = std::find_if(s.items.begin(), s.items.end(), [&](const auto& p) { return p.first == key; });
    // Null erases the key, and does nothing if it is absent. An existing key is overwritten in
    // place, so it keeps its position in the file.
    if (is_null(value)) {
        if (it != s.items.end()) s.items.erase(it);
    } else if (it != s.items.end()) {
        it->second = std::move(value);
    } else {
        s.items.emplace_back(std::string(key), std::move(value));
    }
}

SettingValue Settings::get_value(std::string_view key, const SettingValue& def) const {
    return _lookup(_find(MAIN), key, def);
}

SettingValue Settings::ui_get(std::string_view key, const SettingValue& def) const {
    return _lookup(_find(UI), key, def);
}

void Settings::set_value(std::string_view key, SettingValue value) {
    // The value is copied here, not moved, because the signal below still needs it. Storing and
    // saving come first, so a listener that reads the setting back sees the new value.
    _put(_section(MAIN), key, value);
    _save();
    changed.emit(std::string(key), value);
}

void Settings::ui_set(std::string_view key, SettingValue value) {
    // Erasing must not go through _section, which would create an empty interface section just to
    // remove nothing from it.
    if (is_null(value)) {
        if (Section* s = _find(UI)) _put(*s, key, value);
    } else {
        _put(_section(UI), key, value);
    }
    _save();
    changed.emit("ui." + std::string(key), value);
}

void Settings::ui_reset() {
    Section* s = _find(UI);
    if (!s) return;
    std::vector<std::string> erased;
    // The names are copied out before the clear, since the signals are sent afterwards and
    // listeners should already see the defaults. Each erased key is announced with a null value.
    for (const auto& [k, v] : s->items) erased.push_back(k);
    s->items.clear();
    _save();
    for (const auto& k : erased) changed.emit("ui." + k, SettingValue{});
}

void Settings::apply_window_mode(bool window_mode, const WindowControls& window) const {
    if (!window_mode) return;
    if (get(SettingKeys::fullscreen())) {
        if (window.set_fullscreen) window.set_fullscreen(true);
        return;
    }
    // Full screen is left before maximizing, and only if the window reports being in it. Each
    // control is tested first because any of them may be empty, and calling an empty std::function
    // throws.
    if (window.is_fullscreen && window.is_fullscreen() && window.set_fullscreen) window.set_fullscreen(false);
    if (window.set_maximized) window.set_maximized(true);
}

std::string Settings::to_text() const {
    std::string out;
    for (const auto& s : _sections) {
        out += "[" + s.name + "]\n";
        for (const auto& [k, v] : s.items) {
            // The key x stays bare, while the key a=b is written in quotes, which load_text
            // recognises by the first character.
            out += plain_key(k) ? k : eng::dump_json(eng::Json(k), -1);
            out += " = " + std::visit(ValueText{}, v) + "\n";
        }
    }
    return out;
}

// A bad line costs only itself: it is logged with its number and reading goes on, so one typing
// slip does not reset the other settings.
void Settings::load_text(std::string_view text) {
    Section* current = nullptr;
    int line_no = 0;
    auto drop = [&](std::string_view why) {
        eng::log_warn(eng::strf("%s: line %d: %.*s; line skipped", std::string(FILE_NAME).c_str(), line_no,
                                int(why.size()), why.data()));
    };
    for (const std::string& raw : eng::split(text, '\n')) {
        ++line_no;
        const std::string line = eng::trim(raw);
        // Comment lines are not remembered, so the next save writes the file without them.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) {
                drop("not a section header");
                // Forgetting the section makes the keys below a broken header get dropped as well,
                // instead of landing in the section before it.
                current = nullptr;
                continue;
            }
            const std::string name = eng::trim(std::string_view(line).substr(1, line.size() - 2));
            if (!written_back_whole(name)) {
                drop("a section name must be UTF-8 text, not blank");
                current = nullptr;
                continue;
            }
            current = &_section(name);
            continue;
        }
        if (!current) {
            drop("outside a section");
            continue;
        }
        std::string key;
        size_t rest = 0;
        if (line[0] == '"') {
            size_t i = 1;
            for (; i < line.size() && line[i] != '"'; ++i)
                if (line[i] == '\\') ++i;
            if (i >= line.size()) {
                drop("unclosed key");
                continue;
            }
            auto k = eng::parse_json(std::string_view(line).substr(0, i + 1), FILE_NAME);
            if (!k.ok || !k.value.is_string()) {
                drop("unreadable key");
                continue;
            }
            key = k.value.get<std::string>();
            // The search starts behind the closing quote, so a quoted key may itself contain an
            // equals sign. Anything but blanks between the quote and the sign rejects the line.
            rest = line.find('=', i + 1);
            if (rest == std::string::npos || !eng::trim(std::string_view(line).substr(i + 1, rest - i - 1)).empty()) {
                drop("no '=' after the key");
                continue;
            }
        } else {
            // The first equals sign ends a bare key; later ones belong to the value.
            rest = line.find('=');
            if (rest == std::string::npos) {
                drop("no '='");
                continue;
            }
            key = eng::trim(std::string_view(line).substr(0, rest));
            if (key.empty()) {
                drop("no key");
                continue;
            }
        }
        if (!written_back_whole(key)) {
            drop("a key must be UTF-8 text, not blank");
            continue;
        }
        const std::string value_text = eng::trim(std::string_view(line).substr(rest + 1));
        auto parsed = eng::parse_json(value_text, FILE_NAME);
        if (!parsed.ok) {
            drop("unreadable value");
            continue;
        }
        // Skipped rather than stored, so an earlier value for the same key in this section stays
        // in force.
        if (parsed.value.is_null()) continue;  // an erased value
        SettingValue v;
        if (!from_json(parsed.value, v)) {
            drop("not a bool, number, text or pair of numbers");
            continue;
        }
        // When a key appears twice in a section, the later line wins.
        _put(*current, key, std::move(v));
    }
}

// Failure is logged, not returned: memory keeps the new value, callers still emit their signal,
// and the next change tries the whole file again.
void Settings::_save() const {
    eng::make_dirs(eng::dir_name(_path));
    if (!eng::write_atomic(_path, to_text(), false, false))
        eng::log_warn(eng::strf("Settings: could not write %s; the change holds until the game closes", _path.c_str()));
}
