#pragma once
// The drops book page: for every monster the player may know, what it leaves and how often. A
// lazy screen of the world ("drops_screen"); its list is built again only when the secrets
// found have changed, at once on open or a few monsters a frame while warming.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/canvas_item.hpp"
#include "world/ports/book_port.hpp"
#include "world/world_parts.hpp"

class Art;
class Data;
class GameState;
namespace eng {
class VBox;
class Scroll;
}  // namespace eng

class DropsScreen : public eng::CanvasLayer, public BookScreen, public WarmScreen {
public:
    static constexpr int LAYER = 20;
    static constexpr const char* TITLE = "DROPS   (what each monster leaves; odds are per kill)";
    // Monsters built per frame while warming.
    static constexpr size_t SLICE = 3;

    struct Env {
        const GameState* state = nullptr;
        const Data* data = nullptr;
        Art* art = nullptr;  // none: no icons
    };
    explicit DropsScreen(Env env);

    // The zone ids that list the monster, joined by ", "; "nowhere yet" for none.
    static std::string zones_of(const std::string& monster, const eng::Json& encounters);

    void open() override;
    void close() override;
    bool shown() const override { return visible(); }
    // Builds the list at once when the secrets found have changed.
    void refresh();
    void warm(std::function<void()> finished) override;

    int builds() const { return _builds; }
    bool warming() const { return _warm.has_value(); }
    // The monster ids the list shows, in order.
    const std::vector<std::string>& shown_monsters() const { return _shown; }
    eng::VBox* list() const { return _list; }

    void set_book_offset(eng::Vec2 o) override { offset = o; }
    eng::Control* book_trim() override { return _column; }
    eng::Node* book_node() override { return this; }

    bool input(const eng::InputEvent& e) override;
    void process(double dt) override;
    void exit_tree() override;

private:
    struct Warm {
        int build = 0;
        size_t next = 0;
        bool waited = false;
        std::function<void()> finished;
    };
    uint64_t _fingerprint() const;
    bool _stale() const { return !_built || *_built != _fingerprint(); }
    void _begin();
    void _add(const std::string& monster);
    void _end() { _built = _fingerprint(); }
    std::vector<std::string> _monster_ids() const;

    Env _env;
    eng::Control* _column = nullptr;
    eng::Scroll* _scroll = nullptr;
    eng::VBox* _list = nullptr;
    std::optional<uint64_t> _built;
    int _builds = 0;
    std::vector<std::string> _shown;
    std::optional<Warm> _warm;
};
