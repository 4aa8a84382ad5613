// Saving and loading the files: the save record itself is in save_record.cpp.
#include "core/save_load.hpp"

#include "core/account.hpp"
#include "core/characters.hpp"
#include "core/services.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json_file.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace SaveLoad {

namespace {

Json failed(std::string_view error) { return Json{{"ok", false}, {"error", error}}; }

// Moved aside so no later write copies it over the good backup; one log line says why.
void quarantine(const std::string& path, int64_t now, const std::string& why) {
    // With no file there is nothing to move, so load_game can call this for a missing save without
    // a misleading log line.
    if (!eng::file_exists(path)) return;
    const std::string to = Account::move_aside(path, now);
    eng::log_warn(eng::strf("save: %s %s; moved it to %s", path.c_str(), why.c_str(),
                            to.empty() ? "(nowhere: the move failed)" : to.c_str()));
}

}  // namespace

std::string account_path(const Services& s) { return Account::path_in(s.paths.user); }

bool save_game(Services& s, std::string_view path) {
    GameState& gs = *s.game_state;
    // A scratch game never writes, not even an id or the account.
    if (!gs.autosave || gs.run_ended) return false;
    std::string to(path);
    const bool active = path == ACTIVE;
    if (active) {
        Characters& ch = *s.characters;
        // The id must be settled before the path, which is built from it. Only ACTIVE saves mint
        // an id, absorb into the account and call note_saved; a save to an explicit path does none
        // of these.
        if (!Characters::valid_id(gs.run_id)) gs.run_id = ch.mint_id(gs.play_seconds);
        to = ch.path_for(gs.run_id);
        eng::make_dirs(ch.dir());
        gs.account_absorb();
    }
    const bool ok = eng::write_atomic(to, eng::dump_json(to_dict(s), 2), true);
    // Noted only after the write succeeded, so a failed save is not recorded as done.
    if (active && ok) s.characters->note_saved(gs.run_id);
    return ok;
}

Json load_game(Services& s, std::string_view path_in, std::string_view account_in) {
    Characters& ch = *s.characters;
    GameState& gs = *s.game_state;
    const std::string account = account_in.empty() ? account_path(s) : std::string(account_in);
    const int64_t now = now_of(s);
    const Json acc = Account::load_file(account, now);

    std::string path(path_in);
    if (path_in == ACTIVE) {
        const std::string id = ch.current_id("", "", acc["dead_runs"]);
        if (id.empty()) return failed("no save");
        path = ch.path_for(id);
    }
    if (path.empty()) return failed("no save");
    const std::string bak = path + ".bak";
    const bool is_char = ch.is_char_path(path);

    bool from_bak = false;
    Json d = eng::read_json_object(path);
    if (d.is_null()) {
        // Asked before the quarantine, which moves the file away. The answer later picks between
        // the "corrupt" and "no save" errors and decides whether the missing file is logged.
        const bool existed = eng::file_exists(path);
        if (!existed && !eng::file_exists(bak)) return failed("no save");
        quarantine(path, now, "is no JSON object");
        d = eng::read_json_object(bak);
        if (d.is_null())
            return failed(existed ? "Save file was corrupt. Moved it aside and started fresh." : "no save");
        from_bak = true;
        if (!existed) eng::log_warn(eng::strf("save: %s is missing; restoring its backup", path.c_str()));
    }

    // Checked before apply, so an ended run never reaches the game state. Either the record is
    // marked dead or the account lists its run id. A character file already marked dead stays as
    // it is, and a file outside the character folder is removed.
    if (eng::jbool(d, "dead") || Account::is_dead_run(acc, eng::jstr(d, "run_id"))) {
        if (!is_char) {
            eng::remove_file(path);
        } else if (!eng::jbool(d, "dead")) {
            // The stub replaces the save before its side files go, so a crash leaves one or the other.
            if (ch.write_fallen(path, d)) Characters::remove_side_files(path);
        }
        return Json{{"ok", false}, {"dead", true}, {"error", "That hardcore run is over. Start a new character."}};
    }

    Json res = SaveLoad::apply(s, d);
    // The record parsed but was refused, so the backup gets a turn. A newer file is not damage and
    // is left in place, and with from_bak set the backup has already been tried.
    if (!eng::jbool(res, "ok") && !eng::jbool(res, "newer") && !from_bak) {
        // A backup without a version reads as -1 and passes here; apply then refuses it. One above
        // SAVE_VERSION is not tried.
        if (Json b = eng::read_json_object(bak); !b.is_null() && eng::jint(b, "version", -1) <= GameState::SAVE_VERSION) {
            quarantine(path, now, "could not be applied (" + eng::jstr(res, "error") + "), its backup is loaded");
            from_bak = true;
            res = SaveLoad::apply(s, b);
        }
    }
    if (eng::jbool(res, "newer")) return res;
    if (!eng::jbool(res, "ok")) {
        if (!from_bak) quarantine(path, now, "could not be applied (" + eng::jstr(res, "error") + ")");
        return res;
    }
    if (from_bak) {
        std::string text;
        // The backup's text is copied unchanged, so the main file keeps the backup's format
        // version until the next save.
        if (eng::read_file(bak, text)) eng::write_atomic(path, text, true, false);
        res["warning"] = "Your save was damaged. An older copy was loaded.";
    }
    if (is_char) {
        // The file name wins over the run_id inside the record, so the next ACTIVE save goes back
        // to the file that was loaded.
        gs.run_id = Characters::id_of_path(path);
        ch.set_active(gs.run_id);
        // Merging comes after apply, which has just replaced the fields the record covers.
        gs.account_merge(account);
    }
    return res;
}

Json load_char(Services& s, std::string_view id, std::string_view account) {
    // The id becomes part of a file name, so a malformed one is refused before any path is built
    // from it.
    if (!Characters::valid_id(id)) return failed("no save");
    return load_game(s, s.characters->path_for(id), account);
}

bool delete_save(Services& s, std::string_view path) {
    const std::string p = path == ACTIVE ? s.characters->path_for(s.game_state->run_id) : std::string(path);
    return Characters::remove_save_files(p);
}

}  // namespace SaveLoad
