#pragma once
// The main menu's choices as plain functions of rows, results and arguments: which character
// Continue resumes, the line that names it, what a load result does to the menu, and which
// command-line options the menu acts on.
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.hpp"

namespace MenuRules {

inline constexpr double WAIT_S = 3.0;  // a load notice stays this long before the world comes
inline constexpr std::string_view UNREACHABLE =
    "That character is only on the PC and it is not reachable. Try again when it is.";
inline constexpr std::string_view CHECKING = "Checking shared save...";

// The row Continue resumes: the playable row of `cid`; with no cid and the shared save on, the
// first playable row; else an empty object.
eng::Json active_row(const eng::Json& rows, std::string_view cid, bool shared_on);

// The character line of a row; the day comes from its save on this device (1 when the file or
// key is missing), and a row only on the server has none. "" for no row.
std::string character_line(const eng::Json& row, const eng::Json& save);

struct ContinueOutcome {
    enum Kind { start, start_after_wait, fresh_after_wait, refuse };
    Kind kind = start;
    std::string notice;
    bool rebuild = false;  // a fallen run: Continue moves on to the next playable character
};
// What a load result does. `by_id`: a character id was given; `file_here`: its save exists on
// this device.
ContinueOutcome continue_outcome(const eng::Json& result, bool by_id, bool file_here);

// The options the menu acts on at the end of its first frame, in the order given.
struct MenuArg {
    enum Kind { shot, demo_human, characters, pause, panel };
    Kind kind;
    std::string value;  // the path of shot, the panel's name ("controls", "coop", "settings")
    bool operator==(const MenuArg&) const = default;
};
std::vector<MenuArg> menu_args(const std::vector<std::string>& args);

}  // namespace MenuRules
