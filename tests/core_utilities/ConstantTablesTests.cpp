/*
 * Pins the texts of the stored-setting keys and transaction sources, and the lookup of layer
 * numbers by name. The key and source tests compare each constant with an expected text and then
 * check the count of the matching All list, so a new entry has to be entered here as well. The
 * layer tests work on a process-wide table: names are defined in it, their numbers are looked up
 * and kept, and the kept numbers change only with another lookup. They therefore reset the table
 * around each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "core/constants/PlayerPrefKeys.h"
#include "core/constants/TagsAndLayers.h"
#include "core/constants/TransactionSources.h"
#include "platform/log/Log.h"
#include "platform/scene/Layers.h"

using Platform::Layers;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Name holds the expected text and Text the constant's actual one. Both are views and own nothing.
struct Named {
    std::string_view Name;
    std::string_view Text;
};

// #Key turns the identifier itself into text, so NAMED_KEY(BrickData) becomes Named{"BrickData",
// PlayerPrefKeys::BrickData} with a comma after it. That comma is part of the macro, which is why
// the entries below stand side by side without one.
#define NAMED_KEY(Key) Named{#Key, PlayerPrefKeys::Key},

TEST(PlayerPrefKeys, TextsEqualTheirNamesExceptFourOlderKeys) {
    const Named keys[] = {
        NAMED_KEY(IsSoundEnabled) NAMED_KEY(IsVibrationEnabled) NAMED_KEY(LastLevelStartEventIndex)
        NAMED_KEY(LinearLevelIndex) NAMED_KEY(CanResetWheelSystemProgress) NAMED_KEY(IsTutorialCompleted)
        NAMED_KEY(IsWheelTutorialCompleted) NAMED_KEY(NumboTotalEarnedSoftCurrencyAmount)
        NAMED_KEY(PlayerCurrencyAmount) NAMED_KEY(IAPCurrencyRewardLevelSaveData)
        NAMED_KEY(LastSavedInGameOperatorData) NAMED_KEY(AcquiredSlotsSaveData)
        NAMED_KEY(LastSavedMathOperatorOnBoardData) NAMED_KEY(AddNumberButtonLevelData)
        NAMED_KEY(LastSavedStorageOperatorData) NAMED_KEY(AcquiredStorageSlotsSaveData) NAMED_KEY(GiftBoxSaveData)
        NAMED_KEY(BrickData) NAMED_KEY(ObstacleData) NAMED_KEY(CanShowVaultPanel)
        NAMED_KEY(MoneyTransferedAtLastMapChange) NAMED_KEY(AddWheelButtonLevelData) NAMED_KEY(WheelSlotSaveData)
        NAMED_KEY(WheelBoardSlotSaveData) NAMED_KEY(AcquiredWheelLockedAreasSaveData)
        NAMED_KEY(AcquiredWheelPowerSourcesSaveData) NAMED_KEY(MineBoardSlotSaveData) NAMED_KEY(MineSlotSaveData)
        NAMED_KEY(MineAcquiredSlotSaveData) NAMED_KEY(MineAddNumberButtonLevelData)
        NAMED_KEY(MinePlayerCurrencyAmount) NAMED_KEY(IsMineEventEverPlayed) NAMED_KEY(MineLastStartAtLevelIndex)
        NAMED_KEY(MineLastFinishAtLevelIndex) NAMED_KEY(IsMineEventOnGoing) NAMED_KEY(MineEventStartTime)
        NAMED_KEY(TotalEarnedSoftCurrencyAmount) NAMED_KEY(PermanentStartCountOfferData)
        NAMED_KEY(NoAdsPurchaseRemainderShown)
    };
    for (const Named& key : keys) EXPECT_EQ(key.Text, key.Name);
    // These four texts differ from their constants' names and are compared letter for letter. They
    // are storage keys, so after a change of text, values saved under the old one would no longer
    // be found.
    EXPECT_EQ(PlayerPrefKeys::PlayerIAPCurrencyAmount, "PlayerIAPCurrencyAmountKey");
    EXPECT_EQ(PlayerPrefKeys::OfflineIncomeAverage, "OfflineIncomeAverageKey");
    EXPECT_EQ(PlayerPrefKeys::TrashCanConfirmation, "TrashCanConfrimationKey");
    EXPECT_EQ(PlayerPrefKeys::IsWheelSystemEverInitialized, "IsWheelSystemEverEnabled");
    // 39 keys are listed above and four are compared by hand, so All must hold 43. A key added to
    // All alone fails here until its text is checked too.
    EXPECT_EQ(std::size(keys) + 4, PlayerPrefKeys::All.size());
}

TEST(PlayerPrefKeys, EveryKeyIsUniqueAndListed) {
    // A set drops repeats, so the sizes agree only if no two keys share a text; two that did would
    // overwrite each other's stored value.
    const std::set<std::string_view> unique(PlayerPrefKeys::All.begin(), PlayerPrefKeys::All.end());
    EXPECT_EQ(unique.size(), PlayerPrefKeys::All.size());
    for (std::string_view key : PlayerPrefKeys::All) EXPECT_FALSE(key.empty());
    EXPECT_TRUE(unique.count("PlayerIAPCurrencyAmountKey"));
    EXPECT_TRUE(unique.count("IsWheelSystemEverEnabled"));
}

TEST(TransactionSources, SharedSourceTexts) {
    const Named sources[] = {
        {"Grinder", TransactionSources::Grinder},
        {"AddNumberButton", TransactionSources::AddNumberButton},
        {"SlotPurchase", TransactionSources::SlotPurchase},
        {"NextMap", TransactionSources::NextMap},
        {"AddWheelButton", TransactionSources::AddWheelButton},
        {"WheelAreaPurchase", TransactionSources::WheelAreaPurchase},
        {"StorageSlotPurchase", TransactionSources::StorageSlotPurchase},
        {"MineGrinder", TransactionSources::MineGrinder},
        {"MineAddNumberButton", TransactionSources::MineAddNumberButton},
        {"MineSlotPurchase", TransactionSources::MineSlotPurchase},
        {"MineLiveEventReward", TransactionSources::MineLiveEventReward},
    };
    for (const Named& source : sources) EXPECT_EQ(source.Text, source.Name);
    const std::set<std::string_view> unique(TransactionSources::All.begin(), TransactionSources::All.end());
    // All must contain exactly as many distinct texts as there are rows above, 11. A source added
    // without a row fails, and so do two sources sharing one text.
    EXPECT_EQ(unique.size(), std::size(sources));
}

// The reset after each test keeps the names defined here from reaching other tests. It covers the
// Layers table; the numbers kept by TagsAndLayers are refreshed by each test before it reads them.
class LayerTable : public ::testing::Test {
protected:
    void SetUp() override { Layers::ResetForTests(); }
    void TearDown() override { Layers::ResetForTests(); }
};

TEST_F(LayerTable, MissingNamesAreAnErrorAndMinusOneWithAnEmptyMask) {
    EXPECT_EQ(TagsAndLayers::MainCameraTag, "MainCamera");
    LogCapture log;
    TagsAndLayers::LookUpLayerIndices();
    EXPECT_EQ(TagsAndLayers::DefaultLayerIndex(), 0);
    EXPECT_EQ(TagsAndLayers::BumperLayerIndex(), -1);
    EXPECT_EQ(TagsAndLayers::BlockRaycastLayerIndex(), -1);
    // An index of -1 has no bit to shift to, so Mask has to answer 0, which selects no layer.
    EXPECT_EQ(Layers::Mask(TagsAndLayers::BrickLayerIndex()), 0u);
    // After the reset only Default is found. With the 17 names listed in the next test that leaves
    // 16 errors, UI among them.
    EXPECT_EQ(log.Count(LogLevel::Error), TagsAndLayers::LayerCount - 1); // one line per missing name
    EXPECT_TRUE(log.Contains("Bumper", LogLevel::Error));
}

TEST_F(LayerTable, GameLayersAreDefinedAndLookedUpOnce) {
    LogCapture log;
    TagsAndLayers::DefineGameLayers();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Entry i here, in names and in LayerNames must be the same layer. A new layer goes in at the
    // same place in all three, because the loop runs to LayerCount and would read past the end of
    // a shorter array.
    const int indices[] = {
        TagsAndLayers::DefaultLayerIndex(),        TagsAndLayers::UILayerIndex(),
        TagsAndLayers::BumperLayerIndex(),         TagsAndLayers::SlotLayerIndex(),
        TagsAndLayers::GrinderLayerIndex(),        TagsAndLayers::NumboControllerLayerIndex(),
        TagsAndLayers::GiftBoxLayerIndex(),        TagsAndLayers::PlinkoLayerIndex(),
        TagsAndLayers::ObstacleLayerIndex(),       TagsAndLayers::BlockRaycastLayerIndex(),
        TagsAndLayers::WheelLayerIndex(),          TagsAndLayers::NonCollidingNumboLayerIndex(),
        TagsAndLayers::TNTLayerIndex(),            TagsAndLayers::MoneyOffersPinControllerLayerIndex(),
        TagsAndLayers::MineGemLayerIndex(),        TagsAndLayers::WormholeLayerIndex(),
        TagsAndLayers::BrickLayerIndex(),
    };
    const std::string_view names[] = {"Default",  "UI",       "Bumper",         "Slot",     "Grinder",
                                      "NumboController", "GiftBox", "Plinko", "Obstacle", "Block Raycast",
                                      "Wheel",    "NonCollidingNumbo", "TNT", "MoneyOffersPinController",
                                      "MineGem",  "Wormhole", "Brick"};
    std::set<int> distinct;
    for (int i = 0; i < TagsAndLayers::LayerCount; ++i) {
        EXPECT_EQ(TagsAndLayers::LayerNames[static_cast<size_t>(i)], names[i]);
        // These two are assertions that end the test, since the index is used for a table lookup
        // right after them.
        ASSERT_GE(indices[i], 0) << names[i];
        ASSERT_LT(indices[i], Layers::Count) << names[i];
        EXPECT_EQ(Layers::Name(indices[i]), names[i]);
        distinct.insert(indices[i]);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(TagsAndLayers::LayerCount));
    EXPECT_EQ(TagsAndLayers::DefaultLayerIndex(), 0);
    // MaskOf starts from names and Mask from kept numbers, and both must set the same bits. Layers
    // 8 and 9, for example, would give 256 | 512 = 768.
    EXPECT_EQ(Layers::MaskOf({TagsAndLayers::BumperLayer, TagsAndLayers::SlotLayer}),
              Layers::Mask(TagsAndLayers::BumperLayerIndex()) | Layers::Mask(TagsAndLayers::SlotLayerIndex()));

    // Read once: a later change of the table is not seen until the numbers are looked up again.
    const int bumper = TagsAndLayers::BumperLayerIndex();
    // The old slot loses the name and slot 30 takes it, so a getter that searched the table at
    // each call would answer 30 at once. The kept number must stay until LookUpLayerIndices runs
    // again.
    Layers::Define(bumper, "Renamed");
    Layers::Define(30, "Bumper");
    EXPECT_EQ(TagsAndLayers::BumperLayerIndex(), bumper);
    TagsAndLayers::LookUpLayerIndices();
    EXPECT_EQ(TagsAndLayers::BumperLayerIndex(), 30);
}

} // namespace
