// The pay-or-watch button: part widths and places, the two-tap choice, the swap's hold on
// interaction, the rewarded part following advertisement readiness, and swaps cut short.
#include <cmath>
#include <limits>
#include <string>

#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/playfield_addnumber/AddNumberTestFixture.h"

namespace {

using Kind = CurrencyOrRewardedButton::PartKind;

// Builds a button, counts what it reports, and drives it through taps and whole frames. The two
// narrowing helpers, Tap and FinishSwap, are separate so that a test can look at the button while
// a swap is still running.
class CurrencyOrRewardedButtonTest : public AddNumberTest {
protected:
    // Subscribes before Initialize, so a report made during set-up would be counted too. The
    // default width of 400 matters: ExpectSettled has the resulting part widths, 300 and 120,
    // written in.
    CurrencyOrRewardedButton& Make(float width = 400.f) {
        _button = CurrencyOrRewardedButton::Create(MakeRoot(width, 150.f));
        _button->OnCurrencyButtonClicked.Subscribe([this](int price) { _currencyTaps.push_back(price); });
        _button->OnRewardedButtonClicked.Subscribe([this] { ++_rewardedTaps; });
        _button->Initialize();
        return *_button;
    }
    void Tap(Kind part) { _button->GetPart(part).button->Press(); }
    // Long enough for a swap of the default 0.2 s to end.
    static void FinishSwap() { RunFrames(20); }
    float Width(Kind part) { return _button->GetPart(part).container->SizeDelta().x; }
    float X(Kind part) { return _button->GetPart(part).container->AnchoredPosition().x; }
    float FullFaceAlpha(Kind part) { return _button->GetPart(part).activeContent->Alpha; }
    float CollapsedFaceAlpha(Kind part) { return _button->GetPart(part).deactiveContent->Alpha; }
    bool GroupInteractable() { return _button->CanvasGroup->Interactable; }
    // The wide part has its full face, the narrow one its collapsed face; the wide one on top.
    void ExpectSettled(Kind wide) {
        const Kind narrow = wide == Kind::Currency ? Kind::Rewarded : Kind::Currency;
        EXPECT_EQ(_button->ActivePart, wide);
        EXPECT_FALSE(_button->IsSwitching());
        EXPECT_FLOAT_EQ(Width(wide), 300.f);
        EXPECT_FLOAT_EQ(Width(narrow), 120.f);
        EXPECT_FLOAT_EQ(FullFaceAlpha(wide), 1.f);
        EXPECT_FLOAT_EQ(CollapsedFaceAlpha(wide), 0.f);
        EXPECT_FLOAT_EQ(FullFaceAlpha(narrow), 0.f);
        EXPECT_FLOAT_EQ(CollapsedFaceAlpha(narrow), 1.f);
        Platform::Transform& wideTransform = _button->GetPart(wide).container->GetTransform();
        // The last sibling is drawn over the others, so the wide part has to be moved to the end
        // of its parent's children by each swap.
        EXPECT_EQ(wideTransform.SiblingIndex(), wideTransform.Parent()->ChildCount() - 1);
    }

    // Not owned: the scene object holds the component. The pointer is stale once a test destroys
    // that object, until the next Make replaces it.
    CurrencyOrRewardedButton* _button = nullptr;
    // Both tallies run on across several Make calls in one test, so a test that loops over cases
    // clears what it compares.
    std::vector<int> _currencyTaps;
    int _rewardedTaps = 0;
};

// The active width is width * active / 100, and the other is width * (100 - active + overlap) /
// 100, both rounded down and kept at 0 or more. For 400 with 80/10 that gives 320 and 400 * 30 /
// 100 = 120.
TEST_F(CurrencyOrRewardedButtonTest, PartWidthsFollowThePercentagesAndNeverGoNegative) {
    struct Case {
        float Width;
        int Active, Overlap;
        float ActiveWidth, DeactiveWidth;
    };
    // Every ordered comparison with NaN is false, so a plain "below 0" test would let it through.
    // The row expects 0 instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {400.f, 75, 5, 300.f, 120.f},
        {401.f, 75, 5, 300.f, 120.f},   // floors: 300.75 and 120.3
        {400.f, 80, 10, 320.f, 120.f},
        {0.f, 75, 5, 0.f, 0.f},
        {-50.f, 75, 5, 0.f, 0.f},
        {nan, 75, 5, 0.f, 0.f},
        {400.f, 150, 5, 600.f, 0.f},    // a deactive share below 0 is 0
        {400.f, 75, std::numeric_limits<int>::max(), 300.f, 8.5899345e9f}, // wide, not wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.Width) + ", " + std::to_string(c.Active) + "/" + std::to_string(c.Overlap));
        EXPECT_FLOAT_EQ(CurrencyOrRewardedButton::ActiveWidthFor(c.Width, c.Active), c.ActiveWidth);
        EXPECT_FLOAT_EQ(CurrencyOrRewardedButton::DeactiveWidthFor(c.Width, c.Active, c.Overlap), c.DeactiveWidth);
    }
}

TEST_F(CurrencyOrRewardedButtonTest, StartsWithTheRewardedPartWideOnTheLeftAndTheGoldPartNarrowOnTheRight) {
    CurrencyOrRewardedButton& button = Make(400.f);
    EXPECT_TRUE(button.IsInitialized);
    EXPECT_TRUE(button.IsActive);
    EXPECT_TRUE(GroupInteractable());
    EXPECT_FLOAT_EQ(button.ActivePartWidth(), 300.f);
    EXPECT_FLOAT_EQ(button.DeactivePartWidth(), 120.f);
    ExpectSettled(Kind::Rewarded);
    // Each part hugs its own edge: they overlap by 5 % (20 units) in the middle.
    EXPECT_FLOAT_EQ(X(Kind::Rewarded), 150.f);
    // The gold part's centre lies 60 left of the right edge, so it spans 280 to 400, while the
    // rewarded part spans 0 to 300. They share 280 to 300.
    EXPECT_FLOAT_EQ(X(Kind::Currency), -60.f);
}

TEST_F(CurrencyOrRewardedButtonTest, TheFirstTapOnTheNarrowPartOnlySwapsAndTheSecondPays) {
    CurrencyOrRewardedButton& button = Make();
    button.SetCurrencyPrice(1500);
    EXPECT_EQ(button.currencyPriceText->GetText(), "1.5k <sprite=2>");

    Tap(Kind::Currency);
    EXPECT_TRUE(_currencyTaps.empty());
    EXPECT_EQ(_rewardedTaps, 0);
    EXPECT_TRUE(button.IsSwitching());
    // Switching the whole group off blocks both parts at once, which is why the second tap below
    // must have no effect.
    EXPECT_FALSE(GroupInteractable());
    Tap(Kind::Currency); // ignored while swapping
    EXPECT_TRUE(_currencyTaps.empty());

    FinishSwap();
    ExpectSettled(Kind::Currency);
    // The parts change width but keep their sides: gold now spans 100 to 400 and the rewarded part
    // 0 to 120, again sharing 20 units.
    EXPECT_FLOAT_EQ(X(Kind::Currency), -150.f);
    EXPECT_FLOAT_EQ(X(Kind::Rewarded), 60.f);
    EXPECT_TRUE(GroupInteractable());

    Tap(Kind::Currency);
    // The event carries the exact price, not the shortened "1.5k" on the label.
    EXPECT_EQ(_currencyTaps, std::vector<int>{1500});
    EXPECT_EQ(_rewardedTaps, 0);

    // And back: the narrow rewarded part swaps first, then reports.
    Tap(Kind::Rewarded);
    EXPECT_EQ(_rewardedTaps, 0);
    FinishSwap();
    ExpectSettled(Kind::Rewarded);
    Tap(Kind::Rewarded);
    EXPECT_EQ(_rewardedTaps, 1);
    EXPECT_EQ(_currencyTaps.size(), 1u);
}

// The narrow part is 120 wide but 20 of that lies under the wide part, so its collapsed face has
// to fit the remaining 100. Both arrangements are checked, since the covered strip changes side
// with the swap.
TEST_F(CurrencyOrRewardedButtonTest, TheNarrowPartShowsItsWholeCollapsedFaceBesideTheWidePart) {
    CurrencyOrRewardedButton& button = Make(400.f);
    button.SetCurrencyPrice(1500);
    EXPECT_EQ(button.currencyCollapsedPriceText->GetText(), "1.5k\n<sprite=2>") << "the amount over the gold icon";
    EXPECT_FLOAT_EQ(button.OverlapWidth(), 20.f);
    // Screen rectangles put both parts in one coordinate space; their anchored positions are
    // measured from opposite edges and can't be compared directly.
    auto screenRect = [](const Platform::Component& c) { return Platform::RectTransform::Of(c.Object()).ScreenRect(); };
    for (Kind wide : {Kind::Rewarded, Kind::Currency}) {
        SCOPED_TRACE(wide == Kind::Rewarded ? "rewarded wide" : "gold wide");
        // The rewarded part is wide from the start, so the first round needs no swap. Tapping a
        // part that is already wide would report a tap instead.
        if (button.ActivePart != wide) {
            Tap(wide);
            FinishSwap();
        }
        const Kind narrow = wide == Kind::Currency ? Kind::Rewarded : Kind::Currency;
        const Platform::Rect widePart = screenRect(*button.GetPart(wide).container);
        const Platform::Rect narrowPart = screenRect(*button.GetPart(narrow).container);
        const Platform::Rect face = screenRect(*button.GetPart(narrow).deactiveContent);
        // Inside its own part, and entirely out from under the wide part drawn over it.
        EXPECT_GE(face.x, narrowPart.x - 0.01f);
        EXPECT_LE(face.x + face.width, narrowPart.x + narrowPart.width + 0.01f);
        // The wide part may be on either side, so the face passes if it ends before that part
        // begins or begins after it ends.
        const bool clear = face.x + face.width <= widePart.x + 0.01f || face.x >= widePart.x + widePart.width - 0.01f;
        EXPECT_TRUE(clear) << "face " << face.x << ".." << face.x + face.width << ", wide part " << widePart.x << ".."
                           << widePart.x + widePart.width;
        // A face of zero width would pass the position checks above while showing nothing.
        EXPECT_GT(face.width, 0.f);
        // Its label fits that strip.
        Platform::Text* label = button.GetPart(narrow).deactiveContent->GetComponentInChildren<Platform::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->Layout().Overflows) << label->GetText();
    }
}

TEST_F(CurrencyOrRewardedButtonTest, TheActiveStateSetDuringASwapAppliesAtItsEnd) {
    for (bool lastState : {true, false}) {
        SCOPED_TRACE(lastState ? "enabled again" : "disabled");
        Make();
        Tap(Kind::Currency);
        ASSERT_TRUE(_button->IsSwitching());
        // The opposite state goes in first, so the test fails if the first request wins or if the
        // two are merged.
        _button->SetActiveState(!lastState);
        _button->SetActiveState(lastState);
        EXPECT_FALSE(GroupInteractable()) << "not before the swap ends";
        FinishSwap();
        EXPECT_EQ(GroupInteractable(), lastState);
        EXPECT_EQ(_button->IsActive, lastState);
        _button->Object().Destroy();
        RunFrames(1);
    }
}

TEST_F(CurrencyOrRewardedButtonTest, TheRewardedPartIsUsableOnlyWhileAnAdvertisementIsReady) {
    // Set before Make, so the button has to read the current readiness while it is set up; no
    // change event follows to correct it.
    SetMarketingRewardedReady(false);
    CurrencyOrRewardedButton& button = Make();
    EXPECT_FALSE(button.rewardedPart.button->Interactable());

    Tap(Kind::Rewarded); // wide but disabled: nothing
    EXPECT_EQ(_rewardedTaps, 0);
    Tap(Kind::Currency); // the gold part can still be chosen
    FinishSwap();
    EXPECT_EQ(button.ActivePart, Kind::Currency);
    Tap(Kind::Rewarded); // narrow and disabled: no way back
    EXPECT_FALSE(button.IsSwitching());
    EXPECT_EQ(button.ActivePart, Kind::Currency);

    SetMarketingRewardedReady(true);
    // No frame runs after the readiness change, so the part has to respond to the event itself
    // rather than to a later update.
    EXPECT_TRUE(button.rewardedPart.button->Interactable());
    Tap(Kind::Rewarded);
    FinishSwap();
    EXPECT_EQ(button.ActivePart, Kind::Rewarded);
    Tap(Kind::Rewarded);
    EXPECT_EQ(_rewardedTaps, 1);

    SetMarketingRewardedReady(false);
    EXPECT_FALSE(button.rewardedPart.button->Interactable());
}

// Whatever stops the tweens, the button must jump to the end state of the swap. Otherwise it would
// stay half-sized with its group switched off, and no tap could free it.
TEST_F(CurrencyOrRewardedButtonTest, ASwapCutShortLeavesTheButtonFinishedAndUsable) {
    struct Case {
        const char* Name;
        std::function<void(CurrencyOrRewardedButton&)> Cut;
    };
    const Case cases[] = {
        {"every tween killed (map change)", [](CurrencyOrRewardedButton&) { Platform::Tweens::KillAll(); }},
        {"object deactivated", [](CurrencyOrRewardedButton& b) { b.Object().SetActive(false); }},
        {"parent deactivated", [](CurrencyOrRewardedButton& b) { b.Object().Parent()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        _currencyTaps.clear();
        CurrencyOrRewardedButton& button = Make();
        button.SetCurrencyPrice(7);
        RunFrames(1);
        Tap(Kind::Currency);
        RunFrames(3); // part-way
        ASSERT_TRUE(button.IsSwitching());
        c.Cut(button);
        // Checked with no frame in between, so the cut itself has to finish the swap.
        ExpectSettled(Kind::Currency);
        EXPECT_TRUE(GroupInteractable());

        button.Object().SetActive(true);
        button.Object().Parent()->SetActive(true);
        // Enough frames for a whole swap, so a tween that survived the cut or started again on
        // reactivation would show up as a changed layout.
        RunFrames(20);
        ExpectSettled(Kind::Currency);
        Tap(Kind::Currency);
        // One tap is enough to pay, because the cut swap already left the gold part wide.
        EXPECT_EQ(_currencyTaps, std::vector<int>{7});
        button.Object().Parent()->Destroy();
        RunFrames(1);
    }
}

TEST_F(CurrencyOrRewardedButtonTest, DestroyedMidSwapItLeavesNoListenerBehind) {
    CurrencyOrRewardedButton& button = Make();
    Tap(Kind::Currency);
    RunFrames(2);
    button.Object().Destroy();
    RunFrames(20); // the swap's tweens end with the object; nothing writes to it afterwards
    EXPECT_EQ(Platform::Tweens::ActiveCount(), 0);
    // The readiness event reaches no destroyed button.
    SetMarketingRewardedReady(false);
    SetMarketingRewardedReady(true);
    // The advertisement service outlives the button, so a subscription left behind would call into
    // a destroyed object at the next readiness change.
    EXPECT_FALSE(KaltroGames::Marketing::MarketingManager::Ads()->OnRewardedReadyStateChanged.HasSubscribers());
}

} // namespace
