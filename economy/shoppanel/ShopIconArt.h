#pragma once
// ShopIconArt: the shop's product icons, drawn in code from the product's icon name (no image
// files ship): gold packs ("gold_pack_1" .. "gold_pack_3", a growing pile of coins), "money"
// (a banknote), "bumper" (a socket bumper), "wheel" (a spoked wheel), "bundle" (a gift box),
// "no_ads" (a struck-through AD sign); the part after the last "/" counts, and an unknown or
// empty name gets a plain coin.
#include <string_view>

#include "platform/math/Color.h"

namespace Platform {
class RectTransform;
}

class ShopIconArt {
public:
    enum class Kind { GoldSmall, GoldMedium, GoldLarge, Money, Bumper, Wheel, Bundle, NoAds, Shop, Unknown };

    static Kind KindOf(std::string_view iconName);
    // Replaces the holder's children with the icon's shapes, centred and sized to the holder
    // (its smaller side). tint colours the wheel's rim (white: the drawing's own colour).
    static void Draw(Platform::RectTransform& holder, std::string_view iconName,
                     const Platform::Color& tint = Platform::Color::White());
    // The shop's own mark (a shopping bag), for the HUD button.
    static void DrawShopMark(Platform::RectTransform& holder);
};
