#pragma once
// Data files that a rule library owns (traits, variants, champions, breeding): read on first use and held
// for the run by whoever owns the data folder, then passed into the rules, so there is no static
// cache and fixture tests never leak into each other.
#include <functional>
#include <string>

#include "engine/util/json.hpp"

class RuleTable {
public:
    // Reads one file; the default reads it from disk.
    using Reader = std::function<eng::JsonParse(const std::string& path, const std::string& name)>;

    RuleTable(std::string dir, std::string file, Reader reader = {});

    // The file's object. While the file is missing or holds no JSON object the table is empty,
    // and the file is tried again on the next call.
    const eng::Json& get();
    bool loaded() const { return _loaded; }
    std::string path() const;

private:
    std::string _dir, _file;
    Reader _reader;
    eng::Json _table = eng::Json::object();
    bool _loaded = false;
    bool _warned = false;
};

// The monster tables of one data folder.
class MonsterRules {
public:
    explicit MonsterRules(const std::string& data_dir, RuleTable::Reader reader = {});
    const eng::Json& traits() { return _traits.get(); }
    const eng::Json& variants() { return _variants.get(); }
    const eng::Json& champions() { return _champions.get(); }
    const eng::Json& breeding() { return _breeding.get(); }

private:
    RuleTable _traits, _variants, _champions, _breeding;
};
