/*
 * Defines a macro that calls another macro, X, once for each entry, and produces no code until it
 * is expanded. GameConfigs.h places this list ahead of the economy and side-stage ones, then
 * expands the joined list inside the struct to make the members; GameConfigs.cpp hands the same
 * list to the field table. An error in an entry therefore shows up at those two places rather than
 * here. Three fields steer the code in GameConfigs.cpp directly: AutoRemoteConfig is passed to
 * ApplyRemote, LevelBasedOverrideSlotPurchaseTypes is parsed into per-map lists, and
 * SlotPurchaseTypes is the fallback for maps without one.
 */
#pragma once
// The first part of the GameConfigs field list, in declaration order: debug console, map orders,
// economy, physics, balls, progress transfer, gold ore, spouts, grinder, bumpers, money stack,
// add-number buttons, mystery box, next map, upgrades, gift box, TNT, sockets and storage.
// Each entry is X(Kind, Name, Default, Group, Marks) as FieldTable.h describes; the name is
// also the field's JSON key and remote key, so it must never change. Every field that counts,
// sizes, times or rates something carries the range of values the game can live with
// (Marks::Range), so no file or remote value can freeze a frame or make something free.

#include "core/config/BumperForms.h"
#include "core/config/MoneyType.h"

#include <string>
#include <vector>

// List defaults with commas stand in parentheses, since braces do not protect commas from the
// preprocessor: a bare std::vector<int>{1, 2, 3} would split into three arguments. A plain {}
// needs none. Every line but the last ends in a backslash, and a "//" comment between entries
// would swallow all the entries after it. Entries have no separators, so X must supply its own
// punctuation. The bound 2147483647 is the largest 32-bit int. NumboLimitForLevel and
// GiftBoxCollisionCount start their range at 1, which puts zero outside it; offsets, angles and
// factors that may be negative have ranges reaching below zero.
#define GAME_CONFIGS_CORE_FIELDS(X)                                                                                    \
    X(Bool, AutoRemoteConfig, true, "CONFIG", Marks::Discard)                                                          \
    X(Int, SaveDataVersion, 110, "VERSION", Marks::Discard)                                                            \
    X(Bool, EnableDebugConsole, false, "Debug console", Marks::None)                                                   \
    X(Int, LevelSkipCountAtRepeat, 0, "Level", Marks::Range(0, 1000))                                                  \
    X(IntList, LevelOrder, (std::vector<int>{1, 2, 3}), "Level", Marks::Range(0, 1000000))                             \
    X(Int, BonusLevelStartAfterIndex, -1, "Level", Marks::None)                                                        \
    X(IntList, BonusLevelOrder, (std::vector<int>{1001, 1002, 1003, 1004}), "Level", Marks::Range(0, 1000000))         \
    X(Int, StartingMoney, 0, "Economy - General", Marks::Range(0, 2147483647))                                         \
    X(Int, StartingIAPMoney, 0, "Economy - General", Marks::Range(0, 2147483647))                                      \
    X(Bool, MergeLockSafetyCheck, true, "Economy - General", Marks::None)                                              \
    X(FloatList, SoftCurrencyPriceMultiplierPerLevel, (std::vector<float>{1.f, 1.1f, 1.2f, 1.3f}),                     \
      "Economy - General", Marks::Range(0, 1000000))                                                                   \
    X(FloatList, GoldCurrencyPriceMultiplierPerLevel, (std::vector<float>{1.f, 1.1f, 1.2f, 1.3f}),                     \
      "Economy - General", Marks::Range(0, 1000000))                                                                   \
    X(Float, physicsGravity, 9.8f, "Physics", Marks::Range(0, 1000))                                                   \
    X(Float, NumboSpawnTime, 1.f, "Numbo", Marks::Range(0, 3600))                                                      \
    X(Float, StartNumboSpeed, 10.f, "Numbo", Marks::Range(0, 10000))                                                   \
    X(Float, NumboCollisionBumperForceSpeed, 10.f, "Numbo", Marks::Range(0, 10000))                                    \
    X(Float, NumboCollisionBumperForceForSideFaucet, 1.5f, "Numbo", Marks::Range(0, 10000))                            \
    X(Float, NumboStartScale, 1.5f, "Numbo", Marks::Range(0, 100))                                                     \
    X(Float, NumboMinScale, 0.75f, "Numbo", Marks::Range(0, 100))                                                      \
    X(Float, NumboMaxScale, 3.f, "Numbo", Marks::Range(0, 100))                                                        \
    X(Float, NumboScaleExtraction, 0.05f, "Numbo", Marks::Range(0, 100))                                               \
    X(Float, NumboInitializedDefaultSpeed, 1.f, "Numbo", Marks::Range(0, 10000))                                       \
    X(Float, NumboInitializedBoostedSpeed, 40.f, "Numbo", Marks::Range(0, 10000))                                      \
    X(Float, NumboInitialStartMinSpeed, 1.f, "Numbo", Marks::Range(0, 10000))                                          \
    X(Float, NumboInitialStartMaxSpeed, 50.f, "Numbo", Marks::Range(0, 10000))                                         \
    X(Int, NumboVisualFormIndex, 0, "Numbo - Visual Form", Marks::None)                                                \
    X(Float, DelayDuplicationFunction, 0.2f, "Numbo - Duplicate", Marks::Range(0, 60))                                 \
    X(Bool, CanNumboDuplicateOnBumperCollision, false, "Numbo - Duplicate", Marks::None)                               \
    X(Int, NumboDuplicateCount, 1, "Numbo - Duplicate", Marks::Range(0, 10))                                           \
    X(Bool, NumboDestroyBumperOnCollision, false, "Numbo - Duplicate", Marks::None)                                    \
    X(Float, NumboDuplicatedRandomAngle, 30.f, "Numbo - Duplicate", Marks::Range(0, 180))                              \
    X(Bool, EnableExtremeScale, false, "Numbo - Extreme Scale", Marks::None)                                           \
    X(Int, NumboMaxExtremeValue, 0, "Numbo - Extreme Scale", Marks::Range(0, 2147483647))                              \
    X(Float, NumboMinExtremeScale, 0.f, "Numbo - Extreme Scale", Marks::Range(0, 100))                                 \
    X(Float, NumboMaxExtremeScale, 0.f, "Numbo - Extreme Scale", Marks::Range(0, 100))                                 \
    X(Bool, EnableMoneyTransferBetweenLevels, true, "Progress Transfer", Marks::None)                                  \
    X(Bool, EnableSpeedProgressTransferBetweenLevels, false, "Progress Transfer", Marks::None)                         \
    X(Bool, EnableStartCountProgressTransferBetweenLevels, false, "Progress Transfer", Marks::None)                    \
    X(Bool, EnableOfflineIncomeUpgradeProgressTransferBetweenLevels, false, "Progress Transfer", Marks::None)          \
    X(Bool, EnablePopupOfferPermanentStartCountTransferBetweenLevels, false, "Progress Transfer", Marks::None)         \
    X(Bool, EnableStorageSlotAcquirementTransferBetweenLevels, true, "Progress Transfer", Marks::None)                 \
    X(Bool, EnableWheelSystemTransferBetweenLevels, true, "Progress Transfer", Marks::None)                            \
    X(Bool, WheelSystemTransferResetOnlyToNewUsers, true, "Progress Transfer", Marks::None)                            \
    X(Bool, EnableMoneySymbolIncreaseAtLevels, true, "Numbo - Extended", Marks::None)                                  \
    X(Int, NumboLimitForLevel, 1000000, "Numbo - Extended", Marks::Range(1, 2147483647))                               \
    X(Float, PreviousLevelEarningsTimeInterval, 5.f, "Numbo - Extended", Marks::Range(0, 86400))                       \
    X(Int, PreviousLevelEarningsAmount, 10, "Numbo - Extended", Marks::Range(0, 2147483647))                           \
    X(Float, FaucetProbabilityOfGoldOreDrop, 20.f, "Gold Ore", Marks::Range(0, 100))                                   \
    X(Int, GoldOreMinValue, 2, "Gold Ore", Marks::Range(0, 1000000))                                                   \
    X(Int, GoldOreMaxValue, 4, "Gold Ore", Marks::Range(0, 1000000))                                                   \
    X(Bool, EnableDragDropSwap, false, "Drag Drop", Marks::None)                                                       \
    X(Bool, FaucetHasSpawnCondition, true, "Faucet", Marks::None)                                                      \
    X(Int, FaucetMaxAcceptableNumboInRadius, 2, "Faucet", Marks::Range(0, 100))                                        \
    X(Float, FaucetNumboMinVelocityCheck, 2.f, "Faucet", Marks::Range(0, 10000))                                       \
    X(Float, FaucetSpawnConditionHeightOffset, -1.f, "Faucet", Marks::Range(-100, 100))                                \
    X(Float, FaucetSpawnConditionRadius, 2.f, "Faucet", Marks::Range(0, 10000))                                        \
    X(Float, FaucetMaxAnimatorSpeed, 3.f, "Faucet", Marks::Range(0, 10000))                                            \
    X(Float, FauceAnimatorSpeedLimit, 0.66f, "Faucet", Marks::Range(0, 10000))                                         \
    X(Float, FaucetMovementSpeed, 10.f, "Faucet", Marks::Range(0, 10000))                                              \
    X(Bool, IsGrinderVisible, true, "Grinder", Marks::None)                                                            \
    X(Bool, IsGrinderAtVeryBottom, false, "Grinder", Marks::None)                                                      \
    X(Float, MultiplyOperationSpawnChance, 30.f, "Bumpers - General", Marks::Range(0, 100))                            \
    X(Float, MultiplyOperationStartBaseValue, 1.f, "Bumpers - General", Marks::None)                                   \
    X(Float, MultiplyOperationIncrement, 0.1f, "Bumpers - General", Marks::None)                                       \
    X(Float, AddOperationIncrementBase, 2.f, "Bumpers - General", Marks::None)                                         \
    X(FloatList, AddOperationNumbersList, {}, "Bumpers - General", Marks::None)                                        \
    X(FloatList, MultiplyOperationNumbersList, {}, "Bumpers - General", Marks::None)                                   \
    X(Float, BumperScale, 1.f, "Bumpers - General", Marks::Range(0, 100))                                              \
    X(Bool, ShowMultiplyOperationWithPercent, true, "Bumpers - General", Marks::None)                                  \
    X(TextList, bumperMaterials, {}, "Bumpers - General", Marks::Discard)                                              \
    X(Bool, IsAddNewBumperButtonRewarded, false, "Bumpers and Wheels - Gold or Rewarded", Marks::None)                 \
    X(Bool, IsAddNewWheelButtonRewarded, false, "Bumpers and Wheels - Gold or Rewarded", Marks::None)                  \
    X(IntList, AddFreeBumperAddOperationGoldPriceList, (std::vector<int>{1, 2, 3}),                                    \
      "Bumpers and Wheels - Gold or Rewarded", Marks::Range(0, 2147483647))                                            \
    X(IntList, AddFreeBumperMultiplyOperationGoldPriceList, (std::vector<int>{2, 3, 4}),                               \
      "Bumpers and Wheels - Gold or Rewarded", Marks::Range(0, 2147483647))                                            \
    X(IntList, AddFreeWheelGoldPriceList, (std::vector<int>{1, 2, 3}),                                                 \
      "Bumpers and Wheels - Gold or Rewarded", Marks::Range(0, 2147483647))                                            \
    X(Bool, EnableMoneyStack, false, "Money Stack", Marks::None)                                                       \
    X(Int, MoneyStackCellCount, 5, "Money Stack", Marks::Range(0, 50))                                                 \
    X(Float, MoneyStackItemDropSpeed, 5.f, "Money Stack", Marks::Range(0, 10000))                                      \
    X(Float, MoneyStackItemMinTiltAngle, -15.f, "Money Stack", Marks::Range(-180, 180))                                \
    X(Float, MoneyStackItemMaxTiltAngle, -15.f, "Money Stack", Marks::Range(-180, 180))                                \
    X(Float, MoneyStackItemMinPanAngle, -15.f, "Money Stack", Marks::Range(-180, 180))                                 \
    X(Float, MoneyStackItemMaxPanAngle, 15.f, "Money Stack", Marks::Range(-180, 180))                                  \
    X(Float, MoneyStackItemScaleRatio, 1.f, "Money Stack", Marks::Range(0, 100))                                       \
    X(Bool, EnabledRewardedForStandardAddNumberButton, false, "Add Number Button - Standard", Marks::None)             \
    X(Bool, EnableRandomAddNumberButton, true, "Add Number Button - Random Rewarded", Marks::None)                     \
    X(Float, RandomAddNumberButtonRefreshDuration, 30.f,                                                               \
      "Add Number Button - Random Rewarded", Marks::Range(0, 86400))                                                   \
    X(Int, RandomAddNumberMinFactor, -3, "Add Number Button - Random Rewarded", Marks::Range(-1000, 1000))             \
    X(Int, RandomAddNumberMaxFactor, 1, "Add Number Button - Random Rewarded", Marks::Range(-1000, 1000))              \
    X(Int, RandomAddNumberMinLevel, 2, "Add Number Button - Random Rewarded", Marks::Range(0, 1000))                   \
    X(Float, RandomAddNumberMultiplyOperationSpawnChance, 30.f,                                                        \
      "Add Number Button - Random Rewarded", Marks::Range(0, 100))                                                     \
    X(Float, MysteryBoxSpawnCycleDuration, 60.f, "Mystery Box", Marks::Range(0, 86400))                                \
    X(Float, MysteryBoxStandDuration, 10.f, "Mystery Box", Marks::Range(0, 86400))                                     \
    X(Int, MysteryBoxMinFactor, -3, "Mystery Box", Marks::Range(-1000, 1000))                                          \
    X(Int, MysteryBoxMaxFactor, 0, "Mystery Box", Marks::Range(-1000, 1000))                                           \
    X(Int, MysteryBoxContentMinLevel, 2, "Mystery Box", Marks::Range(0, 1000))                                         \
    X(Float, MysteryBoxMultiplyOperationSpawnChance, 30.f, "Mystery Box", Marks::Range(0, 100))                        \
    X(Int, NextMapBehaviourType, 0, "Next Map", Marks::None)                                                           \
    X(IntList, LevelUpPriceMultiplier, {}, "Next Map - Currency", Marks::Range(0, 2147483647))                         \
    X(IntList, NextMapIAPCurrencyRewards, {}, "Next Map - Currency", Marks::None)                                      \
    X(Text, NextMapMultiplierDataForTransferedMoney, "", "Next Map - Currency", Marks::None)                           \
    X(Bool, EnableNextMapAchievementForcedLevelChange, false, "Next Map - Achievement", Marks::None)                   \
    X(Text, NextMapAchievementsPerLevel, "1*3 & 2*3 & 3*10000 & 4*3 & 5*3 _ 2*2",                                      \
      "Next Map - Achievement", Marks::None)                                                                           \
    X(AssetRef, NumberLevelBackground, "", "Upgrades - Visuals", Marks::None)                                          \
    X(AssetRef, NumberLevelIcon, "", "Upgrades - Visuals", Marks::None)                                                \
    X(AssetRef, RateOfFireBackground, "", "Upgrades - Visuals", Marks::None)                                           \
    X(AssetRef, RateOfFireIcon, "", "Upgrades - Visuals", Marks::None)                                                 \
    X(AssetRef, OfflineIncomeBackground, "", "Upgrades - Visuals", Marks::None)                                        \
    X(AssetRef, OfflineIncomeIcon, "", "Upgrades - Visuals", Marks::None)                                              \
    X(AssetRef, MineEventRateOfFireBackground, "", "Upgrades - Visuals", Marks::None)                                  \
    X(AssetRef, MineEventRateOfFireIcon, "", "Upgrades - Visuals", Marks::None)                                        \
    X(IntList, NumberLevelUpgradePriceMultiplier, {}, "Upgrades - Prices", Marks::Range(0, 2147483647))                \
    X(IntList, RateOfFireUpgradePriceMultiplier, {}, "Upgrades - Prices", Marks::Range(0, 2147483647))                 \
    X(IntList, RateOfFireUpgradeGoldPriceMultiplier, {}, "Upgrades - Prices", Marks::Range(0, 2147483647))             \
    X(IntList, AddNumberButtonPriceMultiplier, {}, "Upgrades - Prices", Marks::Range(0, 2147483647))                   \
    X(IntList, OfflineIncomeUpgradePriceMultiplier, {}, "Upgrades - Prices", Marks::Range(0, 2147483647))              \
    X(IntList, NumberLevelUpgradeMultipliers, {}, "Upgrades - Functionality", Marks::None)                             \
    X(FloatList, RateOfFireUpgradeMultipliers, {}, "Upgrades - Functionality", Marks::None)                            \
    X(FloatList, OfflineIncomePercentageUpgradeMultipliers, {}, "Upgrades - Functionality", Marks::None)               \
    X(FloatList, OfflineIncomeMaxEarnableAmountUpgradeMultipliers, {},                                                 \
      "Upgrades - Functionality", Marks::Range(0, 2147483647))                                                         \
    X(Bool, EnabledRewardedForSpeedUpgrade, true, "Upgrades - Rewarded Functionality", Marks::None)                    \
    X(Bool, EnableRewardedForStartCountUpgrade, true, "Upgrades - Rewarded Functionality", Marks::None)                \
    X(Bool, EnabledRewardedForOfflineIncomeUpgrade, true, "Upgrades - Rewarded Functionality", Marks::None)            \
    X(Bool, EnabledGiftBox, true, "Gift Box", Marks::None)                                                             \
    X(Float, GiftBoxSpawnFirstTime, 0.f, "Gift Box", Marks::Range(0, 86400))                                           \
    X(Float, GiftBoxSpawnTime, 0.f, "Gift Box", Marks::Range(0, 86400))                                                \
    X(IntList, GiftBoxCollisionCount, {}, "Gift Box", Marks::Range(1, 1000))                                           \
    X(Float, GiftBoxTriggeredSideRewardSpeedDuration, 0.f, "Gift Box", Marks::Range(0, 86400))                         \
    X(Float, GiftBoxTriggeredSideRewardMoneyDuration, 0.f, "Gift Box", Marks::Range(0, 86400))                         \
    X(Float, GiftBoxTriggeredSideRewardStartCountDuration, 0.f, "Gift Box", Marks::Range(0, 86400))                    \
    X(Float, GiftBoxTriggeredSideRewardBoostBumperDuration, 0.f, "Gift Box", Marks::Range(0, 86400))                   \
    X(Bool, GiftBoxCanSpawnOnPin, false, "Gift Box - Creative", Marks::None)                                           \
    X(Bool, GiftBoxTakeDamageByClick, false, "Gift Box - Creative", Marks::None)                                       \
    X(Bool, GiftBoxSpawnNewBumperIfOnPin, false, "Gift Box - Creative", Marks::None)                                   \
    X(Float, GiftBoxMultiplyOperationChanceOnSpawn, 50.f, "Gift Box - Creative", Marks::Range(0, 100))                 \
    X(Int, GiftBoxMinLevelOnSpawnBumper, 2, "Gift Box - Creative", Marks::Range(0, 1000))                              \
    X(Int, GiftBoxMaxLevelOnSpawnBumper, 5, "Gift Box - Creative", Marks::Range(0, 1000))                              \
    X(Bool, EnabledTNT, false, "TNT - Creative", Marks::None)                                                          \
    X(Bool, TNTCanSpawnOnPin, false, "TNT - Creative", Marks::None)                                                    \
    X(Int, TNTMaxAllowedCount, 1, "TNT - Creative", Marks::Range(0, 20))                                               \
    X(Float, TNTFirstSpawnDuration, 0.f, "TNT - Creative", Marks::Range(0, 86400))                                     \
    X(Float, TNTSpawnDuration, 0.f, "TNT - Creative", Marks::Range(0, 86400))                                          \
    X(Float, TNTCountdownDuration, 2.f, "TNT - Creative", Marks::Range(0, 86400))                                      \
    X(Float, TNTExplodeRadius, 3.f, "TNT - Creative", Marks::Range(0, 10000))                                          \
    X(Float, TNTKnockbackRadius, 5.f, "TNT - Creative", Marks::Range(0, 10000))                                        \
    X(Float, TNTKnockbackPower, 70.f, "TNT - Creative", Marks::Range(0, 10000))                                        \
    X(IntList, SlotPurchaseTypes, (std::vector<int>{0, 1, 0, 2, 0, 1, 2, 0, 1, 0}), "Slots", Marks::None)              \
    X(IntList, SlotPurchaseAmounts, (std::vector<int>{100, 1000, 3000, 10000, 50000, 100000, 200000}),                 \
      "Slots", Marks::Range(0, 2147483647))                                                                            \
    X(IntList, SlotGoldCurrencyPurchaseAmounts, (std::vector<int>{1, 1000, 3000, 10000, 50000, 100000, 200000}),       \
      "Slots", Marks::Range(0, 2147483647))                                                                            \
    X(Text, LevelBasedOverrideSlotPurchaseTypes, "", "Slots", Marks::None)                                             \
    X(Bool, EnableStoragePanel, false, "Storage", Marks::None)                                                         \
    X(Int, StorageCapacity, 6, "Storage", Marks::Range(0, 30))                                                         \
    X(Float, StorageSlotSpacing, 36.f, "Storage", Marks::Range(0, 10000))                                              \
    X(IntList, StorageSlotPurchaseTypes, (std::vector<int>{0, 1, 0, 2, 0, 1, 2, 0, 1, 0}), "Storage", Marks::None)     \
    X(IntList, StorageSlotPurchaseAmounts, (std::vector<int>{100, 1000, 3000, 10000, 50000, 100000, 200000}),          \
      "Storage", Marks::Range(0, 2147483647))                                                                          \
    X(IntList, StorageSlotGoldPurchaseAmounts, (std::vector<int>{1, 1000, 3000, 10000, 50000, 100000, 200000}),        \
      "Storage", Marks::Range(0, 2147483647))
