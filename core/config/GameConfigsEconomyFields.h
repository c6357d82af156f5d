/*
 * Supplies the middle run of the joined list: GameConfigs.h expands it after the core entries and
 * before the side-stage ones, so its members lie between theirs in the record. GameConfigs.cpp
 * names none of these fields itself; it handles them through the field table, when the JSON is
 * loaded and when remote values are applied. The includes serve the defaults written in the
 * entries: BumperForms.h for the one Enum entry, and the standard headers for the list and text
 * values. They must stay visible wherever the macro is expanded, because the names are looked up
 * there.
 */
#pragma once
// The second part of the GameConfigs field list, in declaration order: vault perks, popup offers,
// offline income, timed boosts, trash can, obstacles, interstitial break, purchases and shop,
// sounds and the bonus level. Entries as in GameConfigsCoreFields.h.

#include "core/config/BumperForms.h"
#include "core/config/MoneyType.h"

#include <string>
#include <vector>

// The defaults from ShopBundleGoldItemAmounts to ShopBundleWheelExtraLevels hold six values each
// and match by position: the third has bumper levels 4 and 2 with type "+", and wheel levels 0 and
// 0, while the fifth has type "O" with bumper levels 0 and wheel levels 4 and 2. Change the length
// or order of one and the others need the same change. The offer level intervals,
// OfflineIncomeSecondsIntervalToRecalculate and the whole-number reward multipliers have ranges
// starting at 1, which excludes zero; the Float multipliers allow it. SoundVolume is a fraction
// from 0 to 1, whereas chances and percentages run from 0 to 100.
#define GAME_CONFIGS_ECONOMY_FIELDS(X)                                                                                 \
    X(Bool, EnableVaultPanel, false, "Vault", Marks::None)                                                             \
    X(IntList, VaultNewUnlockPriceList, {}, "Vault", Marks::Range(0, 2147483647))                                      \
    X(AssetRef, MultiplyChanceVaultItemIcon, "", "Vault - Multiply Chance", Marks::None)                               \
    X(Int, MultiplyChanceVaultItemMaxLevel, 10, "Vault - Multiply Chance", Marks::Range(0, 1000))                      \
    X(IntList, MultiplyChanceVaultItemPriceList, {}, "Vault - Multiply Chance", Marks::Range(0, 2147483647))           \
    X(IntList, MultiplyChanceVaultItemExtraChance, {}, "Vault - Multiply Chance", Marks::Range(0, 100))                \
    X(AssetRef, OfflineEarningHourVaultItemIcon, "", "Vault - Offline Earning Hour", Marks::None)                      \
    X(Int, OfflineEarningHourVaultItemMaxLevel, 10, "Vault - Offline Earning Hour", Marks::Range(0, 1000))             \
    X(IntList, OfflineEarningHourVaultItemPriceList, {}, "Vault - Offline Earning Hour", Marks::Range(0, 2147483647))  \
    X(IntList, OfflineEarningHourVaultItemExtraMinutes, {}, "Vault - Offline Earning Hour", Marks::None)               \
    X(AssetRef, OfflineEarningAmountVaultItemIcon, "", "Vault - Offline Earning Amount", Marks::None)                  \
    X(Int, OfflineEarningAmountVaultItemMaxLevel, 10, "Vault - Offline Earning Amount", Marks::Range(0, 1000))         \
    X(IntList, OfflineEarningAmountVaultItemPriceList, {},                                                             \
      "Vault - Offline Earning Amount", Marks::Range(0, 2147483647))                                                   \
    X(IntList, OfflineEarningAmountVaultItemExtraEarnableAmounts, {},                                                  \
      "Vault - Offline Earning Amount", Marks::Range(0, 2147483647))                                                   \
    X(AssetRef, GoldOreChanceVaultItemIcon, "", "Vault - Gold Ore Chance", Marks::None)                                \
    X(Int, GoldOreChanceVaultItemMaxLevel, 10, "Vault - Gold Ore Chance", Marks::Range(0, 1000))                       \
    X(IntList, GoldOreChanceVaultItemPriceList, {}, "Vault - Gold Ore Chance", Marks::Range(0, 2147483647))            \
    X(IntList, GoldOreChanceVaultItemExtraChance, {}, "Vault - Gold Ore Chance", Marks::Range(0, 100))                 \
    X(AssetRef, SideRewardedStartCountVaultItemIcon, "", "Vault - Side Rewarded - StartCount", Marks::None)            \
    X(Int, SideRewardedStartCountVaultItemMaxLevel, 10, "Vault - Side Rewarded - StartCount", Marks::Range(0, 1000))   \
    X(IntList, SideRewardedStartCountVaultItemPriceList, {},                                                           \
      "Vault - Side Rewarded - StartCount", Marks::Range(0, 2147483647))                                               \
    X(IntList, SideRewardedStartCountVaultItemExtraSeconds, {},                                                        \
      "Vault - Side Rewarded - StartCount", Marks::Range(0, 86400))                                                    \
    X(AssetRef, SideRewardedSpeedVaultItemIcon, "", "Vault - Side Rewarded - Speed", Marks::None)                      \
    X(Int, SideRewardedSpeedVaultItemMaxLevel, 10, "Vault - Side Rewarded - Speed", Marks::Range(0, 1000))             \
    X(IntList, SideRewardedSpeedVaultItemPriceList, {}, "Vault - Side Rewarded - Speed", Marks::Range(0, 2147483647))  \
    X(IntList, SideRewardedSpeedVaultItemExtraSeconds, {}, "Vault - Side Rewarded - Speed", Marks::Range(0, 86400))    \
    X(AssetRef, SideRewardedAutoTapVaultItemIcon, "", "Vault - Side Rewarded - Auto-tap", Marks::None)                 \
    X(Int, SideRewardedAutoTapVaultItemMaxLevel, 10, "Vault - Side Rewarded - Auto-tap", Marks::Range(0, 1000))        \
    X(IntList, SideRewardedAutoTapVaultItemPriceList, {},                                                              \
      "Vault - Side Rewarded - Auto-tap", Marks::Range(0, 2147483647))                                                 \
    X(IntList, SideRewardedAutoTapVaultItemExtraSeconds, {},                                                           \
      "Vault - Side Rewarded - Auto-tap", Marks::Range(0, 86400))                                                      \
    X(AssetRef, SideRewardedMoneyVaultItemIcon, "", "Vault - Side Rewarded - Money", Marks::None)                      \
    X(Int, SideRewardedMoneyVaultItemMaxLevel, 10, "Vault - Side Rewarded - Money", Marks::Range(0, 1000))             \
    X(IntList, SideRewardedMoneyVaultItemPriceList, {}, "Vault - Side Rewarded - Money", Marks::Range(0, 2147483647))  \
    X(IntList, SideRewardedMoneyVaultItemExtraSeconds, {}, "Vault - Side Rewarded - Money", Marks::Range(0, 86400))    \
    X(AssetRef, AddNumberValueVaultItemIcon, "", "Vault - Add Number Value", Marks::None)                              \
    X(Int, AddNumberValueVaultItemMaxLevel, 10, "Vault - Add Number Value", Marks::Range(0, 1000))                     \
    X(IntList, AddNumberValueVaultItemPriceList, {}, "Vault - Add Number Value", Marks::Range(0, 2147483647))          \
    X(IntList, AddNumberValueVaultItemChances, {}, "Vault - Add Number Value", Marks::Range(0, 1000))                   \
    X(AssetRef, AddWheelValueVaultItemIcon, "", "Vault - Add Wheel Value", Marks::None)                                \
    X(Int, AddWheelValueVaultItemMaxLevel, 10, "Vault - Add Wheel Value", Marks::Range(0, 1000))                       \
    X(IntList, AddWheelValueVaultItemPriceList, {}, "Vault - Add Wheel Value", Marks::Range(0, 2147483647))            \
    X(IntList, AddWheelValueVaultItemChances, {}, "Vault - Add Wheel Value", Marks::Range(0, 1000))                     \
    X(Int, PreferredPopupDisplayStyle, 1, "Popup - General", Marks::None)                                              \
    X(Bool, IsTimeBasedPopupsPausesGlobalTimer, false, "Popup - General", Marks::None)                                 \
    X(Float, TimeBasedPopupSessionSafeDuration, 60.f, "Popup - General", Marks::Range(0, 86400))                       \
    X(Float, TimeBasedPopupCooldown, 30.f, "Popup - General", Marks::Range(0, 86400))                                  \
    X(Float, PassTimeStampSafetyInterval, 5.f, "Popup - General", Marks::Range(0, 86400))                              \
    X(Float, PopupInterstitialSafeDuration, 10.f, "Popup - General", Marks::Range(0, 86400))                           \
    X(Bool, EnablePermanentStartCountPopup, true, "Popup - Permanent Start Count", Marks::None)                        \
    X(Bool, PermanenStartCountPopupOfferCanBeMissed, true, "Popup - Permanent Start Count", Marks::None)               \
    X(Float, PermanentStartCountPopupLifetimeSafeDuration, 120.f,                                                      \
      "Popup - Permanent Start Count", Marks::Range(0, 86400))                                                         \
    X(Float, PermanentStartCountPopupPopInterval, 60.f, "Popup - Permanent Start Count", Marks::Range(0, 86400))       \
    X(Int, PermanentStartCountPopupMinValue, 2, "Popup - Permanent Start Count", Marks::None)                          \
    X(Int, PermanentStartCountPopupMaxValue, 5, "Popup - Permanent Start Count", Marks::None)                          \
    X(FloatList, PermanentStartCountPopupPercentages, (std::vector<float>{20.f, 10.f, 5.f}),                           \
      "Popup - Permanent Start Count", Marks::Range(0, 100))                                                           \
    X(Int, PermanentStartCountPopupOfferMinValue, 1, "Popup - Permanent Start Count", Marks::None)                     \
    X(IntList, PermanentStartCountPopupTimeStamps, (std::vector<int>{10, 20, 30}),                                     \
      "Popup - Permanent Start Count", Marks::Range(0, 31536000))                                                      \
    X(IntList, PermanentStartCountPopupGoldPriceList, (std::vector<int>{10, 20, 30}),                                  \
      "Popup - Permanent Start Count", Marks::Range(0, 2147483647))                                                    \
    X(Bool, EnableNewNumberPopup, true, "Popup - New Number", Marks::None)                                             \
    X(Int, NewNumberPopupMinLevelForMultiplyRequired, 4, "Popup - New Number", Marks::Range(0, 1000))                  \
    X(Int, NewNumberPopupMinLevelRequired, 4, "Popup - New Number", Marks::Range(0, 1000))                             \
    X(Int, NewNumberPopupOfferLevelInterval, 2, "Popup - New Number", Marks::Range(1, 1000))                           \
    X(Int, NewNumberPopupOfferForMultiplyLevelInterval, 2, "Popup - New Number", Marks::Range(1, 1000))                \
    X(IntList, NewNumberPopupOfferAddOperationGoldPriceList, (std::vector<int>{10, 20, 30}),                           \
      "Popup - New Number", Marks::Range(0, 2147483647))                                                               \
    X(IntList, NewNumberPopupOfferMultiplyOperationGoldPriceList, (std::vector<int>{10, 20, 30}),                      \
      "Popup - New Number", Marks::Range(0, 2147483647))                                                               \
    X(Bool, EnableNewWheelPopup, true, "Popup - New Wheel", Marks::None)                                               \
    X(Int, NewWheelPopupMinLevelRequired, 4, "Popup - New Wheel", Marks::Range(0, 1000))                               \
    X(Int, NewWheelPopupOfferLevelInterval, 2, "Popup - New Wheel", Marks::Range(1, 1000))                             \
    X(IntList, NewWheelPopupOfferGoldPriceList, (std::vector<int>{10, 20, 30}),                                        \
      "Popup - New Wheel", Marks::Range(0, 2147483647))                                                                \
    X(Bool, EnableOfflineIncome, true, "Popup - Offline Income", Marks::None)                                          \
    X(Int, OfflineIncomeSecondsIntervalToRecalculate, 5, "Popup - Offline Income", Marks::Range(1, 86400))             \
    X(Float, OfflineIncomePercentageOfReward, 0.f, "Popup - Offline Income", Marks::Range(0, 100))                     \
    X(Int, OfflineIncomeEarnRewardedMultiplier, 2, "Popup - Offline Income", Marks::Range(1, 1000))                    \
    X(Int, OfflineIncomeMaxEarnableAmount, 0, "Popup - Offline Income", Marks::Range(0, 2147483647))                   \
    X(Int, OfflineIncomeMaxAcceptableOfflineMinutes, 43200, "Popup - Offline Income", Marks::Range(0, 527040))         \
    X(Int, OfflineIncomeMinAcceptableOfflineMinutes, 10, "Popup - Offline Income", Marks::Range(0, 527040))            \
    X(Bool, OfflineIncomeMaxEarnableHoursCapEnabled, false, "Popup - Offline Income", Marks::None)                     \
    X(Bool, EnableOfflineIncomeUpgrade, false, "Popup - Offline Income", Marks::None)                                  \
    X(IntList, OfflineIncomeGoldPriceList, (std::vector<int>{10, 20, 30}),                                             \
      "Popup - Offline Income", Marks::Range(0, 2147483647))                                                           \
    X(Bool, EnableNoAdsPopup, true, "Popup - No Ads", Marks::None)                                                     \
    X(Float, NoAdsPopupDisplayDelay, 5.f, "Popup - No Ads", Marks::Range(0, 86400))                                    \
    X(Bool, MineEnableNewNumberPopup, true, "Popup - Mine New Number", Marks::None)                                    \
    X(Int, MineNewNumberPopupMinLevelRequired, 4, "Popup - Mine New Number", Marks::Range(0, 1000))                    \
    X(Int, MineNewNumberPopupOfferLevelInterval, 2, "Popup - Mine New Number", Marks::Range(1, 1000))                  \
    X(Bool, SpeedBoosterPopupOfferCanBeMissed, true, "Popup - Speed Popup", Marks::None)                               \
    X(IntList, SpeedBoosterPopupTimeStamps, (std::vector<int>{10, 20, 30}),                                            \
      "Popup - Speed Popup", Marks::Range(0, 31536000))                                                                \
    X(IntList, SpeedBoosterPopupGoldPriceList, (std::vector<int>{10, 20, 30}),                                         \
      "Popup - Speed Popup", Marks::Range(0, 2147483647))                                                              \
    X(Bool, MoneyBoosterPopupOfferCanBeMissed, true, "Popup - Money Popup", Marks::None)                               \
    X(IntList, MoneyBoosterPopupTimeStamps, (std::vector<int>{10, 20, 30}),                                            \
      "Popup - Money Popup", Marks::Range(0, 31536000))                                                                \
    X(IntList, MoneyBoosterPopupGoldPriceList, (std::vector<int>{10, 20, 30}),                                         \
      "Popup - Money Popup", Marks::Range(0, 2147483647))                                                              \
    X(Bool, SpecialBumperPopupOfferCanBeMissed, true, "Popup - Boost Bumper Popup", Marks::None)                       \
    X(IntList, SpecialBumperPopupTimeStamps, (std::vector<int>{10, 20, 30}),                                           \
      "Popup - Boost Bumper Popup", Marks::Range(0, 31536000))                                                         \
    X(IntList, SpecialBumperPopupGoldPriceList, (std::vector<int>{10, 20, 30}),                                        \
      "Popup - Boost Bumper Popup", Marks::Range(0, 2147483647))                                                       \
    X(Bool, AutoTapPopupOfferCanBeMissed, true, "Popup - Auto-Tap Popup", Marks::None)                                 \
    X(IntList, AutoTapPopupTimeStamps, (std::vector<int>{10, 20, 30}),                                                 \
      "Popup - Auto-Tap Popup", Marks::Range(0, 31536000))                                                             \
    X(IntList, AutoTapPopupGoldPriceList, (std::vector<int>{10, 20, 30}),                                              \
      "Popup - Auto-Tap Popup", Marks::Range(0, 2147483647))                                                           \
    X(Bool, EnableOfflineIncomePanelDisplayHoursAwaySlider, true, "Offline Income Panel - Display", Marks::None)       \
    X(IntList, ShopBundle1PopupTimeStamps, (std::vector<int>{10, 20, 30}),                                             \
      "Popup - IAP Bundle", Marks::Range(0, 31536000))                                                                 \
    X(IntList, ShopBundle2PopupTimeStamps, (std::vector<int>{10, 20, 30}),                                             \
      "Popup - IAP Bundle", Marks::Range(0, 31536000))                                                                 \
    X(IntList, ShopBundle3PopupTimeStamps, (std::vector<int>{10, 20, 30}),                                             \
      "Popup - IAP Bundle", Marks::Range(0, 31536000))                                                                 \
    X(IntList, ShopBundle4PopupTimeStamps, (std::vector<int>{10, 20, 30}),                                             \
      "Popup - IAP Bundle", Marks::Range(0, 31536000))                                                                 \
    X(IntList, ShopBundle5PopupTimeStamps, (std::vector<int>{10, 20, 30}),                                             \
      "Popup - IAP Bundle", Marks::Range(0, 31536000))                                                                 \
    X(IntList, ShopBundle6PopupTimeStamps, (std::vector<int>{10, 20, 30}),                                             \
      "Popup - IAP Bundle", Marks::Range(0, 31536000))                                                                 \
    X(Bool, SideRewardSpeedActive, true, "Side Reward - Speed", Marks::None)                                           \
    X(Float, SideRewardSpeedDuration, 10.f, "Side Reward - Speed", Marks::Range(0, 86400))                             \
    X(Float, SideRewardSpeedCooldownDuration, 30.f, "Side Reward - Speed", Marks::Range(0, 86400))                     \
    X(Float, SideRewardSpeedMultiplier, 2.f, "Side Reward - Speed", Marks::Range(0, 1000))                             \
    X(IntList, SideRewardSpeedGoldPriceList, (std::vector<int>{10, 20, 30}),                                           \
      "Side Reward - Speed", Marks::Range(0, 2147483647))                                                              \
    X(Bool, SideRewardMoneyActive, true, "Side Reward - Money", Marks::None)                                           \
    X(Int, SideRewardMoneyMultiplier, 2, "Side Reward - Money", Marks::Range(1, 1000))                                 \
    X(Float, SideRewardMoneyDuration, 10.f, "Side Reward - Money", Marks::Range(0, 86400))                             \
    X(Float, SideRewardMoneyCooldownDuration, 30.f, "Side Reward - Money", Marks::Range(0, 86400))                     \
    X(IntList, SideRewardMoneyGoldPriceList, (std::vector<int>{10, 20, 30}),                                           \
      "Side Reward - Money", Marks::Range(0, 2147483647))                                                              \
    X(Bool, SideRewardStartCountActive, true, "Side Reward - Start Count", Marks::None)                                \
    X(Float, SideRewardStartCountMultiplier, 2.f, "Side Reward - Start Count", Marks::Range(0, 1000))                  \
    X(Float, SideRewardStartCountDuration, 10.f, "Side Reward - Start Count", Marks::Range(0, 86400))                  \
    X(Float, SideRewardStartCountCooldownDuration, 30.f, "Side Reward - Start Count", Marks::Range(0, 86400))          \
    X(IntList, SideRewardStartCountGoldPriceList, (std::vector<int>{10, 20, 30}),                                      \
      "Side Reward - Start Count", Marks::Range(0, 2147483647))                                                        \
    X(Bool, SideRewardBoostBumperActive, true, "Side Reward - Boost Bumper", Marks::None)                              \
    X(Int, SideRewardBoostBumperLevelIncrement, 2, "Side Reward - Boost Bumper", Marks::Range(0, 1000))                \
    X(Float, SideRewardBoostBumperDuration, 10.f, "Side Reward - Boost Bumper", Marks::Range(0, 86400))                \
    X(Float, SideRewardBoostBumperCooldownDuration, 30.f, "Side Reward - Boost Bumper", Marks::Range(0, 86400))        \
    X(Float, SideRewardBoosBumperMultiplyOperationChance, 50.f, "Side Reward - Boost Bumper", Marks::Range(0, 100))    \
    X(IntList, SideRewardBoostBumperGoldPriceList, (std::vector<int>{10, 20, 30}),                                     \
      "Side Reward - Boost Bumper", Marks::Range(0, 2147483647))                                                       \
    X(Bool, SideRewardAutoTapActive, true, "Side Reward - Auto-Tap", Marks::None)                                      \
    X(Float, SideRewardAutoTapDuration, 45.f, "Side Reward - Auto-Tap", Marks::Range(0, 86400))                        \
    X(Float, SideRewardAutoTapCooldownDuration, 30.f, "Side Reward - Auto-Tap", Marks::Range(0, 86400))                \
    X(IntList, SideRewardAutoTapGoldPriceList, (std::vector<int>{10, 20, 30}),                                         \
      "Side Reward - Auto-Tap", Marks::Range(0, 2147483647))                                                           \
    X(Bool, TrashCanEnabled, true, "TrashCan", Marks::None)                                                            \
    X(IntList, NormalObstaclesValue, (std::vector<int>{25, 50, 70, 100, 125}), "Obstacle", Marks::None)                \
    X(IntList, PlinkoObstaclesValue, (std::vector<int>{75, 100, 125, 150, 200}), "Obstacle", Marks::None)              \
    X(Bool, EnableInterstitialBreak, false, "InterstitialBreak", Marks::None)                                          \
    X(Float, InterstitialBreakMoneyRewardInSeconds, 25.f, "InterstitialBreak", Marks::Range(0, 86400))                 \
    X(Int, InterstitialBreakMinMoneyReward, 25, "InterstitialBreak", Marks::None)                                      \
    X(Bool, EnableNoAdsIAP, false, "IAP No Ads", Marks::None)                                                          \
    X(Bool, EnableIAPStorePanel, false, "IAP Currency", Marks::None)                                                   \
    X(IntList, IAPProductsRewards, {}, "IAP Currency", Marks::None)                                                    \
    X(Bool, EnableIAPShop, true, "Shop", Marks::None)                                                                  \
    X(IntList, ShopBundleOrderPriorities, (std::vector<int>{1, 2, 3, 4, 5, 6}), "Shop", Marks::None)                   \
    X(IntList, ShopDisabledBundleIDs, {}, "Shop", Marks::None)                                                         \
    X(IntList, ShopGoldItemAmounts, (std::vector<int>{200, 500, 2500}),                                                \
      "Shop - Currencies", Marks::Range(0, 2147483647))                                                                \
    X(IntList, ShopBundleGoldItemAmounts, (std::vector<int>{100, 200, 300, 400, 500, 600}),                            \
      "Shop - Bundle Currencies", Marks::Range(0, 2147483647))                                                         \
    X(IntList, ShopBundleMoneyItemAmounts, (std::vector<int>{1000, 2000, 0, 0, 0, 0}),                                 \
      "Shop - Bundle Currencies", Marks::Range(0, 2147483647))                                                         \
    X(IntList, ShopBundleBumperMinLevels, (std::vector<int>{0, 0, 4, 4, 0, 4}),                                        \
      "Shop - Bundle Bumpers", Marks::Range(0, 1000))                                                                  \
    X(IntList, ShopBundleBumperExtraLevels, (std::vector<int>{0, 0, 2, 2, 0, 2}),                                      \
      "Shop - Bundle Bumpers", Marks::None)                                                                            \
    X(TextList, ShopBundleBumperOperationTypes, (std::vector<std::string>{"O", "O", "+", "*", "O", "*"}),              \
      "Shop - Bundle Bumpers", Marks::None)                                                                            \
    X(IntList, ShopBundleWheelMinLevels, (std::vector<int>{0, 0, 0, 0, 4, 4}),                                         \
      "Shop - Bundle Wheels", Marks::Range(0, 1000))                                                                   \
    X(IntList, ShopBundleWheelExtraLevels, (std::vector<int>{0, 0, 0, 0, 2, 2}), "Shop - Bundle Wheels", Marks::None)  \
    X(Float, GrinderTransactionSendEventInterval, 60.f, "Olvast", Marks::Range(0, 86400))                              \
    X(Float, SoundIntervalLimit, 0.1f, "Audio", Marks::Range(0, 60))                                                   \
    X(Float, SoundVolume, 0.5f, "Audio", Marks::Range(0, 1))                                                           \
    X(Bool, CanPlayMergeSound, false, "Audio", Marks::None)                                                            \
    X(AssetRef, mergeSound, "", "Audio", Marks::None)                                                                  \
    X(Bool, CanPlayPinSound, false, "Audio", Marks::None)                                                              \
    X(AssetRef, pinSound, "", "Audio", Marks::None)                                                                    \
    X(Bool, CanPlayBumperSound, false, "Audio", Marks::None)                                                           \
    X(AssetRef, bumperSound, "", "Audio", Marks::None)                                                                 \
    X(Bool, CanPlayButtonSound, false, "Audio", Marks::None)                                                           \
    X(AssetRef, buttonSound, "", "Audio", Marks::None)                                                                 \
    X(Bool, CanPlayWrongActionSound, false, "Audio", Marks::None)                                                      \
    X(AssetRef, wrongActionSound, "", "Audio", Marks::None)                                                            \
    X(Bool, CanPlayTrashSound, false, "Audio", Marks::None)                                                            \
    X(AssetRef, TrashSound, "", "Audio", Marks::None)                                                                  \
    X(Bool, CanPlayCollisionObstacleSound, false, "Audio", Marks::None)                                                \
    X(AssetRef, CollisionObstacleSound, "", "Audio", Marks::None)                                                      \
    X(Bool, CanPlayExplosionObstacleSound, false, "Audio", Marks::None)                                                \
    X(AssetRef, ExplosionObstacleSound, "", "Audio", Marks::None)                                                      \
    X(Bool, CanPlaySlotUnlockSound, false, "Audio", Marks::None)                                                       \
    X(AssetRef, SlotUnlockSound, "", "Audio", Marks::None)                                                             \
    X(Bool, CanPlayCollisionBrickSound, false, "Audio", Marks::None)                                                   \
    X(AssetRef, CollisionBrickSound, "", "Audio", Marks::None)                                                         \
    X(Bool, CanPlayExplosionBrickSound, false, "Audio", Marks::None)                                                   \
    X(AssetRef, ExplosionBrickSound, "", "Audio", Marks::None)                                                         \
    X(Bool, HideFullBoardPanel, false, "UI", Marks::None)                                                              \
    X(Enum, CurrentBonusLevelBumperForm, BumperForms::Sphere, "Bonus Level", Marks::None)                              \
    X(Bool, EnableRetryForBonusLevelFailure, false, "Bonus Level", Marks::None)
