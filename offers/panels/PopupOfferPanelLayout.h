#pragma once
// PopupOfferPanelLayout: the built-in-code look of the popup offer panels, in both display
// styles: a root over the whole screen with its canvas group, the card (centred, or a sheet at
// the bottom), a title, the rays behind the offer's icon, the value text, the claim (two-part
// gold-or-watch button, watch-only button or none) and the decline button under it, with the
// shine sweeping over the card. Each kind adds its own content into Parts::Content.
#include <string>

#include "platform/math/Vector2.h"

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Platform

class CurrencyOrRewardedButton;
class IAPProductButton;
class NoThanksButton;
class PopupOfferPanelBase;
enum class PopupDisplayStyle;

class PopupOfferPanelLayout {
public:
    // What carries the claim.
    enum class Claim { TwoPart, WatchOnly, None };

    struct Parts {
        Platform::RectTransform* Root = nullptr;
        Platform::RectTransform* Card = nullptr;
        // Between the value text and the claim: the kind's own content (empty by default).
        Platform::RectTransform* Content = nullptr;
        // The area the claim sits in (a kind without a claim may put its product button there).
        Platform::RectTransform* ClaimArea = nullptr;
        Platform::Text* Title = nullptr;
        // The watch-only button's label (WatchOnly only).
        Platform::Text* ClaimLabel = nullptr;
        // The decline button's label.
        Platform::Text* DeclineLabel = nullptr;
        Platform::Text* ValueText = nullptr;
        Platform::CanvasGroup* Group = nullptr;
        NoThanksButton* Decline = nullptr;
        CurrencyOrRewardedButton* TwoPart = nullptr;
        Platform::Button* Watch = nullptr;
        Platform::Image* Sun = nullptr;
        Platform::RectTransform* Shine = nullptr;
    };

    static constexpr float CardWidth = 900.f;
    static constexpr float BaseCardHeight = 980.f;
    static constexpr float ClaimHeight = 150.f;

    // Builds the look under parent on a new object named name and adds the panel T to it, with
    // its references set. contentHeight: the room the kind needs for its own content.
    template <class T>
    static T* Make(Platform::RectTransform& parent, PopupDisplayStyle style, const std::string& name,
                   const std::string& title, Claim claim, float contentHeight, Parts& parts) {
        parts = Build(parent, style, name, title, claim, contentHeight);
        T* panel = AddPanel<T>(parts);
        Bind(*panel, parts, claim);
        return panel;
    }

    static Parts Build(Platform::RectTransform& parent, PopupDisplayStyle style, const std::string& name,
                       const std::string& title, Claim claim, float contentHeight);
    // Sets the panel's references to the built parts (the claim and decline controls are found
    // in the root's children).
    static void Bind(PopupOfferPanelBase& panel, const Parts& parts, Claim claim);
    // A product purchase button filling area (the price on it), for the in-game placement.
    static IAPProductButton* MakePurchaseButton(Platform::RectTransform& area, Platform::Text** priceLabel);
    // A label in a new row of the content area, from its top (the kinds' extra texts).
    static Platform::Text* ContentLabel(const Parts& parts, const std::string& name, float top, float height,
                                        float fontSize);

private:
    template <class T> static T* AddPanel(const Parts& parts);
};

#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

template <class T> T* PopupOfferPanelLayout::AddPanel(const Parts& parts) {
    return parts.Root->Object().template AddComponent<T>();
}
