/*
 * Reads and replaces single numbers in nested tables by dotted path, and builds the rows of a
 * tuning view from a list of knobs. Overrides sit under "tune" as path and value pairs, and apply
 * lays them over a copy, so the shipped tables stay as they are. rows then compares shipped with
 * live values to fill in each default, current value and changed flag. No function creates a
 * missing key.
 */
#include "core/tune.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/util/strings.hpp"

using eng::Json;

namespace {

// The tolerance grows with the values: 1e-9 up to size 1, about 1e-6 at 1000. It keeps rounding
// noise from marking a row as changed.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

bool finite_number(const Json& v) { return eng::is_number(v) && std::isfinite(v.get<double>()); }

// In place; false when a key is missing (nothing is made).
bool set_in_place(Json& tables, std::string_view path, const Json& value) {
    Json* at = &tables;
    for (const std::string& key : eng::split(path, '.')) {
        if (!at->is_object()) return false;
        auto it = at->find(key);
        // The assignment comes after the whole walk, so a path that breaks off midway leaves the
        // tables untouched.
        if (it == at->end()) return false;
        at = &*it;
    }
    *at = value;
    return true;
}

std::string replace_all(std::string s, std::string_view what, std::string_view with) {
    // The search resumes behind the inserted text, so a replacement that contains the marker is
    // not expanded again and the loop ends. The marker must not be empty.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

Json make_row(const std::string& path, const std::string& label, double lo, double hi, double step, const Json& shipped,
              const Json& live) {
    const Json* def = Tune::path_get(shipped, path);
    // Without a finite shipped number there is no default to compare with; the null result tells
    // rows to leave the row out.
    if (!def || !finite_number(*def)) return nullptr;
    const Json* now = Tune::path_get(live, path);
    const double d = eng::as_num(*def);
    // A live value that is missing or not a finite number shows as the default, and so as
    // unchanged.
    const double v = now && finite_number(*now) ? eng::as_num(*now) : d;
    return {{"path", path}, {"label", label}, {"min", lo}, {"max", hi}, {"step", step},
            {"value", v},   {"default", d},   {"changed", !near(v, d)}};
}

}  // namespace

const Json* Tune::path_get(const Json& tables, std::string_view path) {
    const Json* at = &tables;
    for (const std::string& key : eng::split(path, '.')) {
        at = eng::jget(*at, key);
        if (!at) return nullptr;
    }
    return at;
}

Json Tune::path_set(const Json& tables, std::string_view path, const Json& value) {
    Json out = tables;
    // The result is ignored: an unknown path simply returns an equal copy.
    set_in_place(out, path, value);
    return out;
}

Json Tune::apply(const Json& tables, const Json& overrides) {
    Json out = tables;
    const Json& tune = eng::jobj(overrides, "tune");
    // Each key is a whole dotted path, and an override that is not a finite number or has no
    // target is skipped without affecting the others.
    for (auto it = tune.begin(); it != tune.end(); ++it)
        if (finite_number(it.value())) set_in_place(out, it.key(), it.value());
    return out;
}

Json Tune::rows(const Json& knobs, const Json& shipped, const Json& live) {
    Json out = Json::array();
    if (!knobs.is_array()) return out;
    for (const Json& k : knobs) {
        const Json* p = eng::jget(k, "path");
        if (!p || !p->is_string()) continue;
        const std::string path = p->get<std::string>();
        double lo = eng::jnum(k, "min", DEF_MIN), hi = eng::jnum(k, "max", DEF_MAX);
        if (lo > hi) std::swap(lo, hi);
        double step = eng::jnum(k, "step", DEF_STEP);
        // Written as a negated test so that NaN also falls back to the default step.
        if (!(step > 0) || !std::isfinite(step)) step = DEF_STEP;
        const Json* label = eng::jget(k, "label");
        const bool has_label = label && label->is_string();

        const std::vector<std::string> parts = eng::split(path, '.');
        // Only a star in the middle of three parts expands: "a.*.mp" becomes "a.x.mp" and "a.y.mp"
        // when table "a" has entries x and y.
        if (parts.size() == 3 && parts[1] == "*") {
            const Json* table = eng::jget(shipped, parts[0]);
            if (!table || !table->is_object()) continue;
            std::vector<std::string> ids;
            for (auto it = table->begin(); it != table->end(); ++it) ids.push_back(it.key());
            std::sort(ids.begin(), ids.end());
            for (const std::string& id : ids) {
                const std::string full = parts[0] + "." + id + "." + parts[2];
                const Json& entry = (*table)[id];
                const Json* name = eng::jget(entry, "name");
                const std::string shown = name && name->is_string() ? name->get<std::string>() : id;
                std::string text = has_label ? label->get<std::string>() : full;
                // The label "{name} cost" for an entry named Frost reads "Frost cost"; entries
                // without a name use their id.
                text = replace_all(replace_all(std::move(text), "{id}", id), "{name}", shown);
                if (Json row = make_row(full, text, lo, hi, step, shipped, live); !row.is_null()) out.push_back(std::move(row));
            }
            continue;
        }
        if (Json row = make_row(path, has_label ? label->get<std::string>() : path, lo, hi, step, shipped, live);
            !row.is_null())
            out.push_back(std::move(row));
    }
    return out;
}

std::string Tune::fmt(double value, double step) {
    // The size limit keeps llround within the range of long long. With step 1, 5 prints as "5" but
    // 2.5 goes on to the decimal form as "2.5".
    if (step >= 1 && std::fabs(value) < 9e18 && near(value, std::round(value)))
        return eng::strf("%lld", (long long)std::llround(value));
    // Steps below 0.1 need the second decimal: 0.25 at step 0.05 prints "0.25".
    return eng::strf(step < 0.1 ? "%.2f" : "%.1f", value);
}
