/*
 * Loads JSON objects through a replaceable reader on first use and answers from memory afterwards.
 * Four such tables share one folder and one reader, but each loads and fails on its own, so one
 * bad file leaves the others usable.
 */
#include "core/rule_table.hpp"

#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

RuleTable::RuleTable(std::string dir, std::string file, Reader reader)
    : _dir(std::move(dir)), _file(std::move(file)), _reader(std::move(reader)) {
    if (!_reader)
        _reader = [](const std::string& path, const std::string& name) {
            return eng::read_json_file(path, name);
        };
}

std::string RuleTable::path() const { return eng::join_path(_dir, _file); }

const eng::Json& RuleTable::get() {
    if (_loaded) return _table;
    eng::JsonParse r = _reader(path(), _file);
    // A missing file stays silent; other read errors, and valid JSON such as an array, warn once
    // and leave the table empty.
    if (r.ok && r.value.is_object()) {
        _table = std::move(r.value);
        _loaded = true;
    } else if (!_warned && !(!r.ok && eng::ends_with(r.error, ": missing"))) {
        // Said once: the file is retried on every use and would otherwise flood the log.
        _warned = true;
        eng::log_warn(r.ok ? eng::strf("%s: not a JSON object", _file.c_str()) : r.error);
    }
    // Callers get a reference to the member, which must not outlive this table; a later successful
    // load fills that same object.
    return _table;
}

MonsterRules::MonsterRules(const std::string& data_dir, RuleTable::Reader reader)
    : _traits(data_dir, "traits.json", reader),
      _variants(data_dir, "variants.json", reader),
      _champions(data_dir, "champions.json", reader),
      _breeding(data_dir, "breeding.json", reader) {}
