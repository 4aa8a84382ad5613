#pragma once
// The shop: the shelf's goods and the coin upgrades for sale, and the bag's items the shop buys.
// A lazy screen of the world ("shop_screen"); its refusals and results stay on its own line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shop.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/util/json.hpp"
#include "world/ports/shop_port.hpp"

class Art;
class GameState;
class SoundSink;
namespace eng {
class ItemList;
class Label;
class VBox;
}  // namespace eng

class ShopScreen : public eng::CanvasLayer, public ShopPort {
public:
    static constexpr int LAYER = 20;
    static constexpr std::string_view UPGRADE_PREFIX = "up:";
    static constexpr float GREY = 0.55f;

    struct Env {
        GameState* state = nullptr;
        SoundSink* sound = nullptr;
        Art* art = nullptr;
        std::function<bool()> pets_enabled;                  // empty: pets off
        std::function<void(const eng::Json&)> quest_event;  // the world's `on_quest_event`
    };
    explicit ShopScreen(Env env);

    void open();
    void open_shop() override { open(); }
    void close();
    bool shown() const { return visible(); }
    void refresh();
    bool buy(int row, int64_t n);
    bool buy_upgrade(const std::string& id);
    int64_t sell(int row, int64_t n);

    eng::ItemList* shelf() const { return _shelf_list; }
    eng::ItemList* bag() const { return _bag_list; }
    eng::Label* message() const { return _msg; }
    eng::Label* coins_label() const { return _coins; }
    const std::vector<std::string>& shelf_ids() const { return _shelf; }
    const std::vector<Shop::SellRow>& bag_rows() const { return _rows; }

    bool input(const eng::InputEvent& e) override;

private:
    void _build();
    void _tell(const std::string& text, const char* sound = nullptr);
    bool _pets() const { return _env.pets_enabled && _env.pets_enabled(); }

    Env _env;
    std::vector<std::string> _shelf;  // item ids, and UPGRADE_PREFIX + upgrade id
    std::vector<Shop::SellRow> _rows;
    std::vector<std::string> _warned;  // unknown shelf items, logged once
    eng::VBox* _content = nullptr;
    eng::Label* _coins = nullptr;
    eng::Label* _msg = nullptr;
    eng::ItemList* _shelf_list = nullptr;
    eng::ItemList* _bag_list = nullptr;
};
