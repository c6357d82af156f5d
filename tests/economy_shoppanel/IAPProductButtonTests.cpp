// The product buttons: the placement of each source and a source outside the table (an exception
// record, nothing thrown, nothing bought); the HUD's no-ads button hiding itself when the product
// is already owned at start and right after its purchase; two buttons of one non-consumable both
// turning owned; a consumable's button back to Active after each purchase; a button without a
// product staying Disabled; a product update showing it owned; nothing subscribed once it is gone.
#include <string>

#include "economy/shoppanel/IAPProductButton.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/economy_shoppanel/ShopScreensFixture.h"

using namespace Platform;
using State = IAPProductButton::IAPButtonState;
using Source = IAPProductButton::IAPSource;
using Behaviour = IAPProductButton::IAPButtonPurchasedBehaviour;

namespace {

// Builds each button with the no-ads factory whatever its product, so consumables and a null
// product are tested on the same layout.
class IAPProductButtonTest : public ShopScreensTest {
protected:
    IAPProductButton& Button(IAPProduct* product, Behaviour behaviour = Behaviour::Hide, Source source = Source::InGame) {
        IAPProductButton* button = IAPProductButton::CreateNoAdsButton(RectTransform::Of(canvas->Object()));
        // Behaviour and source are set before Initialize, because a product that is already owned
        // puts the button in its purchased state during that call.
        button->purchasedBehaviour = behaviour;
        button->iapSource = source;
        button->Initialize(product);
        return *button;
    }
    static void Tap(IAPProductButton& button) { button.GetButton()->Press(); }
};

TEST_F(IAPProductButtonTest, EachSourceHasItsPlacementAndOneOutsideTheTableIsReportedNotThrown) {
    const std::pair<Source, const char*> table[] = {
        {Source::Shop, "shop"}, {Source::OfferWall, "offerwall"}, {Source::InGame, "in_game"}, {Source::LevelEnd, "level_end"}};
    for (const auto& [source, placement] : table)
        EXPECT_EQ(IAPProductButton::ConvertIAPSourceEnumToOlvastIapSource(source), placement);

    LogCapture log;
    // The exception count runs on across tests, so only the difference is compared.
    const auto exceptions = Log::ExceptionCount();
    std::string text;
    EXPECT_NO_THROW(text = IAPProductButton::ConvertIAPSourceEnumToOlvastIapSource(static_cast<Source>(7)));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(Log::ExceptionCount(), exceptions + 1);
    EXPECT_TRUE(Logged({"Invalid IAP Source: 7. Has no corresponding OlvastSDK.Olvast.IapSource string"}, log));

    // A button with such a source buys nothing.
    IAPProductButton& button = Button(goldPack1.get(), Behaviour::Hide, static_cast<Source>(9));
    // Initialize accepts the unknown source; it only matters on a tap. The button must then stay
    // Active, since a Pending state would wait for a purchase that never started.
    ASSERT_EQ(button.CurrentState(), State::Active);
    Tap(button);
    EXPECT_FALSE(Purchases()->IsPurchaseWaiting());
    EXPECT_EQ(button.CurrentState(), State::Active);
}

TEST_F(IAPProductButtonTest, TheNoAdsButtonHidesWhenTheProductIsOwnedAtStartOrJustBought) {
    // Ownership is recorded before the button exists, so no event announces it and Initialize has
    // to read it.
    noAds->SetLocalIsPurchasedData(true);
    IAPProductButton& owned = Button(noAds.get());
    EXPECT_EQ(owned.CurrentState(), State::Purchased);
    EXPECT_FALSE(Shown(owned.Object()));

    // The same product is made unowned again, so the second button starts from Active and follows
    // the whole purchase.
    noAds->SetLocalIsPurchasedData(false);
    IAPProductButton& fresh = Button(noAds.get());
    EXPECT_EQ(fresh.CurrentState(), State::Active);
    EXPECT_TRUE(Shown(fresh.Object()));
    EXPECT_EQ(fresh.priceText->GetText(), noAds->PriceText());
    Tap(fresh);
    // Pending shows at once, within the tap, before any frame has run.
    EXPECT_EQ(fresh.CurrentState(), State::Pending);
    EXPECT_TRUE(Shown(fresh.pendingImage->Object()));
    EXPECT_TRUE(Shown(fresh.deactiveImage->Object()));
    // The store answers during these frames, so the states below are the result of a finished
    // purchase.
    Frames(3);
    EXPECT_TRUE(noAds->IsPurchased());
    EXPECT_EQ(fresh.CurrentState(), State::Purchased);
    EXPECT_FALSE(Shown(fresh.Object()));
}

// Only the first button is tapped. The second has to learn of the purchase from the events it
// subscribed to, or it would go on offering a product that is already owned.
TEST_F(IAPProductButtonTest, TwoButtonsOfOneNonConsumableBothTurnOwned) {
    IAPProductButton& first = Button(noAds.get(), Behaviour::Disable);
    IAPProductButton& second = Button(noAds.get(), Behaviour::Disable);
    Tap(first);
    Frames(3);
    for (IAPProductButton* button : {&first, &second}) {
        EXPECT_EQ(button->CurrentState(), State::Purchased);
        EXPECT_TRUE(Shown(button->Object())) << "Disable keeps it on screen";
        EXPECT_TRUE(Shown(button->purchasedContent->Object()));
        EXPECT_FALSE(Shown(button->defaultContent->Object()));
        EXPECT_FALSE(button->GetButton()->Interactable());
    }
}

TEST_F(IAPProductButtonTest, AConsumablesButtonIsActiveAgainAfterEveryPurchase) {
    IAPProductButton& button = Button(goldPack1.get());
    // The second round matters: it reaches Pending only if the first purchase left neither the
    // button nor the purchase manager waiting.
    for (int i = 0; i < 2; ++i) {
        Tap(button);
        EXPECT_EQ(button.CurrentState(), State::Pending);
        Frames(3);
        EXPECT_EQ(button.CurrentState(), State::Active) << i;
        EXPECT_TRUE(Shown(button.Object()));
    }
}

TEST_F(IAPProductButtonTest, AButtonWithoutAProductStaysDisabled) {
    IAPProductButton& button = Button(nullptr);
    EXPECT_EQ(button.CurrentState(), State::Disabled);
    // Called by hand to act as a late "store is ready" event, which must not activate a button
    // that has nothing to sell.
    button.InAppPurchase_OnInitializeStatusDone();
    Tap(button);
    EXPECT_EQ(button.CurrentState(), State::Disabled);
    EXPECT_FALSE(Purchases()->IsPurchaseWaiting());
}

TEST_F(IAPProductButtonTest, AProductUpdateShowingItOwnedTurnsTheButtonOwnedAndAGoneButtonLetsGo) {
    IAPProductButton& button = Button(noAds.get(), Behaviour::Disable);
    ASSERT_EQ(button.CurrentState(), State::Active);
    // No purchase runs here, so the product's own update is the only thing that can change the
    // button. Setting the flag and marking the product dirty are separate steps.
    noAds->SetLocalIsPurchasedData(true);
    noAds->MarkAsDirty();
    Frames(1); // the pump raises the product's update
    EXPECT_EQ(button.CurrentState(), State::Purchased);

    // Compared by difference, because the product may have other subscribers besides this button.
    const int before = noAds->OnUpdate.SubscriberCount();
    // A frame follows so that the destruction is complete before the subscriptions are counted.
    // The product and the purchase manager both outlive the button, so any subscription it left
    // behind would call into a destroyed component.
    button.Object().Destroy();
    Frames(1);
    EXPECT_EQ(noAds->OnUpdate.SubscriberCount(), before - 1);
    EXPECT_FALSE(Purchases()->OnPurchaseFinished.IsSubscribed(&button));
    EXPECT_FALSE(Purchases()->OnInitializeStatusChanged.IsSubscribed(&button));
}

} // namespace
