// Buttons and the toggle that shrink while pressed: settling, time scale, disabled look, the
// toggle's sprites and the knob that slides with its value.
#include "KitTestScene.h"

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/GenericExtendedButton.h"
#include "core/ui/kit/ImageToggle.h"
#include "core/ui/kit/ToggleKnob.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/ToggleGroup.h"

using namespace Platform;

namespace KitTest {
namespace {

class PressScaleTest : public KitTestScene {};

// Reads x alone, which is enough here because the tests give x and y the same scale.
float ScaleX(const Component& c) { return c.GetTransform().LocalScale().x; }

// One button type at one time scale. ExpectMoves is false only for the extended button at time
// scale 0: it animates by game time, while the generic button keeps moving when the game is
// paused.
struct ButtonCase {
    const char* Name;
    bool Extended;
    float TimeScale;
    // The press factor multiplies the scale the button had when it was created, so a button
    // created at 2 shrinks to 2 * 0.92 = 1.84 and returns to 2, not to 1.
    float CreationScale;
    bool ExpectMoves;  // while pressed at this time scale
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.Name; }


class ButtonPressTest : public KitTestScene, public ::testing::WithParamInterface<ButtonCase> {};

// Follows one press from start to rest and back. The target factor changes at once with the
// pointer, while the visible scale needs frames to follow it, so the two are checked separately.
TEST_P(ButtonPressTest, ShrinksWhilePressedAndGrowsBackOnRelease) {
    const ButtonCase& c = GetParam();
    RectTransform& rect = MakeRect("Button", {300.f, 120.f});
    rect.SetLocalScale({c.CreationScale, c.CreationScale, 1.f});
    rect.Object().AddComponent<Image>();
    GenericButton* button = c.Extended ? rect.Object().AddComponent<GenericExtendedButton>()
                                       : rect.Object().AddComponent<GenericButton>();
    Frames(1);
    // Taken once, before the press, so the pointer goes down and up at the same point even though
    // the button has shrunk in between.
    const Vector2 at = Centre(rect);
    Time::SetTimeScale(c.TimeScale);

    PointerDown(at);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    EXPECT_FLOAT_EQ(button->TargetScaleFactor(), GenericButton::PressScaleFactor);
    Frames(3);
    // A button that was held still gets normal time back here while the pointer is still down. The
    // frames below then show that the press was remembered and carries on from where it stopped.
    if (!c.ExpectMoves) {
        EXPECT_FLOAT_EQ(ScaleX(*button), c.CreationScale) << "held still at time scale 0";
        Time::SetTimeScale(1.f);
    } else {
        EXPECT_LT(ScaleX(*button), c.CreationScale) << "on its way down after a few frames";
    }
    Frames(30);
    EXPECT_NEAR(ScaleX(*button), c.CreationScale * 0.92f, 1e-3f);

    // The release happens at the case's own time scale. Only the case that can't move then returns
    // to normal time, so the paused generic button also has to grow back while paused.
    Time::SetTimeScale(c.TimeScale);
    PointerUp(at);
    if (!c.ExpectMoves) Time::SetTimeScale(1.f);
    Frames(30);
    EXPECT_NEAR(ScaleX(*button), c.CreationScale, 1e-3f);
    EXPECT_FLOAT_EQ(button->CurrentScaleFactor(), 1.f) << "settles exactly";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPressTest,
    ::testing::Values(ButtonCase{"Generic", false, 1.f, 1.f, true},
                      ButtonCase{"GenericPaused", false, 0.f, 1.f, true},
                      ButtonCase{"GenericScaledAtCreation", false, 1.f, 2.f, true},
                      ButtonCase{"Extended", true, 1.f, 1.f, true},
                      ButtonCase{"ExtendedPaused", true, 0.f, 1.f, false},
                      ButtonCase{"ExtendedScaledAtCreation", true, 1.f, 1.5f, true}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.Name); });

// Both buttons are disabled in the same way, and ten frames give a fading tint time to show. The
// generic button must stay white although its Transition field says ColorTint, so that field alone
// doesn't tell whether a tint is drawn.
TEST_F(PressScaleTest, GenericButtonShowsNoToolkitTransitionButExtendedDoes) {
    GenericButton* plain = UiTheme::MakeButton(Root(), "Plain", "Go");
    RectTransform& extendedRect = MakeRect("Extended", {300.f, 120.f});
    auto* extendedImage = extendedRect.Object().AddComponent<Image>();
    auto* extended = extendedRect.Object().AddComponent<GenericExtendedButton>();
    // TargetGraphic is held as a more general type, and the tint is read from the Image. The cast
    // gives null for another kind of graphic, which the assertion below turns into a clear
    // failure.
    Image* plainImage = dynamic_cast<Image*>(plain->TargetGraphic.Get());
    ASSERT_NE(plainImage, nullptr);
    ASSERT_EQ(plain->Transition, SelectionTransition::ColorTint) << "the default tint is set but must not run";

    plain->SetInteractable(false);
    extended->SetInteractable(false);
    Frames(10);
    EXPECT_EQ(plainImage->TransitionTint(), Color::White());
    EXPECT_NE(extendedImage->TransitionTint(), Color::White()) << "the toolkit's disabled tint";
    EXPECT_FLOAT_EQ(ScaleX(*plain), 1.f);
}

TEST_F(PressScaleTest, ExtendedButtonShowsItsDisabledImageOnlyWhileDisabled) {
    GenericExtendedButton* button = UiTheme::MakeExtendedButton(Root(), "Buy", "Buy");
    Image* cover = button->DeactiveImage.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->Object().ActiveSelf()) << "hidden while interactable";

    button->SetInteractable(false);
    EXPECT_TRUE(cover->Object().ActiveSelf());
    button->SetInteractable(true);
    EXPECT_FALSE(cover->Object().ActiveSelf());

    // A canvas group that turns interaction off disables it too (seen on the next frame).
    auto* group = Root().Object().AddComponent<CanvasGroup>();
    // SetInteractable changes the cover within the call, but a change of this field is only
    // expected to show after a frame, hence the frame before each check.
    group->Interactable = false;
    Frames(1);
    EXPECT_TRUE(cover->Object().ActiveSelf());
    group->Interactable = true;
    Frames(1);
    EXPECT_FALSE(cover->Object().ActiveSelf());
}

TEST_F(PressScaleTest, ExtendedButtonCreatedDisabledHidesThenShowsItsImage) {
    RectTransform& rect = MakeRect("Button", {300.f, 120.f});
    Image* cover = MakeRect("Cover", {300.f, 120.f}, &rect).Object().AddComponent<Image>();
    // The object is inactive while it is put together, so the button's creation step runs only at
    // SetActive(true), when DeactiveImage and the disabled state are already set. No frame runs
    // after that: hiding the cover and showing it again both have to happen inside the activation.
    rect.Object().SetActive(false);
    rect.Object().AddComponent<Image>();
    auto* button = rect.Object().AddComponent<GenericExtendedButton>();
    button->DeactiveImage = Ref<Image>(cover);
    button->SetInteractable(false);
    rect.Object().SetActive(true);
    EXPECT_TRUE(cover->Object().ActiveSelf()) << "creation hides it, the first state shows it";
}

// Guards the order inside activation: the button has to record its default sprite before the first
// state change swaps in the disabled one. The other way round, the disabled sprite would be kept
// as the default and enabling the button could not bring its own sprite back.
TEST_F(PressScaleTest, ExtendedButtonCreatedDisabledRecordsItsOwnSpriteNotTheSwappedOne) {
    // Two different radii, so that the sprites compare as unequal and a swap can be seen.
    const Sprite own = Sprites::Circle(30), disabled = Sprites::Circle(34);
    RectTransform& rect = MakeRect("Button", {300.f, 120.f});
    rect.Object().SetActive(false);
    auto* image = rect.Object().AddComponent<Image>();
    image->SetSprite(own);
    auto* button = rect.Object().AddComponent<GenericExtendedButton>();
    button->Transition = SelectionTransition::SpriteSwap;
    button->SpriteStates.Disabled = disabled;
    button->SetInteractable(false);
    rect.Object().SetActive(true);
    EXPECT_EQ(image->GetSprite(), disabled) << "the toolkit's sprite swap ran";
    EXPECT_EQ(button->DefaultSprite(), own);
    button->SetInteractable(true);
    EXPECT_EQ(image->GetSprite(), own);
}

TEST_F(PressScaleTest, ThemeButtonHasItsLabelAndShrinksWithIt) {
    GenericButton* button = UiTheme::MakeButton(Root(), "Play", "PLAY", UiTheme::ButtonPrimary);
    Text* label = UiTheme::ButtonLabel(*button);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "PLAY");
    EXPECT_FALSE(label->RaycastTarget) << "the label must not steal the press";
    Frames(1);
    const RectTransform& rect = *button->Object().GetComponent<RectTransform>();
    const float width = rect.ScreenRect().width;
    EXPECT_NEAR(width, UiTheme::ButtonSize.x, 0.5f);
    PointerDown(Centre(rect));
    Frames(40);
    // The label is as wide as the button and has no press animation of its own here. It shrinks
    // because it takes on the button's scale, so its drawn width also falls to 0.92 of the start.
    EXPECT_NEAR(label->GetRectTransform().ScreenRect().width, width * 0.92f, 0.5f);
    // An empty text creates no label at all, so callers of ButtonLabel have to expect null for
    // icon buttons.
    EXPECT_EQ(UiTheme::ButtonLabel(*UiTheme::MakeButton(Root(), "Icon", "")), nullptr);
}

class ImageToggleTest : public KitTestScene {
protected:
    // The base set-up runs first because Root() is used right after it. If the assertion fails,
    // GoogleTest skips the test body, so the tests can use image without checking it for null.
    void SetUp() override {
        KitTestScene::SetUp();
        _off = Sprites::Circle(32);
        _on = Sprites::Circle(48);
        _disabled = Sprites::Circle(40);
        toggle = UiTheme::MakeToggle(Root(), "Sound", _off, _on);
        image = dynamic_cast<Image*>(toggle->TargetGraphic.Get());
        ASSERT_NE(image, nullptr);
        Frames(1);
    }
    // Presses and releases at one point with no frame in between. What a test checks straight
    // after a click therefore has to be updated by the pointer events themselves.
    void Click() {
        const Vector2 at = Centre(image->GetRectTransform());
        PointerDown(at);
        PointerUp(at);
    }

    Sprite _off, _on, _disabled;
    ImageToggle* toggle = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageToggleTest, ClicksSwapBetweenCreationAndSelectedSprites) {
    EXPECT_EQ(toggle->DefaultSprite(), _off);
    EXPECT_EQ(image->GetSprite(), _off);
    bool last = false;
    toggle->OnValueChanged.Subscribe([&](bool on) { last = on; });

    Click();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(last);
    EXPECT_EQ(image->GetSprite(), _on);
    Frames(2);
    EXPECT_EQ(image->GetSprite(), _on) << "the release's state change keeps it";

    Click();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(image->GetSprite(), _off);
}

// Walks through the order of precedence: the disabled sprite, if there is one, comes before the on
// or off sprite. A value set meanwhile is kept and shows as soon as the toggle is enabled again.
TEST_F(ImageToggleTest, DisabledSpriteWinsWhileDisabledAndValueSetFromCodeShows) {
    toggle->SpriteStates.Disabled = _disabled;
    toggle->SetInteractable(false);
    EXPECT_EQ(image->GetSprite(), _disabled);
    Click();
    EXPECT_FALSE(toggle->IsOn()) << "a disabled toggle ignores clicks";
    EXPECT_EQ(image->GetSprite(), _disabled);

    toggle->SetIsOnWithoutNotify(true);
    Frames(1);
    EXPECT_EQ(image->GetSprite(), _disabled);
    toggle->SetInteractable(true);
    EXPECT_EQ(image->GetSprite(), _on);

    // Loaded settings switch it from code: the sprite follows by the next frame.
    toggle->SetIsOnWithoutNotify(false);
    Frames(1);
    EXPECT_EQ(image->GetSprite(), _off);

    // Without a disabled sprite the on / off sprite stays while disabled.
    toggle->SpriteStates.Disabled = Sprite();
    toggle->SetInteractable(false);
    EXPECT_EQ(image->GetSprite(), _off);
}

TEST_F(ImageToggleTest, GroupThatKeepsItOnShowsTheOnSprite) {
    auto* group = Root().Object().AddComponent<ToggleGroup>();
    group->AllowSwitchOff = false;
    toggle->SetGroup(group);
    toggle->SetIsOn(true);
    Frames(1);
    // This click asks to switch off the toggle that the group has to keep on. The value is
    // refused, so a sprite changed on the click alone, without reading the value back, would
    // wrongly show off.
    Click();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(image->GetSprite(), _on);
}

TEST_F(ImageToggleTest, ImageAddedAfterTheToggleStillGivesTheOffSprite) {
    RectTransform& rect = MakeRect("Late", {120.f, 80.f});
    // The toggle from SetUp is still on the canvas, so this one is moved 400 units up to keep the
    // presses on the right one.
    rect.SetAnchoredPosition({0.f, 400.f});
    // Added to an active object before its image, so there is no sprite to record at creation. The
    // off sprite has to be picked up later, before the first click replaces it with the selected
    // one.
    auto* late = rect.Object().AddComponent<ImageToggle>();
    auto* lateImage = rect.Object().AddComponent<Image>();
    lateImage->SetSprite(_off);
    late->SpriteStates.Selected = _on;
    Frames(1);
    const Vector2 at = Centre(rect);
    PointerDown(at);
    PointerUp(at);
    EXPECT_TRUE(late->IsOn());
    EXPECT_EQ(lateImage->GetSprite(), _on);
    PointerDown(at);
    PointerUp(at);
    EXPECT_EQ(lateImage->GetSprite(), _off);
}

TEST_F(ImageToggleTest, PressScaleUsesGameTime) {
    const Vector2 at = Centre(image->GetRectTransform());
    // Unlike the generic button, the toggle shrinks by game time. Twenty frames at time scale 0
    // leave it at full size, and the press still held then plays once time runs again.
    Time::SetTimeScale(0.f);
    PointerDown(at);
    Frames(20);
    EXPECT_FLOAT_EQ(ScaleX(*toggle), 1.f);
    Time::SetTimeScale(1.f);
    Frames(30);
    EXPECT_NEAR(ScaleX(*toggle), 0.92f, 1e-3f);
    PointerUp(at);
    Frames(30);
    EXPECT_NEAR(ScaleX(*toggle), 1.f, 1e-3f);
    EXPECT_TRUE(toggle->IsOn()) << "the press and release clicked it";
}


class ToggleKnobTest : public KitTestScene {
protected:
    void SetUp() override {
        KitTestScene::SetUp();
        toggle = UiTheme::MakeToggle(Root(), "Sound");
        knob = ToggleKnob::Create(*toggle, 12.f);
        Frames(1);
    }
    // The knob's centre relative to the track's centre, in canvas units.
    float KnobOffset() const {
        // Measured from the track's centre, so the off and on positions are mirror images with
        // opposite signs. A 160 by 80 track with an inset of 12 would have a 56 wide knob, 40 left
        // of the centre when off and 40 right of it when on.
        return RectTransform::Of(knob->Object()).ScreenRect().Center().x -
               RectTransform::Of(toggle->Object()).ScreenRect().Center().x;
    }
    void Click() {
        const Vector2 at = Centre(RectTransform::Of(toggle->Object()));
        PointerDown(at);
        PointerUp(at);
    }

    ImageToggle* toggle = nullptr;
    ToggleKnob* knob = nullptr;
};

TEST_F(ToggleKnobTest, SitsInsideTheTrackAtTheEndOfTheValueAndSlidesOverOnAClick) {
    const Rect track = RectTransform::Of(toggle->Object()).ScreenRect();
    const Rect off = RectTransform::Of(knob->Object()).ScreenRect();
    // Round, inset from the track's left end and its top and bottom.
    EXPECT_NEAR(off.width, off.height, 0.01f);
    // The knob is inset by 12 at the top and at the bottom, hence 24 less than the track's height.
    EXPECT_NEAR(off.height, track.height - 24.f, 0.01f);
    EXPECT_NEAR(off.x, track.x + 12.f, 0.01f);
    EXPECT_EQ(knob->knobImage->GetColor(), knob->offColor);
    EXPECT_FALSE(knob->knobImage->RaycastTarget) << "clicks reach the toggle";

    Click();
    ASSERT_TRUE(toggle->IsOn());
    Frames(1);
    // One frame after the click the position has to lie strictly between the ends: 0 would mean it
    // hasn't started and 1 that it jumped.
    EXPECT_GT(knob->Position(), 0.f);
    EXPECT_LT(knob->Position(), 1.f) << "it slides, it does not jump";
    Frames(30);
    EXPECT_FLOAT_EQ(knob->Position(), 1.f);
    const Rect on = RectTransform::Of(knob->Object()).ScreenRect();
    EXPECT_NEAR(on.x + on.width, track.x + track.width - 12.f, 0.01f) << "at the right end";
    EXPECT_NEAR(KnobOffset(), -(off.Center().x - track.Center().x), 0.01f);
    EXPECT_EQ(knob->knobImage->GetColor(), knob->onColor);

    Click();
    Frames(30);
    EXPECT_FLOAT_EQ(knob->Position(), 0.f);
    EXPECT_NEAR(RectTransform::Of(knob->Object()).ScreenRect().x, off.x, 0.01f);
}

TEST_F(ToggleKnobTest, FollowsValuesSetFromCodeWhilePausedAndSnapsWhenShown) {
    // The settings popup sets the stored switches while the game may be paused.
    Time::SetTimeScale(0.f);
    toggle->SetIsOnWithoutNotify(true);
    Frames(30);
    EXPECT_FLOAT_EQ(knob->Position(), 1.f) << "unscaled time moves it";

    // A popup shown again puts the knob in place at once.
    toggle->Object().SetActive(false);
    toggle->SetIsOnWithoutNotify(false);
    toggle->Object().SetActive(true);
    EXPECT_FLOAT_EQ(knob->Position(), 0.f);
}

} // namespace
} // namespace KitTest
