#pragma once
// Where the game state's sound events go: the sound service plays them, tests record them.
#include <string_view>

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // One sound of the event; `buzz` also plays its vibration pattern.
    virtual void play(std::string_view event, bool buzz = true) = 0;
};
