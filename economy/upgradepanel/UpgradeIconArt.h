#pragma once
// UpgradeIconArt: the upgrade cards' icons, drawn in code from the icon's configuration name
// (no image files ship): the part after the last "/" picks the drawing, an unknown name gets
// a plain dot. The background name picks the colour of the round plate behind the icon.
#include <string_view>

#include "platform/math/Color.h"

namespace Platform {
class RectTransform;
}

class UpgradeIconArt {
public:
    enum class Kind { Speed, StartCount, OfflineIncome, MineSpeed, Unknown };

    // "Sprites/Upgrades/RateOfFireIcon" -> Speed, "NumberLevelIcon" -> StartCount,
    // "OfflineIncomeIcon" -> OfflineIncome, "MineRateOfFireIcon" -> MineSpeed.
    static Kind KindOf(std::string_view iconName);
    // The plate colour for a background name (an unknown or empty one: the light panel colour).
    static Platform::Color BackgroundColor(std::string_view backgroundName);
    // Replaces the holder's children with the icon's shapes, centred and sized to the holder;
    // plate is the colour behind them (the moon's shadow takes it).
    static void Draw(Platform::RectTransform& holder, std::string_view iconName, const Platform::Color& plate);
};
