#pragma once
// What the touch scrollers move: an area's scroll offsets and how far each axis can go.
#include <algorithm>
#include <cmath>

struct ScrollTarget {
    static constexpr double NO_BAR_LIMIT = 1e9;
    virtual ~ScrollTarget() = default;
    virtual double offset_x() const = 0;
    virtual double offset_y() const = 0;
    virtual void set_offset(int x, int y) = 0;
    // The bar's maximum less its page, at least 0; NO_BAR_LIMIT when the axis has no bar.
    virtual double limit_x() const = 0;
    virtual double limit_y() const = 0;
};

// A plain area: bars given by maximum and page (no bar: max below 0).
struct ScrollModel : ScrollTarget {
    int x = 0, y = 0;
    double max_x = -1, page_x = 0, max_y = 0, page_y = 0;
    double offset_x() const override { return x; }
    double offset_y() const override { return y; }
    void set_offset(int nx, int ny) override {
        x = nx;
        y = ny;
    }
    static double limit(double max, double page) { return max < 0 ? NO_BAR_LIMIT : std::max(0.0, max - page); }
    double limit_x() const override { return limit(max_x, page_x); }
    double limit_y() const override { return limit(max_y, page_y); }
};
