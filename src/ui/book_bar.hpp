#pragma once
// The strip of tabs across the top that ties the nine world screens together like the pages of
// a book: at most one of them is open, pushed down below the strip. It draws above the world
// screens and keeps running while the game is paused.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/canvas_item.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "world/ports/book_port.hpp"

class SoundSink;

class BookBar : public eng::CanvasLayer, public BookPort {
public:
    static constexpr int LAYER = 25;
    static constexpr float SHIFT = 18, TOUCH_SHIFT = 20;
    static constexpr int TRIM = 8;  // the trimmed box's own bottom margin
    static constexpr int FONT = 7;  // the pixel font's own size: nine tabs fit across 640 px
    static constexpr eng::Vec2 TAB_MIN{58, 28}, CLOSE_MIN{34, 28};
    struct Tab {
        std::string_view id, label;
    };
    static constexpr std::array<Tab, 9> TABS = {{{"bag", "Bag"},
                                                 {"skills", "Skills"},
                                                 {"party", "Party"},
                                                 {"quests", "Quests"},
                                                 {"drops", "Drops"},
                                                 {"areas", "Areas"},
                                                 {"map", "Map"},
                                                 {"awards", "Awards"},
                                                 {"character", "Character"}}};

    // A screen, or what makes it on first use (asked again while it gives none).
    using Maker = std::function<BookScreen*()>;
    using Screens = std::map<std::string, Maker, std::less<>>;

    struct Env {
        SoundSink* sound = nullptr;
        std::function<bool()> is_touch;
    };
    explicit BookBar(Env env);
    void set_sound(SoundSink* sound) { _env.sound = sound; }

    void set_screens(Screens screens);
    void set_screen(const std::string& tab, BookScreen* screen);  // one made already
    // A tab is there when its screen is (a maker that gives none is asked again next time).
    bool has_tab(const std::string& tab) const override;
    void open_book(const std::string& tab) override { open(tab); }
    void close_book() override { close(); }
    const std::string& current() const { return _current; }
    float shift() const;

    void open(std::string_view tab);
    // A tab button's press: nothing for the current tab.
    void switch_to(std::string_view tab);
    void close();

    eng::Button* tab_button(std::string_view tab) const;
    eng::Button* close_button() const { return _x; }
    eng::Control* close_strip() const { return _strip; }
    eng::Control* tab_row() const { return _panel; }

    void process(double dt) override;

private:
    struct Entry {
        Maker make;
        BookScreen* screen = nullptr;
        eng::Life life;
        BookScreen* alive() const { return screen && !life.expired() ? screen : nullptr; }
    };
    bool _touch() const;
    void _build();
    BookScreen* _get(std::string_view tab) const;  // makes it on first use
    BookScreen* _made(std::string_view tab) const;
    void _settle(BookScreen* s, float shift);
    void _hide();
    void _unpress();

    Env _env;
    mutable std::map<std::string, Entry, std::less<>> _screens;  // makers give screens on first ask
    std::string _current;
    eng::Control* _root = nullptr;
    eng::Control* _strip = nullptr;
    eng::Panel* _panel = nullptr;
    std::map<std::string, eng::Button*, std::less<>> _tabs;
    eng::Button* _x = nullptr;
    std::shared_ptr<eng::ButtonGroup> _group;
};
