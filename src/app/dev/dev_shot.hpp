#pragma once
// The screenshot tool of "--shot=": one second after it joins the world it writes the frame
// (or, with `burst` N, plays `trigger` and writes the N frames that follow as path-00, path-01,
// ... before the extension), then ends the run. Without a display it writes nothing.
#include <functional>
#include <string>

#include "engine/scene/node.hpp"
#include "world/ports/shot_tool.hpp"

class DevShot : public eng::Node, public ShotTool {
public:
    static constexpr double WAIT_S = 1.0;
    struct Env {
        std::function<bool(const std::string&)> save;  // the last drawn frame to a PNG file
        std::function<void()> quit;
        bool has_display = false;
    };
    explicit DevShot(Env env);

    // "out.png", 3 -> "out-03.png"; a path without an extension gets the number at its end.
    static std::string burst_path(const std::string& path, int index);

    void process(double dt) override;
    bool done() const { return _done; }

private:
    Env _env;
    double _waited = 0;
    int _next = -1;  // the next burst frame; -1 before the trigger
    bool _done = false;
};
