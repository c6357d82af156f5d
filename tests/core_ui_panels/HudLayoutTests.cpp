// The gameplay screen's layout on a 540 x 960 screen: the HUD's widgets keep out of each
// other's way and out of the band the playfield is framed in, the long texts fit their boxes
// on one line, and the settings popup and the finish card show their state and margins.
#include <string>
#include <vector>

#include "PanelsFixture.h"
#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/ui/hud/LevelMoneyLimitWidget.h"
#include "core/ui/hud/PreviousEarningsWidget.h"
#include "core/ui/kit/ToggleKnob.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/SettingsPopup.h"
#include "core/ui/panels/UIManager.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "platform/math/Rect.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace Platform;

namespace {

struct Placed {
    std::string Name;
    Rect Area;
};

Rect ScreenRectOf(SceneObject& object) { return RectTransform::Of(object).ScreenRect(); }

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float slack = 0.5f; // touching edges are fine
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

// The text laid out in its own box, on one line and inside it.
void ExpectOneLineInside(Text& label) {
    SCOPED_TRACE(label.GetText());
    const TextLayoutResult& layout = label.Layout();
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_FALSE(layout.Overflows);
}

class HudLayoutTest : public PanelsFixture {
protected:
    GameplayPanel& Gameplay() { return *ui.Gameplay; }
    float CanvasScale() const { return static_cast<float>(Screen::Width()) / UiTheme::ReferenceResolution.x; }
};

TEST_F(HudLayoutTest, TheHudWidgetsOverlapNeitherEachOtherNorThePlayfieldBand) {
    StartGame();
    GameplayPanel& gameplay = Gameplay();
    // The marker shows once money came from the previous map.
    PreviousEarningsWidget& earnings = *gameplay.previousEarningsWidget;
    earnings.SetActiveState(true);
    earnings.SetAmountText("+$10k");
    LevelMoneyLimitWidget& limit = *gameplay.levelMoneyLimitWidget;
    limit.SetActiveState(true);

    UIManager& hud = *ui.Manager;
    const std::vector<Placed> placed = {
        {"settings", ScreenRectOf(gameplay.settingsButton->Object())},
        {"money", ScreenRectOf(hud.currencyHudWidget->Object())},
        {"gold", ScreenRectOf(hud.iapCurrencyHudWidget->Object())},
        {"level", ScreenRectOf(*hud.levelText->Object().Parent()->Parent())},
        {"limit", ScreenRectOf(limit.Object())},
        {"earnings", ScreenRectOf(earnings.Object())},
        {"next map", ScreenRectOf(gameplay.nextMapCurrencyButton->Object())},
        {"board", ScreenRectOf(gameplay.boardPanel->Object())},
    };
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(Overlap(placed[i].Area, placed[j].Area)) << placed[i].Name << " and " << placed[j].Name;

    // The playfield is framed between the info row and the board; only the next-map button
    // stands in that band, in its lower right corner beside the map's frame.
    const float screenTop = static_cast<float>(Screen::Height());
    const float bandTop = screenTop - GameScreens::HudTopHeight * CanvasScale();
    const float bandBottom = static_cast<float>(Screen::Height()) * GameScreens::BoardAreaHeightShare;
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.Name);
        if (p.Name == "next map") {
            EXPECT_GE(p.Area.y, bandBottom - 0.5f);
            const float cornerWidth = (GameScreens::NextMapButtonSize.x + 2.f * UiTheme::Spacing) * CanvasScale();
            EXPECT_GE(p.Area.x, static_cast<float>(Screen::Width()) - cornerWidth);
            continue;
        }
        const bool above = p.Area.y >= bandTop - 0.5f;
        const bool below = p.Area.y + p.Area.height <= bandBottom + 0.5f;
        EXPECT_TRUE(above || below) << p.Area.y << ".." << p.Area.y + p.Area.height;
    }
}

TEST_F(HudLayoutTest, TheLongestLabelsOfTheHudFitOnOneLine) {
    StartGame();
    GameplayPanel& gameplay = Gameplay();
    LevelMoneyLimitWidget& limit = *gameplay.levelMoneyLimitWidget;
    limit.SetActiveState(true);
    limit.SetMoneyLimit("1 Trillion (t)");
    ExpectOneLineInside(*limit.limitText);
    ui.Manager->levelText->SetText("Level 100");
    ExpectOneLineInside(*ui.Manager->levelText);
    PreviousEarningsWidget& earnings = *gameplay.previousEarningsWidget;
    earnings.SetActiveState(true);
    earnings.SetAmountText("+$999.9M");
    ExpectOneLineInside(*earnings.amountText);
}

TEST_F(HudLayoutTest, TheSettingsTogglesShowTheirStateWithAKnob) {
    StartGame();
    SettingsPopup& popup = *Gameplay().settingsPopup;
    Gameplay().settingsButton->Press();
    Frames(30);
    for (Toggle* toggle : {popup.soundToggle.Get(), popup.vibrationToggle.Get()}) {
        ASSERT_NE(toggle, nullptr);
        ToggleKnob* knob = toggle->GetComponentInChildren<ToggleKnob>();
        ASSERT_NE(knob, nullptr);
        EXPECT_FLOAT_EQ(knob->Position(), toggle->IsOn() ? 1.f : 0.f);
        toggle->SetIsOn(!toggle->IsOn());
        Frames(30);
        EXPECT_FLOAT_EQ(knob->Position(), toggle->IsOn() ? 1.f : 0.f);
    }
}

TEST_F(HudLayoutTest, TheFinishTitleKeepsClearOfTheCardsEdges) {
    StartGame();
    FinishSuccessPanel& finish = *ui.FinishSuccess;
    std::vector<Text*> texts;
    finish.Object().GetComponentsInChildren<Text>(texts, true);
    Text* title = nullptr;
    for (Text* text : texts)
        if (text->GetText() == "LEVEL COMPLETE!") title = text;
    ASSERT_NE(title, nullptr);
    const Rect card = ScreenRectOf(*title->Object().Parent()->Parent());
    const TextLayoutResult& layout = title->Layout();
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_FALSE(layout.Overflows);
    // The glyphs' extent, from the label's box into screen units.
    const Rect box = ScreenRectOf(title->Object());
    const float scale = box.width / RectTransform::Of(title->Object()).Size().x;
    const float left = box.x + layout.Bounds.x * scale;
    const float right = left + layout.Bounds.width * scale;
    const float margin = UiTheme::Padding * 2.f * CanvasScale();
    EXPECT_GE(left - card.x, margin);
    EXPECT_GE(card.x + card.width - right, margin);
}

} // namespace
