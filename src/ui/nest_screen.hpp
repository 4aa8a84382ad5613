#pragma once
// The nest screen (the lazy screen "nest_screen"): two parents picked from the party and box
// bred into an egg.
#include "ui/monster_screen.hpp"
#include "ui/nest_view.hpp"
#include "world/ports/nest_port.hpp"

namespace eng {
class Label;
}

class NestScreen : public MonsterScreen<NestView>, public NestPort {
public:
    explicit NestScreen(Env env);

    void open_nest() override { open(); }
    BreedCheck breed();
    MonsterPtr monster_at(const RowRef& ref) const { return _view ? _view->monster_at(ref) : nullptr; }

    eng::Label* info() const { return _info; }
    eng::Label* eggs() const { return _eggs; }
    eng::Label* result() const { return _result; }
    eng::Button* breed_button() const { return _breed; }

private:
    void _show() override;
    void _show_selection() override;

    eng::Label* _info = nullptr;
    eng::Label* _eggs = nullptr;
    eng::Label* _result = nullptr;
    eng::Button* _breed = nullptr;
};
