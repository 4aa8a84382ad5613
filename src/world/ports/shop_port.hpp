#pragma once
// The shop (the lazy screen "shop_screen"): the keeper's talk and --shop open it.
struct ShopPort {
    virtual ~ShopPort() = default;
    virtual void open_shop() = 0;
};
