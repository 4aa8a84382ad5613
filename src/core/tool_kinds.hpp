#pragma once
// The tool kinds a gather can ask for; content checks and the gathering rules share them.
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 6> TOOL_KINDS = {"axe", "pickaxe", "rod", "net", "harpoon", "hoe"};
