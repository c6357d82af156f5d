/*
 * Holds a single X-macro: including it generates nothing until a user supplies a macro X with five
 * parameters and expands the list through it. Each entry hands X a value kind, a field name, a
 * default, a group label and one mark, so the same rows can drive several expansions without being
 * retyped. X decides what is emitted, including any semicolon or comma, because the rows have no
 * separator between them. Names used inside the rows, such as Marks and the kinds, are looked up
 * where the list is expanded, so they must be visible there rather than here.
 */
#pragma once
// The last part of the GameConfigs field list, in declaration order: the mine live event, the
// wheel stage, money pins, wormholes, magnet, haptics, cheat amounts, showcase settings, ropes
// and the subtraction and division materials. Entries as in GameConfigsCoreFields.h.

#include "core/config/BumperForms.h"
#include "core/config/MoneyType.h"

#include <string>
#include <vector>

// Filled list defaults sit in parentheses because the preprocessor does not treat braces as
// grouping. Without them, the power source types 0, 2, 2, 2, 2 would be cut at each comma and X
// would receive nine arguments instead of five. Marks::Range(0, 1000) needs no extra pair, since
// its own parentheses protect the comma. An empty default is written as bare braces: it has no
// comma to protect, and wrapping it would stop it from being a valid initializer. X must therefore
// use the default where a braced initializer is allowed, not in the middle of an expression.
#define GAME_CONFIGS_SIDE_STAGE_FIELDS(X)                                                                              \
    X(Bool, EnableMineLiveEvent, false, "Mine Live Event", Marks::None)                                                \
    X(Int, MineLiveEventDurationInHours, 72, "Mine Live Event", Marks::Range(0, 8760))                                 \
    X(Int, MineLiveEventUnlockLevel, 3, "Mine Live Event", Marks::Range(0, 1000))                                      \
    X(Bool, EnableMineLiveEventUnlockLoop, false, "Mine Live Event", Marks::None)                                      \
    X(Float, MineLiveEventCameraDistance, 80.f, "Mine Live Event", Marks::Range(0, 10000))                             \
    X(TextList, MineLiveEventGemNames,                                                                                 \
      (std::vector<std::string>{"Bronze", "Silver", "Gold", "Diamond", "Amber", "Emerald", "Amethyst", "Quartz",       \
        "Saphire", "Ruby"}),                                                                                           \
      "Mine Live Event", Marks::None)                                                                                  \
    X(Text, MineLiveEventAchievementsAndReward, "1*3 > 1*1000 _ 1*4 > 1*2000", "Mine Live Event", Marks::None)         \
    X(IntList, MineAddNumberButtonPriceMultiplier, {}, "Mine Upgrades - Prices", Marks::Range(0, 2147483647))          \
    X(IntList, MineEventRateOfFireUpgradePriceMultiplier, {}, "Mine Upgrades - Prices", Marks::Range(0, 2147483647))   \
    X(FloatList, MineEventRateOfFireUpgradeMultipliers, {}, "Mine Upgrades - Functionality", Marks::None)              \
    X(Bool, EnabledRewardedForMineEventRateOfFireUpgrade, true, "Mine Upgrades - Rewarded Functionality", Marks::None) \
    X(FloatList, MineLiveEventAddOperationNumbersList, {}, "Mine Bumpers - General", Marks::None)                      \
    X(Bool, MineLiveEventDisplayOperationAsMultiply, true, "Mine Bumpers - General", Marks::None)                      \
    X(FloatList, MineLiveEventMultiplyDisplayList, {}, "Mine Bumpers - General", Marks::None)                          \
    X(IntList, MineSlotPurchaseTypes, (std::vector<int>{0, 1, 0, 2, 0, 1, 2, 0, 1, 0}), "Slots", Marks::None)          \
    X(IntList, MineSlotPurchaseAmounts, (std::vector<int>{100, 1000, 3000, 10000, 50000, 100000, 200000}),             \
      "Slots", Marks::Range(0, 2147483647))                                                                            \
    X(IntList, MineSlotGoldCurrencyPurchaseAmounts, (std::vector<int>{2, 1000, 3000, 10000, 50000, 100000, 200000}),   \
      "Slots", Marks::Range(0, 2147483647))                                                                            \
    X(IntList, MineGemValues, {}, "Mine Diamonds Values", Marks::None)                                                 \
    X(Float, MineGemMinScale, 1.f, "Mine Diamonds Values", Marks::Range(0, 100))                                       \
    X(Float, MineGemMaxScale, 1.f, "Mine Diamonds Values", Marks::Range(0, 100))                                       \
    X(Bool, EnableMineRandomAddNumberButton, true, "Mine Add Number Button - Random Rewarded", Marks::None)            \
    X(Float, MineRandomAddNumberButtonRefreshDuration, 30.f,                                                           \
      "Mine Add Number Button - Random Rewarded", Marks::Range(0, 86400))                                              \
    X(Int, MineRandomAddNumberMinFactor, -3, "Mine Add Number Button - Random Rewarded", Marks::Range(-1000, 1000))    \
    X(Int, MineRandomAddNumberMaxFactor, 1, "Mine Add Number Button - Random Rewarded", Marks::Range(-1000, 1000))     \
    X(Int, MineRandomAddNumberMinLevel, 2, "Mine Add Number Button - Random Rewarded", Marks::Range(0, 1000))          \
    X(Bool, WheelSystemEnabled, false, "Wheel System", Marks::None)                                                    \
    X(Bool, WheelSystemOnlyEnabledToNewUsers, false, "Wheel System", Marks::None)                                      \
    X(Bool, ShowTutorialForWheelSystem, true, "Wheel System", Marks::None)                                             \
    X(Float, WheelSystemCameraDistance, 80.f, "Wheel System", Marks::Range(0, 10000))                                  \
    X(FloatList, WheelSystemWheelLevelValues, {}, "Wheel System", Marks::None)                                         \
    X(IntList, AddWheelButtonPriceMultiplier, {}, "Wheel System - Add Wheel", Marks::Range(0, 2147483647))             \
    X(Float, RandomAddWheelButtonRefreshDuration, 30.f, "Wheel System - Add Random Wheel", Marks::Range(0, 86400))     \
    X(Int, RandomAddWheelMinFactor, -3, "Wheel System - Add Random Wheel", Marks::Range(-1000, 1000))                  \
    X(Int, RandomAddWheelMaxFactor, 1, "Wheel System - Add Random Wheel", Marks::Range(-1000, 1000))                   \
    X(Int, RandomAddWheelMinLevel, 2, "Wheel System - Add Random Wheel", Marks::Range(0, 1000))                        \
    X(IntList, WheelSystemLockedAreaPurchaseTypes, (std::vector<int>{0, 1, 0, 2, 0, 1, 2, 0, 1, 0}),                   \
      "Wheel System - Locked Area", Marks::None)                                                                       \
    X(IntList, WheelSystemLockedAreaPurchaseAmounts,                                                                   \
      (std::vector<int>{100, 1000, 3000, 10000, 50000, 100000, 200000}),                                               \
      "Wheel System - Locked Area", Marks::Range(0, 2147483647))                                                       \
    X(IntList, WheelSystemLockedAreaGoldPurchaseAmounts,                                                               \
      (std::vector<int>{3, 1000, 3000, 10000, 50000, 100000, 200000}),                                                 \
      "Wheel System - Locked Area", Marks::Range(0, 2147483647))                                                       \
    X(FloatList, WheelSystemPowerSourcesLevelBottomToTop, (std::vector<float>{1.1f, 1.2f, 1.3f, 1.4f}),                \
      "Wheel System - Power Source", Marks::None)                                                                      \
    X(IntList, WheelSystemPowerSourcesPurchaseTypes, (std::vector<int>{0, 2, 2, 2, 2}),                                \
      "Wheel System - Power Source", Marks::None)                                                                      \
    X(Bool, IsWheelInNumboForm, true, "Wheel System - Wheel Form", Marks::None)                                        \
    X(Float, WheelSystemTapMaxMultiplier, 2.f, "Wheel System - Tap", Marks::Range(0, 1000))                            \
    X(Float, WheelSystemTapPower, 0.2f, "Wheel System - Tap", Marks::Range(0, 10000))                                  \
    X(Float, WheelSystemAutoTapDurationBetweenEachTap, 0.2f, "Wheel System - Tap", Marks::Range(0, 86400))             \
    X(Float, WheelSystemTapCounterForce, 1.f, "Wheel System - Tap", Marks::Range(0, 10000))                            \
    X(Bool, WheelSystemAllowTapAtNumboStage, false, "Wheel System - Tap", Marks::None)                                 \
    X(Bool, EnabledMoneyOffersPinControllers, false, "Money Offers", Marks::None)                                      \
    X(Bool, MoneyOffersPinControllersFreeSpawn, false, "Money Offers", Marks::None)                                    \
    X(Int, MoneyOffersPinControllerEarnRewardedMultiplier, 2, "Money Offers", Marks::Range(1, 1000))                   \
    X(Int, MoneyOffersPinControllerMinRewardAmount, 200, "Money Offers", Marks::Range(0, 2147483647))                  \
    X(Int, MoneyOffersPinControllerMaxRewardAmount, 400, "Money Offers", Marks::Range(0, 2147483647))                  \
    X(Float, MoneyOffersPinControllersPercentageMultiplier, 40.f, "Money Offers", Marks::Range(0, 1000))               \
    X(Float, MoneyOffersPinControllerFirstSpawnDuration, 120.f, "Money Offers", Marks::Range(0, 86400))                \
    X(Float, MoneyOffersPinControllerSpawnDuration, 60.f, "Money Offers", Marks::Range(0, 86400))                      \
    X(Float, MoneyOffersPinControllerDisappearanceDuration, 15.f, "Money Offers", Marks::Range(0, 86400))              \
    X(Float, MoneyOffersPinControllerToBecomeReadyDuration, 20.f, "Money Offers", Marks::Range(0, 86400))              \
    X(Bool, MoneyOffersPinControllerCanCollide, false, "Money Offers", Marks::None)                                    \
    X(Float, WormholeBecomeReadyDurationAfterSwallow, 5.f, "Wormhole", Marks::Range(0, 86400))                         \
    X(Float, WormholeThrowPower, 15.f, "Wormhole", Marks::Range(0, 10000))                                             \
    X(AssetRef, MagnetAttractionPowerMultiplierCurve, "", "Magnet", Marks::None)                                       \
    X(Float, MagnetDefaultAttractionPower, 0.f, "Magnet", Marks::Range(0, 10000))                                      \
    X(Float, MagnetEffectDuration, 0.f, "Magnet", Marks::Range(0, 86400))                                              \
    X(Float, HapticIntervalLimit, 0.15f, "Haptic", Marks::Range(0, 60))                                                \
    X(Int, AddCurrencyCheatAmount, 5000, "Cheats", Marks::Range(0, 2147483647))                                        \
    X(Int, AddIAPCurrencyCheatAmount, 1000, "Cheats", Marks::Range(0, 2147483647))                                     \
    X(Bool, EnableCursorImage, false, "Creative Specific", Marks::Discard)                                             \
    X(Bool, EnableForcedNumboStartAmount, false, "Creative Specific", Marks::None)                                     \
    X(Bool, DisableNumboControllersInteractWithEachOther, false, "Creative Specific", Marks::None)                     \
    X(Int, ForcedNumboStartAmountValue, 10, "Creative Specific", Marks::Range(0, 2147483647))                          \
    X(Int, NumboStartAmountExtra, 0, "Creative Specific", Marks::Range(-1000000, 1000000))                             \
    X(Enum, CurrencyType, MoneyType::Dollar, "Creative Specific", Marks::None)                                         \
    X(Enum, BumperFormType, BumperForms::Sphere, "Creative Specific", Marks::None)                                     \
    X(Bool, EnableRopeLineRendererVisual, true, "Rope", Marks::None)                                                   \
    X(Bool, EnableNumboRopeCollision, false, "Rope", Marks::None)                                                      \
    X(Bool, IsRopeTearable, false, "Rope", Marks::None)                                                                \
    X(Float, RopeTearResistanceFactor, 0.5f, "Rope", Marks::None)                                                      \
    X(Float, RopeStrechingScaleFactor, 0.5f, "Rope", Marks::Range(0, 100))                                             \
    X(Float, RopeNumboControllerRigidbodyMassValue, 10.f, "Rope - Numbo Controller", Marks::None)                      \
    X(TextList, substractionBumperMaterials, {}, "Temporary", Marks::Discard)                                          \
    X(TextList, divisionBumperMaterials, {}, "Temporary", Marks::Discard)
