#pragma once
// ShopEntryLook: the pieces the shop's entries share: the sizes of the two entry kinds and the
// buy button with its price label, grey cover and waiting mark.
#include "platform/math/Vector2.h"

namespace Platform {
class Image;
class RectTransform;
class Text;
} // namespace Platform

class GenericButton;

namespace ShopEntryLook {

constexpr float BundleEntryHeight = 580.f;
constexpr float GoldEntryHeight = 210.f;
constexpr Platform::Vector2 BundleBuySize{400.f, 116.f};
constexpr Platform::Vector2 GoldBuySize{300.f, 116.f};

struct BuyButton {
    GenericButton* Button = nullptr;
    Platform::Text* Price = nullptr;
    Platform::Image* Deactive = nullptr;
    Platform::Image* Pending = nullptr;
};

// A green buy button of the size under parent (centred; re-anchor it), with a price label, a
// grey cover and a small waiting ring in its corner (both hidden).
BuyButton MakeBuyButton(Platform::RectTransform& parent, const Platform::Vector2& size);
// A line "OWNED" filling parent (the content shown once a non-consumable is owned).
void MakeOwnedLine(Platform::RectTransform& parent);

} // namespace ShopEntryLook
