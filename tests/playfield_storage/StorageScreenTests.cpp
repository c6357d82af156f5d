// The storage on the gameplay screen built by GameScreens (540 x 960): its button stands in the
// top bar clear of every other HUD widget, opens the popup, and the popup's card and labels
// fit the screen below the HUD; a bonus level hides the button.
#include <gtest/gtest.h>

#include <vector>

#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/UIManager.h"
#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/ui/hud/LevelMoneyLimitWidget.h"
#include "core/ui/hud/PreviousEarningsWidget.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/storage/StoragePanel.h"
#include "playfield/storage/StorageSlotManager.h"
#include "platform/math/Rect.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/core_ui_panels/PanelsFixture.h"

using namespace Platform;

namespace {

// Checks the storage as the player meets it, inside the fully built gameplay screen. The fixture
// switches the storage on before the game starts, and a test that wants other settings changes
// them before its own StartGame call. Placement is judged on screen rectangles through two
// tolerant helpers, one for widgets that must stay apart and one for parts that must lie within
// another. The first test follows the popup from the button press to the hiding of the gameplay
// panel; the others cover cases in which the button stays inactive.
Rect ScreenRectOf(SceneObject& object) { return RectTransform::Of(object).ScreenRect(); }

// Half a unit of slack lets neighbours touch without counting as overlapping. If a ends at x =
// 100, a b starting at 99.6 is still clear (99.6 + 0.5 is not below 100), while one starting at 99
// overlaps, provided the y ranges cross too.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float slack = 0.5f;
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

// Here the slack widens the outer rectangle instead: against an outer edge at 0, an inner edge at
// -0.4 passes and one at -0.6 fails.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

class StorageScreenTest : public PanelsFixture {
protected:
    void SetUp() override {
        PanelsFixture::SetUp();
        config.EnableStoragePanel = true;
    }
    GameplayPanel& Gameplay() { return *ui.Gameplay; }
    // The cast result is dereferenced at once, so the panel must exist and be a StoragePanel. The
    // popup test asserts that the pointer is set before its first call.
    StoragePanel& Storage() { return *dynamic_cast<StoragePanel*>(Gameplay().storagePanel.Get()); }
};

TEST_F(StorageScreenTest, TheStorageButtonKeepsClearOfTheHudAndOpensThePopup) {
    StartGame();
    GameplayPanel& gameplay = Gameplay();
    ASSERT_NE(gameplay.storageButton.Get(), nullptr);
    ASSERT_NE(gameplay.storagePanel.Get(), nullptr);
    SceneObject& button = gameplay.storageButton->Object();
    ASSERT_TRUE(button.ActiveInHierarchy());
    // Both widgets are switched on by hand, so the button is measured against them whether or not
    // this level would show them.
    gameplay.previousEarningsWidget->SetActiveState(true);
    gameplay.levelMoneyLimitWidget->SetActiveState(true);
    UIManager& hud = *ui.Manager;
    const Rect storage = ScreenRectOf(button);
    for (SceneObject* other : {&gameplay.settingsButton->Object(), &hud.currencyHudWidget->Object(),
                               &hud.iapCurrencyHudWidget->Object(), hud.levelText->Object().Parent()->Parent(),
                               &gameplay.levelMoneyLimitWidget->Object(), &gameplay.previousEarningsWidget->Object(),
                               &gameplay.nextMapCurrencyButton->Object(), &gameplay.boardPanel->Object()}) {
        SCOPED_TRACE(other->Name());
        EXPECT_FALSE(Overlap(storage, ScreenRectOf(*other)));
    }
    // HudTopHeight is in reference units and the width ratio turns it into pixels. Since y grows
    // upwards, the screen height minus that strip is the HUD's lower edge: the button must start
    // above it, and the card further down must end below it.
    const float scale = static_cast<float>(Screen::Width()) / UiTheme::ReferenceResolution.x;
    EXPECT_GE(storage.y, static_cast<float>(Screen::Height()) - GameScreens::HudTopHeight * scale - 0.5f)
        << "above the playfield";

    gameplay.storageButton->Press();
    Frames(2);
    ASSERT_TRUE(Storage().IsShown());
    ASSERT_TRUE(Storage().IsNumberBoardsInside());
    // The card is reached as the close button's direct parent, so putting another object between
    // the two would change what is measured.
    const Rect card = ScreenRectOf(*Storage().closeButton->Object().Parent());
    EXPECT_TRUE(Inside(card, Rect(0.f, 0.f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()))));
    EXPECT_LE(card.y + card.height, static_cast<float>(Screen::Height()) - GameScreens::HudTopHeight * scale)
        << "the card leaves the HUD's rows free";
    EXPECT_TRUE(Inside(ScreenRectOf(*Storage().numberBoards), card)) << "the board's grid lies inside the card";
    EXPECT_TRUE(Inside(ScreenRectOf(Storage().slotManager->Object()), card));
    std::vector<Text*> texts;
    Storage().Object().GetComponentsInChildren<Text>(texts, true);
    for (Text* text : texts) {
        if (text->GetText().empty() || !text->Object().ActiveInHierarchy()) continue;
        SCOPED_TRACE(text->GetText());
        EXPECT_EQ(text->Layout().LineCount(), 1);
        EXPECT_FALSE(text->Layout().Overflows);
    }

    // Leaving the gameplay screen closes the popup and brings the grid home.
    gameplay.HidePanel();
    EXPECT_FALSE(Storage().IsShown());
    EXPECT_FALSE(Storage().IsNumberBoardsInside());
}

TEST_F(StorageScreenTest, ABonusLevelHidesTheStorageButton) {
    config.BonusLevelStartAfterIndex = 0;
    StartGame();
    // Seen active first, so that the final check proves a change and not a button that was hidden
    // all along.
    ASSERT_TRUE(Gameplay().storageButton->Object().ActiveInHierarchy());
    controller->FinishGameplay(true);
    ui.FinishSuccess->continueButton->Press();
    Seconds(2.1);
    ASSERT_NE(levels->CurrentLevelInstanceAsBonusLevel, nullptr);
    EXPECT_FALSE(Gameplay().storageButton->Object().ActiveInHierarchy()) << "no storage without board and drag layer";
}

TEST_F(StorageScreenTest, WithTheStorageOffThereIsNoButton) {
    // Overrides the fixture's setting before the game starts. The button object still exists in
    // this case and is merely inactive.
    config.EnableStoragePanel = false;
    StartGame();
    EXPECT_FALSE(Gameplay().storageButton->Object().ActiveInHierarchy());
}

} // namespace
