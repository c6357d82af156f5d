/*
 * Checks the timing and visibility of the toast, the power-up card and the money limit label. Each
 * test drives a widget through its public calls, then steps hand-picked frame lengths that land on
 * the borders between the phases of its animation. Toasts go through a static call that depends on
 * a registered instance, so the tests cover the time before Initialize and after destruction too.
 * For both the toast and the card, a second show during the first must restart the animation
 * without the old one ending the new.
 */
#include <string>

#include "HudTestScene.h"
#include "core/ui/hud/LevelMoneyLimitWidget.h"
#include "core/ui/hud/MessageNotificationItem.h"
#include "core/ui/hud/MessageNotificationWidget.h"
#include "core/ui/hud/PowerUpInfoWidget.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;
using HudTest::HudTestScene;

namespace {

class MessageNotificationTest : public HudTestScene {
protected:
    // Creates the widget but leaves Initialize to the tests, since one of them needs the state
    // before it.
    void SetUp() override {
        HudTestScene::SetUp();
        widget = MessageNotificationWidget::Create(Root());
    }
    MessageNotificationWidget* widget = nullptr;
};

TEST_F(MessageNotificationTest, ToastBeforeInitialisationIsAnErrorLine) {
    // The capture has to exist before the call whose log line it checks.
    LogCapture log;
    MessageNotificationWidget::ShowNotification(MessageNotificationItem::MessageType::Error, "Board at Numbo is full!");
    EXPECT_TRUE(log.Contains("Message notification widget not initialized yet for message Board at Numbo is full!",
                             LogLevel::Error));
    EXPECT_EQ(widget->Item(), nullptr) << "nothing made, nothing shown";
}

TEST_F(MessageNotificationTest, ToastPopsInHoldsAndFadesWithOnlyItsKindOfLabel) {
    widget->Initialize();
    // The static ShowNotification takes no widget argument, so this registration is what lets it
    // find one.
    ASSERT_EQ(MessageNotificationWidget::Instance, widget);
    MessageNotificationItem* item = widget->Item();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Object().Parent(), &widget->Object());
    EXPECT_EQ(item->canvasGroup->Alpha, 0.f);
    EXPECT_FALSE(item->canvasGroup->Interactable);
    EXPECT_FALSE(item->canvasGroup->BlocksRaycasts);

    MessageNotificationWidget::ShowNotification(MessageNotificationItem::MessageType::Error, "Board at Numbo is full!");
    EXPECT_FALSE(item->infoText->Object().ActiveSelf());
    EXPECT_FALSE(item->warningText->Object().ActiveSelf());
    ASSERT_TRUE(item->errorText->Object().ActiveSelf());
    EXPECT_EQ(item->errorText->GetText(), "Board at Numbo is full!");
    const Vector3 expected = widget->defaultPosition->GetTransform().Position();
    EXPECT_NEAR(item->GetTransform().Position().x, expected.x, 1e-3f);
    EXPECT_NEAR(item->GetTransform().Position().y, expected.y, 1e-3f);
    // The pop starts at half scale in the same call, before a frame has run.
    EXPECT_FLOAT_EQ(item->GetTransform().LocalScale().x, 0.5f);

    // One frame of 0.25 s covers the whole pop, from scale 0.5 to 1 and from alpha 0 to 1.
    Frames(1, 0.25);
    EXPECT_NEAR(item->GetTransform().LocalScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(item->canvasGroup->Alpha, 1.f, 1e-4f);
    Frames(1, 0.25);
    Frames(4, 0.25);  // 1.25 s after the pop: still held
    EXPECT_NEAR(item->canvasGroup->Alpha, 1.f, 1e-4f);
    Frames(2, 0.25);
    // The frames add up to 2.05 s since the toast was shown: 0.25 + 0.25 + 1.0 + 0.5 + 0.05. By
    // then the hold and the fade are both over.
    Frames(1, 0.05);
    EXPECT_EQ(item->canvasGroup->Alpha, 0.f);
    EXPECT_FALSE(item->IsShowing());

    // Another type value shows no label at all.
    MessageNotificationWidget::ShowNotification(static_cast<MessageNotificationItem::MessageType>(7), "?");
    EXPECT_FALSE(item->infoText->Object().ActiveSelf());
    EXPECT_FALSE(item->warningText->Object().ActiveSelf());
    EXPECT_FALSE(item->errorText->Object().ActiveSelf());
}

TEST_F(MessageNotificationTest, ASecondToastRestartsFromHalfScale) {
    widget->Initialize();
    MessageNotificationItem* item = widget->Item();
    MessageNotificationWidget::ShowNotification(MessageNotificationItem::MessageType::Info, "Reach Map 5 to Unlock");
    Frames(1, 0.25);
    Frames(1, 0.5);
    // The first toast is 0.75 s old and fully visible here, so scale and alpha must jump back to
    // their start values rather than carry on from where they were.
    MessageNotificationWidget::ShowNotification(MessageNotificationItem::MessageType::Warning, "Careful");
    EXPECT_FLOAT_EQ(item->GetTransform().LocalScale().x, 0.5f);
    EXPECT_EQ(item->canvasGroup->Alpha, 0.f);
    EXPECT_TRUE(item->warningText->Object().ActiveSelf());
    EXPECT_FALSE(item->infoText->Object().ActiveSelf());
    // The first toast would have faded by now; the second one holds.
    Frames(5, 0.25);
    // The second toast is 1.25 s old and holding; the first would be at 2 s.
    EXPECT_NEAR(item->canvasGroup->Alpha, 1.f, 1e-4f);
    EXPECT_TRUE(item->IsShowing());
}

TEST_F(MessageNotificationTest, DestroyedWidgetIsNoLongerTheInstance) {
    widget->Initialize();
    widget->Object().Destroy();
    // The instance is checked after a frame has run, not straight after Destroy.
    Frames(1);
    EXPECT_EQ(MessageNotificationWidget::Instance, nullptr);
    LogCapture log;
    MessageNotificationWidget::ShowNotification(MessageNotificationItem::MessageType::Info, "late");
    EXPECT_TRUE(log.Contains("Message notification widget not initialized yet for message late", LogLevel::Error));
}

class PowerUpInfoTest : public HudTestScene {
protected:
    void SetUp() override {
        HudTestScene::SetUp();
        // Three different sprites, so that the clamping test can tell from the picture which index
        // was used.
        sprites = {Sprites::Circle(16), Sprites::RoundedRect(6.f), Sprites::Ring(32, 4.f)};
        card = PowerUpInfoWidget::Create(Root(), sprites);
        card->Initialize();
    }
    Transform& Moving() { return card->cardTransform->GetTransform(); }
    std::vector<Sprite> sprites;
    PowerUpInfoWidget* card = nullptr;
};

TEST_F(PowerUpInfoTest, IndexIsClampedToTheSpriteList) {
    // With three sprites the valid range is 0 to 2: -5 is raised to 0, while 3 and 1000 are
    // lowered to 2.
    const struct {
        int index;
        size_t sprite;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {1000, 2}};
    for (const auto& c : cases) {
        card->Show(c.index);
        EXPECT_EQ(card->powerUpImage->GetSprite(), sprites[c.sprite]) << "index " << c.index;
    }
    // An empty list has no index to clamp to, so Show must get by without choosing a picture.
    card->powerUpSprites.clear();
    card->Show(1);
    EXPECT_TRUE(card->IsVisible()) << "no pictures: the card still plays";
}

TEST_F(PowerUpInfoTest, CardFliesInHoldsAndFliesOutThenCloses) {
    EXPECT_FALSE(card->IsVisible());
    EXPECT_EQ(card->canvasGroup->Alpha, 0.f);
    card->Show(1);
    EXPECT_TRUE(card->IsVisible());
    EXPECT_FLOAT_EQ(Moving().LocalScale().x, 0.7f);
    EXPECT_FLOAT_EQ(Moving().LocalPosition().y, -300.f);
    EXPECT_EQ(card->canvasGroup->Alpha, 0.f);

    Frames(1, 0.3);
    // The alpha is animated to 1.2 and stored unclamped, so a check against 1 would fail here.
    EXPECT_NEAR(card->canvasGroup->Alpha, 1.2f, 1e-4f);
    EXPECT_NEAR(Moving().LocalScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(Moving().LocalPosition().y, 0.f, 1e-3f);
    // Now 0.5 s in: 0.3 s of flying in and 0.2 s of hold, with the card still open.
    Frames(1, 0.2);
    EXPECT_TRUE(card->IsVisible());
    Frames(1, 0.3);
    // The fly-out ends at 0.8 s; one more frame is run before the card is checked as closed.
    Frames(1);
    // The card leaves at +300 after entering from -300, so it keeps moving the same way instead of
    // turning back.
    EXPECT_NEAR(Moving().LocalPosition().y, 300.f, 1e-3f);
    EXPECT_NEAR(Moving().LocalScale().x, 0.7f, 1e-4f);
    EXPECT_FALSE(card->IsVisible());
    EXPECT_EQ(card->canvasGroup->Alpha, 0.f);
}

TEST_F(PowerUpInfoTest, ShowingAgainRestartsTheCard) {
    card->Show(0);
    Frames(1, 0.3);
    card->Show(2);
    EXPECT_TRUE(card->IsVisible()) << "ending the old card must not close the new one";
    EXPECT_FLOAT_EQ(Moving().LocalPosition().y, -300.f);
    EXPECT_EQ(card->canvasGroup->Alpha, 0.f);
    Frames(1, 0.3);
    Frames(1, 0.2);
    // This is 0.5 s into the second card but 0.8 s after the first was shown, when the first would
    // have finished flying out. Anything left running from it would show up here as a closed or
    // faded card.
    EXPECT_TRUE(card->IsVisible());
    EXPECT_NEAR(card->canvasGroup->Alpha, 1.2f, 1e-4f);
}

class LevelMoneyLimitTest : public HudTestScene {};

// Initialize switches the object off, so SetActiveState(true) is needed before the label can be
// seen. SetMoneyLimit puts the "Limit : " prefix in front of the text it is given, so callers pass
// only the amount.
TEST_F(LevelMoneyLimitTest, LabelReadsLimitAndStartsHidden) {
    LevelMoneyLimitWidget* limit = LevelMoneyLimitWidget::Create(Root());
    limit->Initialize();
    EXPECT_TRUE(limit->IsInitialized());
    EXPECT_FALSE(limit->IsActive());
    EXPECT_FALSE(limit->Object().ActiveSelf());
    EXPECT_FALSE(limit->limitText->RaycastTarget);
    limit->SetActiveState(true);
    EXPECT_TRUE(limit->Object().ActiveSelf());
    limit->SetMoneyLimit("10 Million (M)");
    EXPECT_EQ(limit->limitText->GetText(), "Limit : 10 Million (M)");
}

} // namespace
