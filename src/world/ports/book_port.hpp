#pragma once
// The book bar (made at set-up step 18, `WorldFactories::BOOK`), and what it needs of the screens
// it opens. The null object opens nothing and has no tab.
#include <string>

#include "engine/util/math2d.hpp"

namespace eng {
class Control;
class Node;
}  // namespace eng

struct BookPort {
    virtual ~BookPort() = default;
    virtual void open_book(const std::string& /*tab*/) {}
    // A tab whose screen there is (made on first ask).
    virtual bool has_tab(const std::string& /*tab*/) const { return false; }
    virtual void close_book() {}
};

// Every screen the book opens.
class BookScreen {
public:
    virtual ~BookScreen() = default;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool shown() const = 0;
    // Moves everything the screen draws.
    virtual void set_book_offset(eng::Vec2 offset) = 0;
    // The content box whose bottom margin makes room for the strip; none when it has none.
    virtual eng::Control* book_trim() { return nullptr; }
    // The node the screen's cards live under (refitted after each shift); it also tells when
    // the screen has been freed.
    virtual eng::Node* book_node() = 0;
};
