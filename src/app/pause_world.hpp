#pragma once
// The pause menu's view of the running scene: the world root when it is one, else nothing.
#include <memory>

#include "ui/pause_scene.hpp"

namespace eng {
class Node;
}

std::unique_ptr<PauseScene> pause_scene(eng::Node* current);
