// The locked areas over a real 4 x 5 wheel grid with the stage's ten rectangles: the default
// kinds, prices and saved text; buying for money (the saved text, the transaction, prices that
// do not shift, a restart, a progress reset); which buttons can be pressed; gold areas with and
// without a gold wallet; rewarded openings through the marketing facade's test platform; the
// saved text read back; the rectangles; and the interface ray that keeps the pointer off
// covered cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "marketing/Utilities/LogLevel.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "stages/wheel/WheelLockedArea.h"
#include "stages/wheel/WheelLockedAreaManager.h"
#include "stages/wheel/WheelStageBuilder.h"
#include "tests/stages_wheel_input/WheelInputFixture.h"
#include "tests/stages_wheel_input/WheelRewardedFixture.h"
#include "tests/support/MarketingTestState.h"

using namespace Kaltro::Tallix::WheelSystem;
using Platform::SettingsStore;
namespace Marketing = KaltroGames::Marketing;

namespace {

bool Shown(const Platform::Component* c) { return c != nullptr && c->Object().ActiveInHierarchy(); }

class WheelLockedAreaTest : public WheelRewardedFixture<WheelInputFixture> {
protected:
    void SetUp() override {
        WheelRewardedFixture::SetUp();
        Platform::SceneObject* object = Platform::SceneObject::Create("GameManager");
        game = object->AddComponent<GameManager>();
        game->PlayerWallet = std::make_unique<PlayerWallet>("PlayerCurrencyAmount", 0, 0, true);
        gold = std::make_unique<PlayerWallet>("PlayerIAPCurrencyAmountKey", 0, 2, false);
        game->GoldWallet = gold.get();
        game->PlayerWallet->OnCurrencyChanged.Subscribe(
            [this](int32_t, int32_t added, const std::string& source, auto, auto) {
                transactions.push_back(source + ":" + std::to_string(added));
            });
        gold->OnCurrencyChanged.Subscribe([this](int32_t, int32_t added, const std::string& source, auto, auto) {
            transactions.push_back("gold " + source + ":" + std::to_string(added));
        });
        BuildGrid(4, 5);
        Frames(1);
    }
    void TearDown() override {
        WheelRewardedFixture::TearDown();
        gold.reset();
    }

    // The manager with the stage's ten rectangles, initialised.
    WheelLockedAreaManager* BuildAreas() {
        Platform::SceneObject* object = Platform::SceneObject::Create("WheelLockedAreaManager");
        areas = object->AddComponent<WheelLockedAreaManager>();
        areas->wheelSlotManager = Platform::Ref<WheelSlotManager>(grid);
        if (areaTemplate == nullptr) areaTemplate = WheelLockedArea::CreateTemplate();
        areas->wheelLockedAreaTemplate = areaTemplate;
        areas->areaDatas = WheelStageBuilder::LockedAreaRectangles();
        areas->Initialize();
        return areas;
    }
    WheelLockedArea& Area(int i) const { return *areas->GetArea(i); }
    static std::string Saved() { return SettingsStore::GetString(WheelLockedAreaDataManager::SaveKey, "<none>"); }
    GameManager* game = nullptr;
    std::unique_ptr<PlayerWallet> gold;
    std::vector<std::string> transactions;
    WheelLockedAreaManager* areas = nullptr;
    const Platform::SceneObject* areaTemplate = nullptr;
};

TEST_F(WheelLockedAreaTest, AFreshDefaultStartOpensFiveAreasPricesThreeAndSavesTheOpenOnes) {
    BuildAreas();
    ASSERT_EQ(areas->WheelLockedAreas.size(), 10u);
    struct Expect {
        SlotState state;
        bool rewarded;
        int price;
    };
    const Expect expect[10] = {
        {SlotState::Acquired, false, 0},    {SlotState::Buyable, false, 1000},  {SlotState::Acquired, false, 0},
        {SlotState::Buyable, true, 0},      {SlotState::Acquired, false, 0},    {SlotState::Buyable, false, 50000},
        {SlotState::Buyable, true, 0},      {SlotState::Acquired, false, 0},    {SlotState::Buyable, false, 200000},
        {SlotState::Acquired, false, 0},
    };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const WheelLockedArea& a = Area(i);
        EXPECT_EQ(a.AreaIndex, i);
        EXPECT_TRUE(a.IsInitialized);
        EXPECT_EQ(a.AreaState, expect[i].state);
        EXPECT_EQ(a.IsBuyableWithRewarded, expect[i].rewarded);
        EXPECT_FALSE(a.IsBuyableWithGold);
        const bool buyable = expect[i].state == SlotState::Buyable;
        EXPECT_EQ(a.IsCanvasShown(), buyable);
        EXPECT_EQ(Shown(a.rewardedBuyContainer.Get()), buyable && expect[i].rewarded);
        EXPECT_EQ(Shown(a.currencyBuyContainer.Get()), buyable && !expect[i].rewarded);
        if (buyable && !expect[i].rewarded) {
            EXPECT_EQ(a.BuyPrice, expect[i].price);
            EXPECT_EQ(a.currencyBuyAmountText->GetText(),
                      game->PlayerWallet->CreateTextWithIcon(expect[i].price, PlayerWallet::IconPlacement::After));
        }
    }
    // Cell (0, 0) is open for the first wheel; the rows' right halves of rows 0, 1, 2 are not.
    EXPECT_FALSE(areas->IsCellLocked(0, 0));
    EXPECT_TRUE(areas->IsCellLocked(3, 0));
    EXPECT_EQ(Saved(), "110#0_2_4_7_9");
}

TEST_F(WheelLockedAreaTest, BuyingAnAreaSavesItReportsTheTapAndLeavesTheOtherPricesAlone) {
    BuildAreas();
    game->PlayerWallet->AddCurrency(60000, "Test");
    transactions.clear();
    Frames(1);
    ASSERT_TRUE(Area(5).button->IsInteractable());
    int raised = 0;
    Area(5).OnAreaStateChanged.Subscribe([&raised](WheelLockedArea*, SlotState s) {
        if (s == SlotState::Acquired) ++raised;
    });
    Platform::LogCapture log;
    Area(5).button->Press();
    EXPECT_TRUE(log.Contains("button_tapped", Platform::LogLevel::Info));
    EXPECT_TRUE(log.Contains("WheelSystemAreaUnlock", Platform::LogLevel::Info));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Area(5).AreaState, SlotState::Acquired);
    EXPECT_FALSE(Area(5).IsCanvasShown());
    EXPECT_EQ(transactions, (std::vector<std::string>{"WheelAreaPurchase:-50000"}));
    EXPECT_EQ(Saved(), "110#0_2_4_5_7_9");
    EXPECT_EQ(Area(8).BuyPrice, 200000) << "open areas use up money entries: buying shifts nothing";
    EXPECT_EQ(Area(1).BuyPrice, 1000);

    // A tap on an open area does nothing and reports nothing.
    log.Clear();
    Area(5).ButtonClicked();
    EXPECT_FALSE(log.Contains("WheelSystemAreaUnlock", Platform::LogLevel::Info));
    EXPECT_EQ(transactions.size(), 1u);

    // A restart restores the bought area, though its configured kind is money.
    areas->Object().Destroy();
    Frames(1);
    BuildAreas();
    EXPECT_EQ(Area(5).AreaState, SlotState::Acquired);
    EXPECT_EQ(Area(8).BuyPrice, 200000);

    // A progress reset clears the text and shows every bought area again at its old price,
    // raising nothing and saving nothing.
    int resetRaised = 0;
    for (WheelLockedArea* a : areas->WheelLockedAreas)
        a->OnAreaStateChanged.Subscribe([&resetRaised](WheelLockedArea*, SlotState) { ++resetRaised; });
    areas->UnloadLevel();
    EXPECT_EQ(Saved(), "");
    EXPECT_EQ(resetRaised, 0);
    EXPECT_EQ(Area(5).AreaState, SlotState::Buyable);
    EXPECT_TRUE(Area(5).IsCanvasShown());
    EXPECT_EQ(Area(5).BuyPrice, 50000);
    EXPECT_EQ(Area(0).AreaState, SlotState::Acquired);
}

TEST_F(WheelLockedAreaTest, AMoneyAreaShortOfFundsIsDimmedAndATapChargesNothing) {
    BuildAreas();
    game->PlayerWallet->AddCurrency(999, "Test");
    transactions.clear();
    Frames(1);
    WheelLockedArea& one = Area(1);
    EXPECT_FALSE(one.button->IsInteractable());
    EXPECT_TRUE(Shown(one.disabledImage.Get()));
    one.ButtonClicked();
    EXPECT_EQ(one.AreaState, SlotState::Buyable);
    EXPECT_TRUE(transactions.empty());
    EXPECT_EQ(Saved(), "110#0_2_4_7_9");

    game->PlayerWallet->AddCurrency(1, "Test");
    Frames(1);
    EXPECT_TRUE(one.button->IsInteractable());
    EXPECT_FALSE(Shown(one.disabledImage.Get()));
    // The rewarded areas follow the advertisement's readiness.
    EXPECT_TRUE(Ads().IsRewardedAdsReady());
    EXPECT_TRUE(Area(3).button->IsInteractable());
    Ads().SetRewardedAdsSuspended(true);
    Frames(2);
    EXPECT_FALSE(Area(3).button->IsInteractable());
    EXPECT_TRUE(Shown(Area(3).disabledImage.Get()));
}

// Gold areas (kind 3): priced from the gold table by their own count, never dimmed, paid from the
// gold wallet; a refusal asks for the shop; without a gold wallet the tap is refused with an error.
TEST_F(WheelLockedAreaTest, GoldAreasPayFromTheGoldWalletAndAskForTheShopWhenShort) {
    configs.WheelSystemLockedAreaPurchaseTypes = {0, 3, 1, 3};
    configs.Initialize();
    BuildAreas();
    EXPECT_TRUE(Area(1).IsBuyableWithGold);
    EXPECT_EQ(Area(1).BuyPrice, 3);
    EXPECT_EQ(Area(3).BuyPrice, 1000);
    EXPECT_EQ(Area(2).BuyPrice, 1000) << "money count: areas 0 and 2";
    EXPECT_EQ(Area(1).currencyBuyAmountText->GetText(), gold->CreateTextWithIcon(3, PlayerWallet::IconPlacement::After));
    EXPECT_EQ(Area(5).AreaState, SlotState::Acquired) << "beyond the table: open";
    Frames(1);
    EXPECT_TRUE(Area(1).button->IsInteractable()) << "a gold area is never dimmed";

    int shopRequests = 0;
    int shortEvents = 0;
    game->OnShopClickRequested.Subscribe([&shopRequests] { ++shopRequests; });
    gold->OnPurchaseFailedWithInsufficientFunds.Subscribe([&shortEvents] { ++shortEvents; });
    Area(1).ButtonClicked();
    EXPECT_EQ(Area(1).AreaState, SlotState::Buyable);
    EXPECT_EQ(shopRequests, 1);
    EXPECT_EQ(shortEvents, 1);

    gold->AddCurrency(5, "Test");
    transactions.clear();
    Area(1).ButtonClicked();
    EXPECT_EQ(Area(1).AreaState, SlotState::Acquired);
    EXPECT_EQ(transactions, (std::vector<std::string>{"gold WheelAreaPurchase:-3"}));
    EXPECT_EQ(Saved(), "110#0_1_4_5_6_7_8_9");

    game->GoldWallet = nullptr;
    Platform::LogCapture log;
    Area(3).ButtonClicked();
    EXPECT_EQ(Area(3).AreaState, SlotState::Buyable);
    EXPECT_TRUE(log.Contains("no gold wallet", Platform::LogLevel::Error));
}

TEST_F(WheelLockedAreaTest, AWatchedAdvertisementOpensARewardedAreaAClosedOneOrAGoneAreaNothing) {
    BuildAreas();
    Area(3).ButtonClicked();
    Answer(false);
    EXPECT_EQ(Area(3).AreaState, SlotState::Buyable);
    Area(3).ButtonClicked();
    Answer(true);
    EXPECT_EQ(Area(3).AreaState, SlotState::Acquired);
    EXPECT_EQ(Saved(), "110#0_2_3_4_7_9");

    // The advertisement ends after the areas are gone: nothing happens, nothing is saved.
    Area(6).ButtonClicked();
    areas->Object().Destroy();
    Frames(1);
    Answer(true);
    EXPECT_EQ(Saved(), "110#0_2_3_4_7_9");
}

TEST_F(WheelLockedAreaTest, OnlyAVersion110ListOfWholeNumbersOpensSavedAreas) {
    struct Case {
        const char* text;
        bool areaOneOpen;
    };
    const Case cases[] = {
        {"110#1", true}, {"110#0_1_2", true}, {"110#", false}, {"", false}, {"#1", false},
        {"1", false},    {"111#1", false},    {"110#1_x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SettingsStore::SetString(WheelLockedAreaDataManager::SaveKey, c.text);
        BuildAreas();
        EXPECT_EQ(Area(1).AreaState == SlotState::Acquired, c.areaOneOpen);
        EXPECT_EQ(Area(5).AreaState, SlotState::Buyable);
        EXPECT_EQ(Saved(), c.areaOneOpen ? "110#0_1_2_4_7_9" : "110#0_2_4_7_9") << "rewritten at every start";
        areas->Object().Destroy();
        Frames(1);
    }
}

TEST_F(WheelLockedAreaTest, ARectangleReachesFourTenthsOfACellBeyondItsOuterCentres) {
    BuildAreas();
    areas->areaDatas = {{{0, 0}, {1, 0}}, {{1, 2}, {3, 4}}};
    const Platform::Vector3 a = grid->CalculateCellWorldPosition(0, 0);
    const Platform::Vector3 b = grid->CalculateCellWorldPosition(1, 0);
    const Platform::Rect r = areas->CalculateAreaRect(0);
    EXPECT_NEAR(r.XMin(), a.x - 0.8f, 1e-4f);
    EXPECT_NEAR(r.XMax(), b.x + 0.8f, 1e-4f);
    EXPECT_NEAR(r.YMin(), a.y - 0.8f, 1e-4f);
    EXPECT_NEAR(r.YMax(), a.y + 0.8f, 1e-4f);
    const Platform::Rect big = areas->CalculateAreaRect(1);
    EXPECT_NEAR(big.width, 2.f * Cell + 1.6f, 1e-4f);
    EXPECT_NEAR(big.height, 2.f * Cell + 1.6f, 1e-4f);
    EXPECT_EQ(areas->CalculateAreaRect(-1), Platform::Rect());
    EXPECT_EQ(areas->CalculateAreaRect(2), Platform::Rect());

    // A scaled grid (the stage is drawn larger) scales the cells in the world too.
    grid->GetTransform().SetLocalScale({3.f, 3.f, 3.f});
    const Platform::Rect scaled = areas->CalculateAreaRect(0);
    EXPECT_NEAR(scaled.width, 3.f * (Cell + 1.6f), 1e-3f);
}

// The canvas over a locked cell is what the pointer meets, so the wheel drag (which ignores a
// pointer over the interface) cannot pick from or drop onto it; an opened area lets it through.
TEST_F(WheelLockedAreaTest, TheInterfaceRayMeetsACoveredCellUntilItsAreaOpens) {
    BuildAreas();
    Frames(1);
    EXPECT_FALSE(Platform::UiEventSystem::IsPointerOverUIObject(ScreenOfCell(0, 0))) << "area 0 is open";
    const Platform::Vector2 covered = ScreenOfCell(3, 0);
    std::vector<Platform::RaycastResult> hits;
    Platform::UiEventSystem::RaycastAll(covered, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().Object.Get()->GetComponentInParent<WheelLockedArea>(), &Area(1));
    // Between the cells of one area the cover is continuous.
    const Platform::Vector3 mid = (grid->CalculateCellWorldPosition(2, 0) + grid->CalculateCellWorldPosition(3, 0)) * 0.5f;
    EXPECT_TRUE(Platform::UiEventSystem::IsPointerOverUIObject(ScreenOf(mid)));

    game->PlayerWallet->AddCurrency(1000, "Test");
    Area(1).ButtonClicked();
    Frames(1);
    EXPECT_FALSE(Platform::UiEventSystem::IsPointerOverUIObject(covered));
}

} // namespace
