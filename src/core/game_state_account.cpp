// The account file kept in step with the character, and the end of a hardcore run.
#include <cmath>

#include "core/account.hpp"
#include "core/characters.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/progress_rules.hpp"
#include "core/rule_table.hpp"
#include "core/save_load.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

std::string GameState::_account_file() const { return Account::path_in(_data->folders().user); }

int64_t GameState::_now() const { return _clock ? int64_t(std::floor(_clock->unix_time())) : 0; }

void GameState::account_merge(std::string_view path) {
    if (!autosave) return;
    const std::string p = path.empty() ? _account_file() : std::string(path);
    Json acc = Account::load_file(p, _now());
    Account::apply_to(acc, *this, _rules->traits());
    Account::absorb(acc, *this, _rules->traits());
    Account::save_file(acc, p);
    if (p == _account_file()) progress_rules().push_account();
}

void GameState::account_absorb(std::string_view path) {
    if (!autosave) return;
    const std::string p = path.empty() ? _account_file() : std::string(path);
    Json acc = Account::load_file(p, _now());
    Account::absorb(acc, *this, _rules->traits());
    Account::save_file(acc, p);
    if (p == _account_file()) progress_rules().push_account();
}

Json GameState::hardcore_death(const Json& killer, const std::optional<std::string>& save_path,
                               const std::optional<std::string>& account_path) {
    if (mode != "hardcore" || run_ended) return Json::object();
    // A scratch game writes nothing unless a caller names the files.
    std::string acc_path = account_path ? *account_path : autosave ? _account_file() : "";
    std::string save;
    if (save_path) {
        save = *save_path;
    } else if (autosave) {
        save = _chars ? _chars->path_for(run_id) : "";
        if (save.empty()) eng::log_warn(eng::strf("hardcore: run id '%s' names no character file; nothing deleted", run_id.c_str()));
    }
    run_ended = true;

    Json acc = acc_path.empty() ? Account::blank() : Account::load_file(acc_path, _now());
    Account::absorb(acc, *this, _rules->traits());
    const int level = total_level();
    const int seconds = int(std::clamp(std::floor(play_seconds), 0.0, 2147483647.0));
    const std::string killer_name = eng::jstr(killer, "name");
    Json entry = Account::add_death(acc, player_name, level, seconds, killer_name, run_id);
    if (entry.empty())
        // Already over in the account: the caller still gets a line to show, the hall keeps its own.
        entry = Json{{"run", eng::jint(acc, "runs", 0)}, {"name", player_name},      {"level", level},
                     {"seconds", seconds},              {"killer", killer_name}, {"run_id", run_id}};
    if (!acc_path.empty()) {
        Account::save_file(acc, acc_path);
        if (acc_path == _account_file()) progress_rules().push_account();
    }

    if (!save.empty()) {
        if (_chars && _chars->is_char_path(save)) {
            // The stub replaces the save before its side files go, so a crash leaves one or the other.
            if (_chars->write_fallen(save, SaveLoad::to_dict(*this, _now()), entry)) Characters::remove_side_files(save);
        } else {
            Characters::remove_save_files(save);
        }
    }
    return entry;
}
