#pragma once
// LocalStorePurchaseSheet: the local purchase simulator's confirmation sheet, built with the
// interface toolkit on a canvas of its own above every screen of the game: a dimmed
// backdrop that takes every tap, a card with a "TEST STORE" badge, the product's title and
// description, its price, and four buttons: Buy, Pending (the purchase waits for an
// approval), Fail (the store reports an error) and Cancel (the player backs out). A purchase
// waiting for approval shows the sheet again with Approve and Decline.
//
// The buttons are ordinary toolkit buttons, so pointer input reaches them in a window and in
// headless runs alike (scripted input); ButtonScreenPoint tells a script where to tap.
// Choose() presses a button from code. Each answer hides the sheet and raises OnChoice once.
// The sheet's objects are made when it is first shown (in the live scene) and made again
// after a scene change destroyed them; the sheet destroys them when it goes.
#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {
class Button;
class SceneObject;
class Text;
} // namespace Platform

namespace KaltroGames::Marketing::InAppPurchase {

class LocalStorePurchaseSheet {
public:
    enum class Choice { Buy = 0, Pending = 1, Fail = 2, Cancel = 3, Approve = 4, Decline = 5 };
    enum class Mode { Hidden = 0, Offer = 1, WaitingApproval = 2 };

    static constexpr int CanvasSortOrder = 1000;
    static constexpr std::string_view BadgeText = "TEST STORE";

    LocalStorePurchaseSheet() = default;
    ~LocalStorePurchaseSheet();
    LocalStorePurchaseSheet(const LocalStorePurchaseSheet&) = delete;
    LocalStorePurchaseSheet& operator=(const LocalStorePurchaseSheet&) = delete;

    // The offer of a product: Buy, Pending, Fail, Cancel.
    void ShowOffer(std::string_view title, std::string_view description, std::string_view priceText);
    // A purchase waiting for approval: Approve, Decline.
    void ShowWaitingForApproval(std::string_view title, std::string_view priceText);
    // Hides without an answer.
    void Hide();

    Mode CurrentMode() const { return _mode; }
    bool IsShown() const;
    // The texts shown now.
    std::string TitleText() const;
    std::string PriceText() const;
    std::string DescriptionText() const;

    // Presses the button of the choice (only a button shown now answers).
    void Choose(Choice choice);
    // The screen point (pixels, lower-left origin) of the middle of a button shown now;
    // false when that button is not on screen.
    bool ButtonScreenPoint(Choice choice, Platform::Vector2& point) const;
    Platform::Button* ButtonFor(Choice choice) const;

    // The answer (once per show).
    Platform::Event<Choice> OnChoice;

private:
    static constexpr std::size_t ChoiceCount = 6;

    void EnsureBuilt();
    void Show(Mode mode, std::string_view title, std::string_view description, std::string_view priceText,
              std::string_view message);
    void Answer(Choice choice);
    void DestroyObjects();

    Mode _mode = Mode::Hidden;
    Platform::Ref<Platform::SceneObject> _root;
    Platform::Ref<Platform::Text> _title;
    Platform::Ref<Platform::Text> _description;
    Platform::Ref<Platform::Text> _price;
    Platform::Ref<Platform::Text> _message;
    std::array<Platform::Ref<Platform::Button>, ChoiceCount> _buttons;
};

} // namespace KaltroGames::Marketing::InAppPurchase
