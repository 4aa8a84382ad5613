#pragma once
// Tuning knobs: chosen numbers of the content tables that a player changes on this device. The
// knob list is tune.json; the values live in the overrides' `tune` map (path -> number). Stateless.
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

struct Tune {
    static constexpr double DEF_MIN = 0, DEF_MAX = 10, DEF_STEP = 1;

    // The value at a dotted path; null when a step is missing or leads through a non-map.
    static const eng::Json* path_get(const eng::Json& tables, std::string_view path);
    // A copy with the value at the path replaced; unchanged unless every key exists (none is made).
    static eng::Json path_set(const eng::Json& tables, std::string_view path, const eng::Json& value);
    // A copy with every finite number of the overrides' `tune` map written by path_set.
    static eng::Json apply(const eng::Json& tables, const eng::Json& overrides);
    // The editor's rows: {path, label, min, max, step, value, default, changed} per number the
    // knobs name in the shipped tables; "table.*.key" stands for the key of every entry.
    static eng::Json rows(const eng::Json& knobs, const eng::Json& shipped, const eng::Json& live);
    // The value beside a slider: whole for whole steps, else one or two decimals.
    static std::string fmt(double value, double step);
};
