/*
 * Runs a shop with two lists, the shelf to buy from and the bag to sell from, while the scene tree
 * is paused. refresh() rebuilds both lists from the game state along with _shelf and _rows, which
 * match them row by row. buy() and sell() use those to turn a list index into an item, change
 * coins and inventory, report the result and refresh again. Upgrades share the shelf with items
 * and are told apart by a prefix on their stored key.
 */
#include "ui/shop_screen.hpp"

#include <algorithm>

#include "core/art.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/sound_sink.hpp"
#include "core/upgrades.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "ui/backdrop.hpp"
#include "ui/drag_scroll.hpp"
#include "ui/ui_theme.hpp"
#include "world/held_view.hpp"

using eng::Json;

namespace {

// A purchase's items are no gathering: the flag is down again on every way out.
struct Buying {
    explicit Buying(GameState& gs) : gs(gs) { gs.buying = true; }
    ~Buying() { gs.buying = false; }
    // A copy's destructor would put the flag down while the first guard still stands.
    Buying(const Buying&) = delete;
    Buying& operator=(const Buying&) = delete;
    GameState& gs;
};

// Gives nullptr for an unknown id and for an entry that is not an object, so a non-null result can
// be read as an item.
const Json* item_of(const Json& items, std::string_view id) {
    const Json* it = eng::jget(items, id);
    return it && it->is_object() ? it : nullptr;
}

}  // namespace

ShopScreen::ShopScreen(Env env) : eng::CanvasLayer(LAYER, "ShopScreen"), _env(std::move(env)) {
    set_visible(false);
    set_process_mode(eng::ProcessMode::always);
    _build();
}

void ShopScreen::_build() {
    eng::Control* root = Backdrop::shaded_root(this, 0.5f);
    _content = UiTheme::card(root);
    auto* head = _content->add<eng::HBox>("Header");
    head->add_child(UiTheme::title("SHOP"));
    _coins = head->add<eng::Label>("", "Coins");
    _coins->color = UiTheme::color("accent");
    auto* cols = _content->add<eng::HBox>("Columns");
    cols->set_size_flags_v(eng::SIZE_EXPAND_FILL);
    auto column = [cols](const char* heading) {
        auto* c = cols->add<eng::VBox>();
        c->set_size_flags_h(eng::SIZE_EXPAND_FILL);
        c->add<eng::Label>(heading);
        auto* list = c->add<eng::ItemList>();
        list->set_custom_minimum_size({250, 160});
        list->set_size_flags_v(eng::SIZE_EXPAND_FILL);
        DragScroll::attach(list);
        UiTheme::touch_scroll(list);
        return std::pair{c, list};
    };
    auto button = [](eng::Node* row, const char* text, std::function<void()> fn) {
        auto* b = row->add<eng::Button>(text);
        b->hold(b->pressed.connect(std::move(fn)));
    };
    auto [left, shelf] = column("On the shelf");
    _shelf_list = shelf;
    auto* lb = left->add<eng::HBox>();
    // The selection is read at the press, not when the button is made. With nothing selected,
    // buy() answers with a hint.
    button(lb, "Buy 1", [this] { buy(_shelf_list->selected(), 1); });
    button(lb, "Buy 5", [this] { buy(_shelf_list->selected(), 5); });
    _shelf_list->hold(_shelf_list->item_activated.connect([this](int r) { buy(r, 1); }));
    auto [right, bag] = column("Your bag");
    _bag_list = bag;
    auto* rb = right->add<eng::HBox>();
    button(rb, "Sell 1", [this] { sell(_bag_list->selected(), 1); });
    // A negative count stands for everything that may be sold of the row.
    button(rb, "Sell all", [this] { sell(_bag_list->selected(), -1); });
    _bag_list->hold(_bag_list->item_activated.connect([this](int r) { sell(r, 1); }));
    auto* foot = _content->add<eng::HBox>("Footer");
    _msg = foot->add<eng::Label>("", "Message");
    _msg->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    _msg->set_autowrap(true);
    button(foot, "Done", [this] { close(); });
}

void ShopScreen::open() {
    _msg->set_text("");
    // Has to come before the selection below, which looks at the freshly filled _shelf.
    refresh();
    set_visible(true);
    if (eng::SceneTree* t = tree()) t->set_paused(true);
    if (!_shelf.empty()) _shelf_list->select(0);
    _shelf_list->grab_focus();
}

void ShopScreen::close() {
    set_visible(false);
    // Un-pauses whatever the state was before open(), as none is remembered.
    if (eng::SceneTree* t = tree()) t->set_paused(false);
}

bool ShopScreen::input(const eng::InputEvent& e) {
    if (!visible() || !e.is_action_pressed("ui_cancel")) return false;
    close();
    return true;
}

// With a null sound, or no sound sink, the text is shown silently.
void ShopScreen::_tell(const std::string& text, const char* sound) {
    _msg->set_text(text);
    if (sound && _env.sound) _env.sound->play(sound);
}

void ShopScreen::refresh() {
    if (!_env.state) return;
    GameState& gs = *_env.state;
    const Data& d = gs.data();
    auto pic = [this](const std::string& id) { return _env.art ? _env.art->texture("items", id) : eng::TextureRegion{}; };
    const eng::Color grey(GREY, GREY, GREY, 1);
    _coins->set_text(eng::strf("%lld coins", (long long)gs.coins));

    // Selections are kept by index, not by item. If a sale removes row 2 of 5, the row that moves
    // up into its place is selected; if the last row goes, its index is out of range and is not
    // selected again.
    const int keep_shelf = _shelf_list->selected(), keep_bag = _bag_list->selected();
    _shelf_list->clear();
    _shelf.clear();
    for (const Json& e : eng::jarr(d.shop, "buy")) {
        const std::string id = eng::jstr(e, "item");
        const Json* it = item_of(d.items, id);
        if (!it) {
            // refresh() runs after each trade, so an id is remembered and logged once instead of
            // every time.
            if (std::find(_warned.begin(), _warned.end(), id) == _warned.end()) {
                _warned.push_back(id);
                eng::log_warn(eng::strf("shop.json: shelf item %s is not in items.json", id.c_str()));
            }
            // Skips both the list row and the _shelf entry; adding just one would shift every
            // later index.
            continue;
        }
        const int64_t price = eng::jint64(e, "price", 0);
        const int r = _shelf_list->add_item(
            eng::strf("%s   %lld c", eng::jstr(*it, "name", id).c_str(), (long long)price), pic(id));
        // Grey is only a hint: the row can still be picked, and buy() then gives the reason for
        // refusing.
        if (gs.coins < price) _shelf_list->set_item_color(size_t(r), grey);
        _shelf.push_back(id);
    }
    for (const Json& up : Upgrades::shelf(d.upgrades, _pets())) {
        const std::string id = eng::jstr(up, "id");
        const int r = _shelf_list->add_item(Upgrades::row_text(d.upgrades, gs.upgrades, id), pic(eng::jstr(up, "icon")));
        if (!Upgrades::why_not(d.upgrades, gs.upgrades, id, gs.coins, _pets()).empty())
            _shelf_list->set_item_color(size_t(r), grey);
        // The prefix lets buy() send this row to buy_upgrade(), and keeps an upgrade from being
        // taken for an item with the same id.
        _shelf.push_back(std::string(UPGRADE_PREFIX) + id);
    }

    _bag_list->clear();
    const HeldView held = held_view(gs);
    // The price for each row is settled here, with the held sell bonus passed in; sell() pays
    // row.each without working it out again.
    _rows = Shop::sellable(gs.inventory, d.items, d.shop, gs.weapon, gs.armor, held.sell_bonus);
    const eng::Color muted = UiTheme::color("muted");
    for (const Shop::SellRow& row : _rows) {
        std::string text;
        // have counts what may be sold and kept what stays. Have 3 and kept 1 reads "x3   (1
        // kept)", while have 0 and kept 1 reads just "kept".
        if (row.kept == 0)
            text = eng::strf("%s x%lld   %lld c each", row.name.c_str(), (long long)row.have, (long long)row.each);
        else if (row.have > 0)
            text = eng::strf("%s x%lld   (%d kept)", row.name.c_str(), (long long)row.have, row.kept);
        else
            text = eng::strf("%s   kept", row.name.c_str());
        const int r = _bag_list->add_item(std::move(text), pic(row.item));
        if (row.have <= 0) _bag_list->set_item_color(size_t(r), muted);
    }
    if (keep_shelf >= 0 && size_t(keep_shelf) < _shelf.size()) _shelf_list->select(keep_shelf);
    if (keep_bag >= 0 && size_t(keep_bag) < _rows.size()) _bag_list->select(keep_bag);
}

bool ShopScreen::buy(int row, int64_t n) {
    if (!_env.state || row < 0 || size_t(row) >= _shelf.size()) {
        _tell("Pick something on the shelf.");
        return false;
    }
    // Refers into _shelf, which refresh() clears, so key must not be read after that call.
    const std::string& key = _shelf[size_t(row)];
    // No count is passed on, so "Buy 5" on an upgrade makes a single purchase.
    if (key.starts_with(UPGRADE_PREFIX)) return buy_upgrade(key.substr(UPGRADE_PREFIX.size()));
    GameState& gs = *_env.state;
    const Json& shop = gs.data().shop;
    // An empty reason means the purchase may go ahead; coins and inventory are untouched until
    // then.
    if (const std::string why = Shop::can_buy(key, n, gs.coins, shop); !why.empty()) {
        _tell(why, "error");
        return false;
    }
    const int64_t price = Shop::total(Shop::buy_price(key, shop), n);
    gs.add_coins(-price);
    {
        // The inner block drops the flag straight after add_item(), before the message and the
        // refresh.
        Buying guard(gs);
        gs.add_item(key, n);
    }
    const std::string name = eng::jstr(eng::jobj(gs.data().items, key), "name", key);
    _tell(eng::strf("Bought %lld %s for %lld coins.", (long long)n, name.c_str(), (long long)price), "pickup");
    refresh();
    return true;
}

bool ShopScreen::buy_upgrade(const std::string& id) {
    if (!_env.state) return false;
    GameState& gs = *_env.state;
    const Json& table = gs.data().upgrades;
    const Json& up = Upgrades::find(table, id);
    const std::string name = eng::jstr(up, "name", id);
    const int64_t price = Upgrades::buy(table, gs.upgrades, id, gs.coins, _pets());
    // A negative result is a refusal, and why_not() supplies the wording. Otherwise it is the
    // price, which may be 0, and is taken from the coins below.
    if (price < 0) {
        _tell(Upgrades::why_not(table, gs.upgrades, id, gs.coins, _pets()), "error");
        return false;
    }
    gs.add_coins(-price);
    _tell(eng::strf("Bought %s (%d of %d) for %lld coins. %s", name.c_str(), Upgrades::level(table, gs.upgrades, id),
                    Upgrades::max_level(table, id), (long long)price, eng::jstr(up, "desc").c_str()),
          "pickup");
    if (_env.quest_event) _env.quest_event(Json{{"kind", "upgrade"}});
    refresh();
    return true;
}

int64_t ShopScreen::sell(int row, int64_t n) {
    if (!_env.state || row < 0 || size_t(row) >= _rows.size()) {
        _tell("Pick something in your bag.");
        return 0;
    }
    GameState& gs = *_env.state;
    // A copy, because refresh() replaces _rows.
    const Shop::SellRow r = _rows[size_t(row)];
    // With 3 to sell, n of -1 gives 3, 5 is cut to 3 and 1 stays 1.
    const int64_t count = n < 0 ? r.have : std::min(n, r.have);
    // Reached when the whole stack is kept, so the message tells why. Coins and inventory stay as
    // they are.
    if (count <= 0) {
        _tell(eng::strf("You keep your %s. %s", r.name.c_str(),
                        Shop::keep_reason(r.item, gs.data().items, gs.weapon, gs.armor).c_str()),
              "error");
        return 0;
    }
    const int64_t earned = Shop::total(count, r.each);
    gs.add_item(r.item, -count);
    gs.add_coins(earned);
    _tell(eng::strf("Sold %lld %s for %lld coins.", (long long)count, r.name.c_str(), (long long)earned), "pickup");
    refresh();
    return earned;
}
