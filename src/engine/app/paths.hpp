#pragma once
#include <string>
#include <string_view>

#include "engine/app/args.hpp"

namespace eng {

// Where the game's files are: the game root (holding data/ and assets/) and the user folder.
struct Paths {
    std::string root;    // game root folder
    std::string data;    // content tables and maps
    std::string assets;  // sprites, fonts, sounds, music
    std::string user;    // what the game writes

    // Root: beside the executable, its parent, else the source tree. "--data-dir=" and
    // "--user-dir=" override; the user folder is $XDG_DATA_HOME/quarrow or ~/.local/share/quarrow.
    static Paths resolve(const Args& args, std::string_view exe_path);

    // A path relative to the game root ("assets/sprites/x.png") made absolute.
    std::string res(std::string_view rel) const;
    bool resource_exists(std::string_view rel) const;
};

std::string executable_path();
std::string default_user_dir();

}  // namespace eng
