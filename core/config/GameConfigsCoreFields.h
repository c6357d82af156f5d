#pragma once
// The first part of the GameConfigs field list, in declaration order: debug console, map orders,
// economy, physics, balls, progress transfer, gold ore, spouts, grinder, bumpers, money stack,
// add-number buttons, mystery box, next map, upgrades, gift box, TNT, sockets and storage.
// Each entry is X(Kind, Name, Default, Group, Marks) as FieldTable.h describes; the name is
// also the field's JSON key and remote key, so it must never change.

#include "core/config/BumperForms.h"
#include "core/config/MoneyType.h"

#include <string>
#include <vector>

#define GAME_CONFIGS_CORE_FIELDS(X)                                                                                    \
    X(Bool, AutoRemoteConfig, true, "CONFIG", Marks::Discard)                                                          \
    X(Int, SaveDataVersion, 110, "VERSION", Marks::Discard)                                                            \
    X(Bool, EnableDebugConsole, false, "Debug console", Marks::None)                                                   \
    X(Int, LevelSkipCountAtRepeat, 0, "Level", Marks::None)                                                            \
    X(IntList, LevelOrder, (std::vector<int>{1, 2, 3}), "Level", Marks::None)                                          \
    X(Int, BonusLevelStartAfterIndex, -1, "Level", Marks::None)                                                        \
    X(IntList, BonusLevelOrder, (std::vector<int>{1001, 1002, 1003, 1004}), "Level", Marks::None)                      \
    X(Int, StartingMoney, 0, "Economy - General", Marks::None)                                                         \
    X(Int, StartingIAPMoney, 0, "Economy - General", Marks::None)                                                      \
    X(Bool, MergeLockSafetyCheck, true, "Economy - General", Marks::None)                                              \
    X(FloatList, SoftCurrencyPriceMultiplierPerLevel, (std::vector<float>{1.f, 1.1f, 1.2f, 1.3f}),                     \
      "Economy - General", Marks::None)                                                                                \
    X(FloatList, GoldCurrencyPriceMultiplierPerLevel, (std::vector<float>{1.f, 1.1f, 1.2f, 1.3f}),                     \
      "Economy - General", Marks::None)                                                                                \
    X(Float, physicsGravity, 9.8f, "Physics", Marks::None)                                                             \
    X(Float, NumboSpawnTime, 1.f, "Numbo", Marks::None)                                                                \
    X(Float, StartNumboSpeed, 10.f, "Numbo", Marks::None)                                                              \
    X(Float, NumboCollisionBumperForceSpeed, 10.f, "Numbo", Marks::None)                                               \
    X(Float, NumboCollisionBumperForceForSideFaucet, 1.5f, "Numbo", Marks::None)                                       \
    X(Float, NumboStartScale, 1.5f, "Numbo", Marks::None)                                                              \
    X(Float, NumboMinScale, 0.75f, "Numbo", Marks::None)                                                               \
    X(Float, NumboMaxScale, 3.f, "Numbo", Marks::None)                                                                 \
    X(Float, NumboScaleExtraction, 0.05f, "Numbo", Marks::None)                                                        \
    X(Float, NumboInitializedDefaultSpeed, 1.f, "Numbo", Marks::None)                                                  \
    X(Float, NumboInitializedBoostedSpeed, 40.f, "Numbo", Marks::None)                                                 \
    X(Float, NumboInitialStartMinSpeed, 1.f, "Numbo", Marks::None)                                                     \
    X(Float, NumboInitialStartMaxSpeed, 50.f, "Numbo", Marks::None)                                                    \
    X(Int, NumboVisualFormIndex, 0, "Numbo - Visual Form", Marks::None)                                                \
    X(Float, DelayDuplicationFunction, 0.2f, "Numbo - Duplicate", Marks::None)                                         \
    X(Bool, CanNumboDuplicateOnBumperCollision, false, "Numbo - Duplicate", Marks::None)                               \
    X(Int, NumboDuplicateCount, 1, "Numbo - Duplicate", Marks::None)                                                   \
    X(Bool, NumboDestroyBumperOnCollision, false, "Numbo - Duplicate", Marks::None)                                    \
    X(Float, NumboDuplicatedRandomAngle, 30.f, "Numbo - Duplicate", Marks::None)                                       \
    X(Bool, EnableExtremeScale, false, "Numbo - Extreme Scale", Marks::None)                                           \
    X(Int, NumboMaxExtremeValue, 0, "Numbo - Extreme Scale", Marks::None)                                              \
    X(Float, NumboMinExtremeScale, 0.f, "Numbo - Extreme Scale", Marks::None)                                          \
    X(Float, NumboMaxExtremeScale, 0.f, "Numbo - Extreme Scale", Marks::None)                                          \
    X(Bool, EnableMoneyTransferBetweenLevels, true, "Progress Transfer", Marks::None)                                  \
    X(Bool, EnableSpeedProgressTransferBetweenLevels, false, "Progress Transfer", Marks::None)                         \
    X(Bool, EnableStartCountProgressTransferBetweenLevels, false, "Progress Transfer", Marks::None)                    \
    X(Bool, EnableOfflineIncomeUpgradeProgressTransferBetweenLevels, false, "Progress Transfer", Marks::None)          \
    X(Bool, EnablePopupOfferPermanentStartCountTransferBetweenLevels, false, "Progress Transfer", Marks::None)         \
    X(Bool, EnableStorageSlotAcquirementTransferBetweenLevels, true, "Progress Transfer", Marks::None)                 \
    X(Bool, EnableWheelSystemTransferBetweenLevels, true, "Progress Transfer", Marks::None)                            \
    X(Bool, WheelSystemTransferResetOnlyToNewUsers, true, "Progress Transfer", Marks::None)                            \
    X(Bool, EnableMoneySymbolIncreaseAtLevels, true, "Numbo - Extended", Marks::None)                                  \
    X(Int, NumboLimitForLevel, 1000000, "Numbo - Extended", Marks::None)                                               \
    X(Float, PreviousLevelEarningsTimeInterval, 5.f, "Numbo - Extended", Marks::None)                                  \
    X(Int, PreviousLevelEarningsAmount, 10, "Numbo - Extended", Marks::None)                                           \
    X(Float, FaucetProbabilityOfGoldOreDrop, 20.f, "Gold Ore", Marks::None)                                            \
    X(Int, GoldOreMinValue, 2, "Gold Ore", Marks::None)                                                                \
    X(Int, GoldOreMaxValue, 4, "Gold Ore", Marks::None)                                                                \
    X(Bool, EnableDragDropSwap, false, "Drag Drop", Marks::None)                                                       \
    X(Bool, FaucetHasSpawnCondition, true, "Faucet", Marks::None)                                                      \
    X(Int, FaucetMaxAcceptableNumboInRadius, 2, "Faucet", Marks::None)                                                 \
    X(Float, FaucetNumboMinVelocityCheck, 2.f, "Faucet", Marks::None)                                                  \
    X(Float, FaucetSpawnConditionHeightOffset, -1.f, "Faucet", Marks::None)                                            \
    X(Float, FaucetSpawnConditionRadius, 2.f, "Faucet", Marks::None)                                                   \
    X(Float, FaucetMaxAnimatorSpeed, 3.f, "Faucet", Marks::None)                                                       \
    X(Float, FauceAnimatorSpeedLimit, 0.66f, "Faucet", Marks::None)                                                    \
    X(Float, FaucetMovementSpeed, 10.f, "Faucet", Marks::None)                                                         \
    X(Bool, IsGrinderVisible, true, "Grinder", Marks::None)                                                            \
    X(Bool, IsGrinderAtVeryBottom, false, "Grinder", Marks::None)                                                      \
    X(Float, MultiplyOperationSpawnChance, 30.f, "Bumpers - General", Marks::None)                                     \
    X(Float, MultiplyOperationStartBaseValue, 1.f, "Bumpers - General", Marks::None)                                   \
    X(Float, MultiplyOperationIncrement, 0.1f, "Bumpers - General", Marks::None)                                       \
    X(Float, AddOperationIncrementBase, 2.f, "Bumpers - General", Marks::None)                                         \
    X(FloatList, AddOperationNumbersList, {}, "Bumpers - General", Marks::None)                                        \
    X(FloatList, MultiplyOperationNumbersList, {}, "Bumpers - General", Marks::None)                                   \
    X(Float, BumperScale, 1.f, "Bumpers - General", Marks::None)                                                       \
    X(Bool, ShowMultiplyOperationWithPercent, true, "Bumpers - General", Marks::None)                                  \
    X(TextList, bumperMaterials, {}, "Bumpers - General", Marks::Discard)                                              \
    X(Bool, IsAddNewBumperButtonRewarded, false, "Bumpers and Wheels - Gold or Rewarded", Marks::None)                 \
    X(Bool, IsAddNewWheelButtonRewarded, false, "Bumpers and Wheels - Gold or Rewarded", Marks::None)                  \
    X(IntList, AddFreeBumperAddOperationGoldPriceList, (std::vector<int>{1, 2, 3}),                                    \
      "Bumpers and Wheels - Gold or Rewarded", Marks::None)                                                            \
    X(IntList, AddFreeBumperMultiplyOperationGoldPriceList, (std::vector<int>{2, 3, 4}),                               \
      "Bumpers and Wheels - Gold or Rewarded", Marks::None)                                                            \
    X(IntList, AddFreeWheelGoldPriceList, (std::vector<int>{1, 2, 3}),                                                 \
      "Bumpers and Wheels - Gold or Rewarded", Marks::None)                                                            \
    X(Bool, EnableMoneyStack, false, "Money Stack", Marks::None)                                                       \
    X(Int, MoneyStackCellCount, 5, "Money Stack", Marks::None)                                                         \
    X(Float, MoneyStackItemDropSpeed, 5.f, "Money Stack", Marks::None)                                                 \
    X(Float, MoneyStackItemMinTiltAngle, -15.f, "Money Stack", Marks::None)                                            \
    X(Float, MoneyStackItemMaxTiltAngle, -15.f, "Money Stack", Marks::None)                                            \
    X(Float, MoneyStackItemMinPanAngle, -15.f, "Money Stack", Marks::None)                                             \
    X(Float, MoneyStackItemMaxPanAngle, 15.f, "Money Stack", Marks::None)                                              \
    X(Float, MoneyStackItemScaleRatio, 1.f, "Money Stack", Marks::None)                                                \
    X(Bool, EnabledRewardedForStandardAddNumberButton, false, "Add Number Button - Standard", Marks::None)             \
    X(Bool, EnableRandomAddNumberButton, true, "Add Number Button - Random Rewarded", Marks::None)                     \
    X(Float, RandomAddNumberButtonRefreshDuration, 30.f, "Add Number Button - Random Rewarded", Marks::None)           \
    X(Int, RandomAddNumberMinFactor, -3, "Add Number Button - Random Rewarded", Marks::None)                           \
    X(Int, RandomAddNumberMaxFactor, 1, "Add Number Button - Random Rewarded", Marks::None)                            \
    X(Int, RandomAddNumberMinLevel, 2, "Add Number Button - Random Rewarded", Marks::None)                             \
    X(Float, RandomAddNumberMultiplyOperationSpawnChance, 30.f, "Add Number Button - Random Rewarded", Marks::None)    \
    X(Float, MysteryBoxSpawnCycleDuration, 60.f, "Mystery Box", Marks::None)                                           \
    X(Float, MysteryBoxStandDuration, 10.f, "Mystery Box", Marks::None)                                                \
    X(Int, MysteryBoxMinFactor, -3, "Mystery Box", Marks::None)                                                        \
    X(Int, MysteryBoxMaxFactor, 0, "Mystery Box", Marks::None)                                                         \
    X(Int, MysteryBoxContentMinLevel, 2, "Mystery Box", Marks::None)                                                   \
    X(Float, MysteryBoxMultiplyOperationSpawnChance, 30.f, "Mystery Box", Marks::None)                                 \
    X(Int, NextMapBehaviourType, 0, "Next Map", Marks::None)                                                           \
    X(IntList, LevelUpPriceMultiplier, {}, "Next Map - Currency", Marks::None)                                         \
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
    X(IntList, NumberLevelUpgradePriceMultiplier, {}, "Upgrades - Prices", Marks::None)                                \
    X(IntList, RateOfFireUpgradePriceMultiplier, {}, "Upgrades - Prices", Marks::None)                                 \
    X(IntList, RateOfFireUpgradeGoldPriceMultiplier, {}, "Upgrades - Prices", Marks::None)                             \
    X(IntList, AddNumberButtonPriceMultiplier, {}, "Upgrades - Prices", Marks::None)                                   \
    X(IntList, OfflineIncomeUpgradePriceMultiplier, {}, "Upgrades - Prices", Marks::None)                              \
    X(IntList, NumberLevelUpgradeMultipliers, {}, "Upgrades - Functionality", Marks::None)                             \
    X(FloatList, RateOfFireUpgradeMultipliers, {}, "Upgrades - Functionality", Marks::None)                            \
    X(FloatList, OfflineIncomePercentageUpgradeMultipliers, {}, "Upgrades - Functionality", Marks::None)               \
    X(FloatList, OfflineIncomeMaxEarnableAmountUpgradeMultipliers, {}, "Upgrades - Functionality", Marks::None)        \
    X(Bool, EnabledRewardedForSpeedUpgrade, true, "Upgrades - Rewarded Functionality", Marks::None)                    \
    X(Bool, EnableRewardedForStartCountUpgrade, true, "Upgrades - Rewarded Functionality", Marks::None)                \
    X(Bool, EnabledRewardedForOfflineIncomeUpgrade, true, "Upgrades - Rewarded Functionality", Marks::None)            \
    X(Bool, EnabledGiftBox, true, "Gift Box", Marks::None)                                                             \
    X(Float, GiftBoxSpawnFirstTime, 0.f, "Gift Box", Marks::None)                                                      \
    X(Float, GiftBoxSpawnTime, 0.f, "Gift Box", Marks::None)                                                           \
    X(IntList, GiftBoxCollisionCount, {}, "Gift Box", Marks::None)                                                     \
    X(Float, GiftBoxTriggeredSideRewardSpeedDuration, 0.f, "Gift Box", Marks::None)                                    \
    X(Float, GiftBoxTriggeredSideRewardMoneyDuration, 0.f, "Gift Box", Marks::None)                                    \
    X(Float, GiftBoxTriggeredSideRewardStartCountDuration, 0.f, "Gift Box", Marks::None)                               \
    X(Float, GiftBoxTriggeredSideRewardBoostBumperDuration, 0.f, "Gift Box", Marks::None)                              \
    X(Bool, GiftBoxCanSpawnOnPin, false, "Gift Box - Creative", Marks::None)                                           \
    X(Bool, GiftBoxTakeDamageByClick, false, "Gift Box - Creative", Marks::None)                                       \
    X(Bool, GiftBoxSpawnNewBumperIfOnPin, false, "Gift Box - Creative", Marks::None)                                   \
    X(Float, GiftBoxMultiplyOperationChanceOnSpawn, 50.f, "Gift Box - Creative", Marks::None)                          \
    X(Int, GiftBoxMinLevelOnSpawnBumper, 2, "Gift Box - Creative", Marks::None)                                        \
    X(Int, GiftBoxMaxLevelOnSpawnBumper, 5, "Gift Box - Creative", Marks::None)                                        \
    X(Bool, EnabledTNT, false, "TNT - Creative", Marks::None)                                                          \
    X(Bool, TNTCanSpawnOnPin, false, "TNT - Creative", Marks::None)                                                    \
    X(Int, TNTMaxAllowedCount, 1, "TNT - Creative", Marks::None)                                                       \
    X(Float, TNTFirstSpawnDuration, 0.f, "TNT - Creative", Marks::None)                                                \
    X(Float, TNTSpawnDuration, 0.f, "TNT - Creative", Marks::None)                                                     \
    X(Float, TNTCountdownDuration, 2.f, "TNT - Creative", Marks::None)                                                 \
    X(Float, TNTExplodeRadius, 3.f, "TNT - Creative", Marks::None)                                                     \
    X(Float, TNTKnockbackRadius, 5.f, "TNT - Creative", Marks::None)                                                   \
    X(Float, TNTKnockbackPower, 70.f, "TNT - Creative", Marks::None)                                                   \
    X(IntList, SlotPurchaseTypes, (std::vector<int>{0, 1, 0, 2, 0, 1, 2, 0, 1, 0}), "Slots", Marks::None)              \
    X(IntList, SlotPurchaseAmounts, (std::vector<int>{100, 1000, 3000, 10000, 50000, 100000, 200000}),                 \
      "Slots", Marks::None)                                                                                            \
    X(IntList, SlotGoldCurrencyPurchaseAmounts, (std::vector<int>{1, 1000, 3000, 10000, 50000, 100000, 200000}),       \
      "Slots", Marks::None)                                                                                            \
    X(Text, LevelBasedOverrideSlotPurchaseTypes, "", "Slots", Marks::None)                                             \
    X(Bool, EnableStoragePanel, false, "Storage", Marks::None)                                                         \
    X(Int, StorageCapacity, 6, "Storage", Marks::None)                                                                 \
    X(Float, StorageSlotSpacing, 36.f, "Storage", Marks::None)                                                         \
    X(IntList, StorageSlotPurchaseTypes, (std::vector<int>{0, 1, 0, 2, 0, 1, 2, 0, 1, 0}), "Storage", Marks::None)     \
    X(IntList, StorageSlotPurchaseAmounts, (std::vector<int>{100, 1000, 3000, 10000, 50000, 100000, 200000}),          \
      "Storage", Marks::None)                                                                                          \
    X(IntList, StorageSlotGoldPurchaseAmounts, (std::vector<int>{1, 1000, 3000, 10000, 50000, 100000, 200000}),        \
      "Storage", Marks::None)
