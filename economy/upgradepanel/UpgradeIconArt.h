#pragma once
// UpgradeIconArt: the upgrade cards' and vault perks' icons, drawn in code from the icon's
// configuration name (no image files ship): the part after the last "/" picks the drawing, an
// unknown name gets a plain dot. The background name picks the colour of the round plate behind
// the icon; a perk, which has no background, gets its drawing's own plate colour.
#include <string_view>

#include "platform/math/Color.h"

namespace Platform {
class RectTransform;
}

class UpgradeIconArt {
public:
    enum class Kind {
        Speed,
        StartCount,
        OfflineIncome,
        MineSpeed,
        // The vault perks.
        Abacus,
        Briefcase,
        Pickaxe,
        HorseShoe,
        Hourglass,
        Wrench,
        Finger,
        RisingChart,
        Calculator,
        Speedometer,
        Unknown
    };

    // "Sprites/Upgrades/RateOfFireIcon" -> Speed, "NumberLevelIcon" -> StartCount,
    // "OfflineIncomeIcon" -> OfflineIncome, "MineRateOfFireIcon" -> MineSpeed; the perks'
    // "Sprites/Vault/MultiplyChance" -> Abacus, "SideRewardedMoney" -> Briefcase,
    // "GoldOreChance" -> Pickaxe, "AddNumberValue" -> HorseShoe, "OfflineEarningHour" ->
    // Hourglass, "AddWheelValue" -> Wrench, "SideRewardedAutoTap" -> Finger,
    // "SideRewardedStartCount" -> RisingChart, "OfflineEarningAmount" -> Calculator,
    // "SideRewardedSpeed" -> Speedometer.
    static Kind KindOf(std::string_view iconName);
    // The plate colour for a background name (an unknown or empty one: the light panel colour).
    static Platform::Color BackgroundColor(std::string_view backgroundName);
    // The plate for an item: its background's colour when the name is known, else the colour
    // of its icon's drawing (the perks'), else the light panel colour.
    static Platform::Color PlateColor(std::string_view backgroundName, std::string_view iconName);
    // Replaces the holder's children with the icon's shapes, centred and sized to the holder;
    // plate is the colour behind them (the moon's shadow takes it).
    static void Draw(Platform::RectTransform& holder, std::string_view iconName, const Platform::Color& plate);
};
