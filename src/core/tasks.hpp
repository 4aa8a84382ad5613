#pragma once
// The task board over tasks.json ({"board_size", "pool": [entry, ...]}): seeded rolls, keeping
// the board full, advancing tasks on game events and the task line. The board record
// ({"rolls", "list"}) is owned by `GameState`; these rules change it only where said.
#include <string>
#include <vector>

#include "engine/util/json.hpp"

namespace Tasks {

inline constexpr int DEFAULT_BOARD_SIZE = 3;
inline constexpr int REFILL_ATTEMPTS = 8;

// New tasks rolled with the seed text "quarrow-board-" + day; count < 0 means `board_size`.
std::vector<eng::Json> roll(const eng::Json& table, const std::string& day, const eng::Json& levels, int count = -1);
// The board to keep: the same one when it holds tasks, else a first board.
eng::Json ensure(const eng::Json& board, const eng::Json& table, const eng::Json& levels);
// Replaces claimed tasks in place; how many were replaced.
int refill(eng::Json& board, const eng::Json& table, const eng::Json& levels);
// Positions of the tasks the event advanced (in place).
std::vector<size_t> on_event(eng::Json& board, const eng::Json& ev);
bool done(const eng::Json& task);
std::string text(const eng::Json& task, const eng::Json& items, const eng::Json& monsters);
std::vector<std::string> validate(const eng::Json& table, const eng::Json& items, const eng::Json& monsters,
                                  const eng::Json& shop, const std::vector<std::string>& skills);

}  // namespace Tasks
