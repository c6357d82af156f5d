// The published configuration records: the working copy of GameConfigs, the published
// SpecialEditorConfigs asset, and the editor's reset and force-apply requests.
#include "core/config/GameConfigs.h"
#include "platform/registry/JsonRemoteValues.h"
#include "core/config/SpecialEditorConfigs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both records are reached through a static Instance that outlives a single test. Clearing it on
// both sides keeps tests independent of their order: the publish functions keep an instance that
// is already set, so a leftover would be returned in place of the new record.
class ConfigInstances : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfigs::Instance = nullptr;
        SpecialEditorConfigs::Instance = nullptr;
    }
    void TearDown() override {
        // Locals of the test body are already destroyed here, so a pointer to a published stack
        // record must not stay behind for the next test.
        GameConfigs::Instance = nullptr;
        SpecialEditorConfigs::Instance = nullptr;
    }
};

TEST_F(ConfigInstances, NoInstanceBeforeStartUp) { EXPECT_EQ(GameConfigs::Instance, nullptr); }

TEST_F(ConfigInstances, TheWorkingCopyIsACopyOfTheAssetAndSurvivesAReload) {
    GameConfigs asset;
    asset.StartingMoney = 300;
    asset.LevelBasedOverrideSlotPurchaseTypes = "2#1";

    GameConfigs& working = GameConfigs::PublishWorkingCopy(asset);
    ASSERT_EQ(GameConfigs::Instance, &working);
    EXPECT_NE(&working, &asset);
    EXPECT_EQ(working.StartingMoney, 300);
    // The override text "2#1" is copied as text; publishing does not fill the table derived from
    // it. Key 2 appears after ApplyRemoteConfig below.
    EXPECT_TRUE(working.LevelBasedSlotPurchaseTypes.empty());

    Platform::JsonRemoteValues remote;
    remote.Set("StartingMoney", "900");
    working.ApplyRemoteConfig(remote);
    EXPECT_EQ(working.StartingMoney, 900);
    EXPECT_EQ(asset.StartingMoney, 300) << "remote values go to the copy, never to the asset";
    EXPECT_FALSE(asset.IsRemoteConfigApplied);

    // A scene reload keeps the copy already made, with the values already applied.
    GameConfigs reloadedAsset;
    GameConfigs& again = GameConfigs::PublishWorkingCopy(reloadedAsset);
    EXPECT_EQ(&again, &working);
    EXPECT_TRUE(again.IsRemoteConfigApplied);
    EXPECT_EQ(again.StartingMoney, 900);
    // reloadedAsset has no override text, so key 2 can come only from the first asset's "2#1". It
    // shows that the old copy was kept and not refilled.
    EXPECT_EQ(again.LevelBasedSlotPurchaseTypes.count(2), 1u);
    remote.Set("StartingMoney", "1");
    // Remote values are taken once per copy. The second call reports 0 and the new "1" is ignored,
    // so StartingMoney stays at 900.
    EXPECT_EQ(again.ApplyRemoteConfig(remote), 0);
    EXPECT_EQ(again.StartingMoney, 900);
}

TEST_F(ConfigInstances, InitializePublishesAndEmptiesTheDerivedTable) {
    auto config = std::make_unique<GameConfigs>();
    config->LevelBasedSlotPurchaseTypes[4] = {1};
    config->Initialize();
    EXPECT_EQ(GameConfigs::Instance, config.get());
    EXPECT_TRUE(config->LevelBasedSlotPurchaseTypes.empty());
    // A published record that goes away leaves no dangling instance.
    config.reset();
    EXPECT_EQ(GameConfigs::Instance, nullptr);
}

TEST_F(ConfigInstances, TheSpecialEditorAssetItselfIsPublished) {
    SpecialEditorConfigs asset;
    // Unlike GameConfigs, no copy is made: the address is the asset's own, so the asset has to
    // outlive its use through Instance.
    EXPECT_EQ(&SpecialEditorConfigs::PublishAsset(asset), &asset);
    EXPECT_EQ(SpecialEditorConfigs::Instance, &asset);
    SpecialEditorConfigs other;
    EXPECT_EQ(&SpecialEditorConfigs::PublishAsset(other), &asset) << "an existing instance stays";
}

TEST_F(ConfigInstances, SpecialEditorResetRestoresTheDefaultsAndTellsTheDebugOptions) {
    SpecialEditorConfigs config;
    config.Initialize();
    config.gravity = 1.f;
    config.CurrencyType = MoneyType::Yen;
    // One element instead of the default list, so the reset must restore the length as well as the
    // values.
    config.WallColor = {0.f};
    config.IsMergeBoardVisible = false;
    int resets = 0;
    int forced = 0;
    const auto resetId = SpecialEditorConfigs::OnValuesReset.Subscribe([&] {
        ++resets;
        EXPECT_EQ(SpecialEditorConfigs::Instance->gravity, 9.8f) << "raised after the reset";
    });
    const auto forceId = SpecialEditorConfigs::OnForceApplyRequested.Subscribe([&] { ++forced; });

    config.ResetValues();
    const SpecialEditorConfigs defaults;
    // Walking the field table compares the fields not changed above too, and takes in fields added
    // later.
    for (const auto& field : SpecialEditorConfigs::Fields()) {
        const auto& table = SpecialEditorConfigs::Fields();
        EXPECT_EQ(table.Get(config, field), table.Get(defaults, field)) << field.Name;
    }
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(SpecialEditorConfigs::Instance, &config);

    config.ForceApplyValues();
    EXPECT_EQ(forced, 1);
    // The count is still 1 because a force-apply raises its own event and not the reset event.
    EXPECT_EQ(resets, 1);
    // The events are static while the callbacks capture locals by reference. Both must be removed
    // before this function returns, or a later raise would write to dead counters.
    SpecialEditorConfigs::OnValuesReset.Unsubscribe(resetId);
    SpecialEditorConfigs::OnForceApplyRequested.Unsubscribe(forceId);
}

} // namespace
