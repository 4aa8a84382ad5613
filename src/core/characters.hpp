#pragma once
// The characters of this device: one save file each in the characters folder, a small index
// that remembers the active one, the fallen stubs of ended hardcore runs and the menu lines.
// One lives in Services; folder and index arguments left "" mean the user folder's own.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/clock.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

class Data;

class Characters {
public:
    static constexpr std::string_view DIR = "chars";
    static constexpr std::string_view INDEX = "chars.json";
    static constexpr std::string_view LEGACY = "save.json";

    Characters(std::string user_dir, const Data& data, const eng::Clock* clock, uint64_t seed);

    // The character chosen in this run, and the active id this run last wrote into the index.
    // Both concern only the default folder.
    std::string active_id;
    std::string _persisted;

    std::string dir() const;
    std::string index_path() const;
    std::string legacy_path() const;

    int max_chars() const;
    // 1 to 64 of digits, ASCII letters, "-" and "_": safe as a file name everywhere.
    static bool valid_id(std::string_view id);
    // "" for an id that is not valid, so saved text never names a path.
    std::string path_for(std::string_view id, std::string_view folder = "") const;
    bool is_char_path(std::string_view path, std::string_view folder = "") const;
    static std::string id_of_path(std::string_view path);
    // "<unix now less the play seconds>-<random u32>": the first part is when the run began.
    std::string mint_id(double play_seconds = 0.0);
    static std::string mode_label(std::string_view mode);

    int total_level_of(const eng::Json& d) const;
    eng::Json summary(const eng::Json& d, std::string_view id, int64_t modified = 0,
                      const eng::Json& dead_runs = eng::empty_array()) const;
    // A row per readable character file, newest first.
    eng::Json scan(std::string_view folder = "", const eng::Json& dead_runs = eng::empty_array()) const;
    static bool sort_newest(const eng::Json& a, const eng::Json& b);
    int count(std::string_view folder = "") const;
    bool can_add(std::string_view folder = "", int cap = -1) const;
    static bool playable(const eng::Json& row);

    // The older single save moved into the characters folder; its id, or "".
    std::string migrate(std::string_view legacy = "", std::string_view folder = "", std::string_view index = "");
    std::string read_active(std::string_view index = "") const;
    bool write_index(std::string_view active, std::string_view folder = "", std::string_view index = "");
    // The character "Continue" plays.
    std::string current_id(std::string_view folder = "", std::string_view index = "",
                           const eng::Json& dead_runs = eng::empty_array()) const;
    std::string active_path(std::string_view folder = "", std::string_view index = "") const;
    void set_active(std::string_view id, std::string_view folder = "", std::string_view index = "");
    // After a save: the index is rewritten only when the active character changed.
    void note_saved(std::string_view id);
    // Deletes a character; true when its save existed and is gone.
    bool delete_char(std::string_view id, std::string_view folder = "", std::string_view index = "");

    eng::Json fallen_stub(const eng::Json& d, const eng::Json& hall = eng::empty_object()) const;
    bool write_fallen(const std::string& path, const eng::Json& d, const eng::Json& hall = eng::empty_object()) const;

    // A save and its side files (write in progress, backups, the copy set aside by a sync), the
    // side files first so a save is never left without them half gone. Quarantined copies stay.
    // True when the save existed and is gone.
    static bool remove_save_files(const std::string& path);
    static void remove_side_files(const std::string& path);

    static std::string hours(double seconds);
    static std::string ago(int64_t unix, int64_t now);
    static std::string menu_line(const eng::Json& row, int day);

    eng::Rng& rng() { return _rng; }

private:
    std::string _folder(std::string_view folder) const;
    std::string _index(std::string_view index) const;
    bool _is_default(std::string_view folder) const;

    std::string _user;
    const Data* _data;
    const eng::Clock* _clock;
    eng::Rng _rng;
};
