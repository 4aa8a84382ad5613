#pragma once
// The book bar (made at set-up step 18, `WorldFactories::BOOK`). The null object opens nothing.
#include <string>

struct BookPort {
    virtual ~BookPort() = default;
    virtual void open_book(const std::string& /*tab*/) {}
};
