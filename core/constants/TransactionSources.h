#pragma once
// TransactionSources: the source texts passed with wallet changes that several parts share
// (analytics reports them, the HUD animates by them). Other parts pass texts of their own.
#include <array>
#include <string_view>

class TransactionSources {
public:
    static constexpr std::string_view Grinder = "Grinder";
    static constexpr std::string_view AddNumberButton = "AddNumberButton";
    static constexpr std::string_view SlotPurchase = "SlotPurchase";
    static constexpr std::string_view NextMap = "NextMap";
    static constexpr std::string_view AddWheelButton = "AddWheelButton";
    static constexpr std::string_view WheelAreaPurchase = "WheelAreaPurchase";
    static constexpr std::string_view StorageSlotPurchase = "StorageSlotPurchase";
    static constexpr std::string_view MineGrinder = "MineGrinder";
    static constexpr std::string_view MineAddNumberButton = "MineAddNumberButton";
    static constexpr std::string_view MineSlotPurchase = "MineSlotPurchase";
    static constexpr std::string_view MineLiveEventReward = "MineLiveEventReward";

    // Every source above, in the order above.
    static constexpr std::array<std::string_view, 11> All = {
        Grinder,         AddNumberButton, SlotPurchase,        NextMap,          AddWheelButton,     WheelAreaPurchase,
        StorageSlotPurchase, MineGrinder, MineAddNumberButton, MineSlotPurchase, MineLiveEventReward,
    };
};
