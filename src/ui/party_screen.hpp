#pragma once
// The party screen (the lazy screen "party_screen"): the party and box in columns, swapping a
// marked slot with a box monster, and the lens on the selected monster. A page of the book; the
// "party" action closes it too.
#include <string>

#include "ui/monster_screen.hpp"
#include "ui/party_view.hpp"
#include "world/ports/book_port.hpp"

namespace eng {
class Label;
}

class PartyScreen : public MonsterScreen<PartyView>, public BookScreen {
public:
    explicit PartyScreen(Env env);

    void open() override { MonsterScreen::open(); }
    void close() override { MonsterScreen::close(); }
    bool shown() const override { return MonsterScreen::shown(); }
    std::string use_lens_selected();

    eng::Label* title() const { return _title; }
    eng::Label* note() const { return _note; }
    eng::Button* lens_button() const { return _lens; }

    // BookScreen
    void set_book_offset(eng::Vec2 offset) override { this->offset = offset; }
    eng::Control* book_trim() override;
    eng::Node* book_node() override { return this; }

private:
    void _show() override;
    void _show_selection() override;

    eng::Label* _title = nullptr;
    eng::Label* _note = nullptr;
    eng::Button* _lens = nullptr;
};
