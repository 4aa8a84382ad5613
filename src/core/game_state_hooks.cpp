// The game state's hooks into services that come later. Each one stands here, in one place,
// doing what the game does while that service is not yet there.
#include "core/char_look.hpp"
#include "core/characters.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"

using eng::Json;

// Character ids come from the character index, which also keeps the run's active one.
std::string GameState::_mint_id() const { return _chars ? _chars->mint_id(play_seconds) : ""; }
void GameState::_set_active_id(const std::string& id) {
    if (_chars) _chars->active_id = id;
}

// Looks and names from the character table.
Json GameState::_default_look() const { return CharLook::default_look(_data->character); }
Json GameState::_sanitize_look(const Json& raw) const { return CharLook::sanitize(raw, _data->character); }
std::string GameState::_clean_name(std::string_view raw) const { return CharLook::clean_name(raw, _data->character); }
std::string GameState::_default_name() const { return CharLook::default_name(_data->character); }
