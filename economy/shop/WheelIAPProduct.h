#pragma once
// WheelIAPProduct: a wheel for the spare-wheel board, the wheel part of a bundle. The
// catalogue (GameIAPManager) keeps its offered level in step with the player's highest wheel;
// the power text and colour of that level come from the wheel-system manager. It has no
// count text.
#include <string>

#include "marketing/InAppPurchase/ConsumableIAPProduct.h"
#include "platform/events/Event.h"
#include "platform/math/Color.h"

namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
}

class WheelIAPProduct : public KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct {
public:
    int WheelOfferLevel = 0;
    std::string WheelPowerString = "X";
    Platform::Color WheelPowerColor{0.f, 0.f, 0.f, 0.f};
    // Raised when the offered level changes (text and colour already updated).
    Platform::Event<WheelIAPProduct*> OnOfferUpdated;

    // A new level: stores it, sets the power text to the level's ball number and the colour to
    // the level's main colour (on the given wheel-system manager; without one the text alone)
    // and raises OnOfferUpdated. An equal level changes nothing, except the first time.
    void SetWheelProductOfferLevel(int wheelLevel,
                                   const Kaltro::Tallix::WheelSystem::WheelSystemManager* wheelSystemManager);

    std::string FormatCountText(int count) override;

private:
    bool _offerTextSet = false;
};
