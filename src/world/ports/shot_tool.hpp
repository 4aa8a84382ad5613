#pragma once
// What the world sets on the screenshot tool it is handed ("--shot=", "--burst=").
#include <functional>
#include <string>

struct ShotTool {
    virtual ~ShotTool() = default;
    std::string path;
    int burst = 0;                  // 0: one picture
    std::function<void()> trigger;  // plays one hit
};
