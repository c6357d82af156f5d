/*
 * Builds the card the offer popups share and hands its pieces to a panel. Build stacks the title,
 * value and content down from the card's top and the decline and claim up from its bottom; the
 * height is the sum of these rows and gaps, so the two stacks meet with one gap between them. The
 * caller adds its own rows to the content, and Bind copies the pieces into the panel's references.
 * Build and Bind must get the same Claim, since it decides which claim control exists.
 */
#include "offers/panels/PopupOfferPanelLayout.h"

#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/shoppanel/IAPProductButton.h"
#include "offers/panels/NoThanksButton.h"
#include "offers/panels/PopupOfferPanelBase.h"
#include "offers/panels/PopupOffersMainPanel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {
constexpr float Top = 30.f;
constexpr float TitleHeight = 110.f;
constexpr float ValueAreaHeight = 300.f;
constexpr float Gap = 20.f;
constexpr float DeclineHeight = 110.f;
constexpr float Bottom = 40.f;
// Raises the sheet off its parent's bottom edge; the centred style does not use it.
constexpr float SheetBottom = 260.f;
constexpr float ShineWidth = 60.f;
} // namespace

PopupOfferPanelLayout::Parts PopupOfferPanelLayout::Build(RectTransform& parent, PopupDisplayStyle style,
                                                          const std::string& name, const std::string& title, Claim claim,
                                                          float contentHeight) {
    Parts parts;
    RectTransform& root = UiTheme::MakeRect(parent, name);
    UiTheme::Stretch(root);
    parts.Root = &root;
    // One group on the root covers the whole popup, so a single alpha and a single touch switch
    // govern every child.
    parts.Group = root.Object().AddComponent<CanvasGroup>();
    // Built hidden: transparent and letting every touch through.
    parts.Group->Alpha = 0.f;
    parts.Group->Interactable = false;
    parts.Group->BlocksRaycasts = false;

    // Must list each row and gap placed below. With a content height of 170 the sum is 840 plus
    // ClaimHeight; a row added without its height here would make the upper and lower stacks
    // overlap.
    const float height = Top + TitleHeight + Gap + ValueAreaHeight + Gap + contentHeight + Gap + ClaimHeight + Gap +
                         DeclineHeight + Bottom;
    RectTransform& card = UiTheme::MakeRect(root, "Card");
    if (style == PopupDisplayStyle::Sheet) {
        // A sheet takes its width from the parent less the margins, while the other styles have
        // the fixed CardWidth.
        UiTheme::AnchorBottom(card, height, SheetBottom, UiTheme::Margin);
    } else {
        UiTheme::AnchorCenter(card, {CardWidth, height});
    }
    parts.Card = &card;
    const Color cardColor = style == PopupDisplayStyle::Sheet ? UiTheme::Panel : UiTheme::PanelDark;
    UiTheme::MakePanel(card, "Background", cardColor, UiTheme::RadiusLarge);

    // The shine sweeping over the card (under the texts).
    RectTransform& shine = UiTheme::MakeRect(card, "Shine");
    // Both anchors share one x, so the strip's width comes from the offsets alone: -30 to 30 is
    // 60. The panel's OnFrame then moves only the anchors.
    shine.SetAnchors({0.f, 0.f}, {0.f, 1.f});
    shine.SetPivot({0.5f, 0.5f});
    // The strip is shortened by the corner radius at both ends so that it does not stick out past
    // the card's rounded corners.
    shine.SetOffsetMin({-ShineWidth * 0.5f, UiTheme::RadiusLarge});
    shine.SetOffsetMax({ShineWidth * 0.5f, -UiTheme::RadiusLarge});
    Image* shineImage = UiTheme::MakePanel(shine, "ShineImage", Color(1.f, 1.f, 1.f, 0.06f), 0.f);
    // The strip passes over the card, so it must not catch taps.
    shineImage->RaycastTarget = false;
    parts.Shine = &shine;

    RectTransform& titleRow = UiTheme::MakeRect(card, "TitleRow");
    UiTheme::AnchorTop(titleRow, TitleHeight, Top, UiTheme::Padding);
    parts.Title = UiTheme::MakeLineLabel(titleRow, "TitleText", title, UiTheme::FontTitle, UiTheme::Gold);

    // The rays behind the value, and the value.
    RectTransform& valueArea = UiTheme::MakeRect(card, "ValueArea");
    UiTheme::AnchorTop(valueArea, ValueAreaHeight, Top + TitleHeight + Gap, UiTheme::Padding);
    // The rays: a soft disc with four crossed beams, turning while the popup is shown.
    Image* sun = UiTheme::MakeImage(valueArea, "ChineseSun", Sprites::Circle(256), Color(1.f, 0.85f, 0.3f, 0.14f));
    RectTransform& sunRect = RectTransform::Of(sun->Object());
    UiTheme::AnchorCenter(sunRect, {ValueAreaHeight, ValueAreaHeight});
    // Beams at 0, 45, 90 and 135 degrees cross at the centre and look like eight rays. As children
    // of the disc they turn with it, so the panel rotates one object.
    for (int i = 0; i < 4; ++i) {
        Image* ray = UiTheme::MakeImage(sunRect, "Ray", {}, Color(1.f, 0.85f, 0.3f, 0.10f));
        RectTransform& rayRect = RectTransform::Of(ray->Object());
        // 300 * 1.6 = 480 long, so each beam reaches 90 past the 300-wide disc at either end.
        UiTheme::AnchorCenter(rayRect, {ValueAreaHeight * 1.6f, 36.f});
        ray->GetTransform().SetLocalEulerAngles({0.f, 0.f, 45.f * static_cast<float>(i)});
    }
    parts.Sun = sun;
    RectTransform& valueRow = UiTheme::MakeRect(valueArea, "ValueRow");
    UiTheme::Stretch(valueRow);
    // Made after the rays so that it is drawn over them; the text stays empty until the panel
    // fills it.
    parts.ValueText = UiTheme::MakeLineLabel(valueRow, "ValueText", "", UiTheme::FontHuge, UiTheme::TextLight);

    // 30 + 110 + 20 + 300 + 20 = 480 from the card's top.
    const float contentTop = Top + TitleHeight + Gap + ValueAreaHeight + Gap;
    RectTransform& content = UiTheme::MakeRect(card, "Content");
    UiTheme::AnchorTop(content, contentHeight, contentTop, UiTheme::Padding);
    parts.Content = &content;

    RectTransform& claimArea = UiTheme::MakeRect(card, "ClaimArea");
    // Sits 40 + 110 + 20 = 170 above the card's bottom, clear of the decline area.
    UiTheme::AnchorBottom(claimArea, ClaimHeight, Bottom + DeclineHeight + Gap, UiTheme::Padding * 3.f);
    // Handed out because a claim that is neither two-part nor watch-only leaves the area empty for
    // the caller to fill, for instance with MakePurchaseButton.
    parts.ClaimArea = &claimArea;
    if (claim == Claim::TwoPart) {
        parts.TwoPart = CurrencyOrRewardedButton::Create(claimArea);
    } else if (claim == Claim::WatchOnly) {
        GenericButton* watch = UiTheme::MakeButton(claimArea, "RewardedButton", "Claim", UiTheme::ButtonRewarded);
        UiTheme::Stretch(RectTransform::Of(watch->Object()));
        parts.Watch = watch;
        parts.ClaimLabel = UiTheme::ButtonLabel(*watch);
    }

    RectTransform& declineArea = UiTheme::MakeRect(card, "DeclineArea");
    UiTheme::AnchorBottom(declineArea, DeclineHeight, Bottom, UiTheme::Padding * 5.f);
    parts.Decline = NoThanksButton::Create(declineArea);
    UiTheme::Stretch(RectTransform::Of(parts.Decline->Object()));
    // The static_cast is unchecked: it relies on NoThanksButton::Create making its button as a
    // GenericButton.
    parts.DeclineLabel = parts.Decline->Button() != nullptr
                             ? UiTheme::ButtonLabel(*static_cast<GenericButton*>(parts.Decline->Button()))
                             : nullptr;
    return parts;
}

// Only the reference that matches the claim is set; the panel tests both before use, so the other
// may stay empty.
void PopupOfferPanelLayout::Bind(PopupOfferPanelBase& panel, const Parts& parts, Claim claim) {
    panel.canvasGroup = parts.Group;
    panel.popupRoot = parts.Card;
    panel.valueText = parts.ValueText;
    panel.noThanksButton = parts.Decline;
    if (claim == Claim::TwoPart) panel.currencyOrRewardedButton = parts.TwoPart;
    if (claim == Claim::WatchOnly) panel.rewardedButton = parts.Watch;
    panel.chineseSun = parts.Sun;
    panel.shinyEffect = parts.Shine;
    // Repeated here because an earlier silent close may have run before the canvas group was
    // known.
    panel.ClosePopup(false, true);
}

// The top is measured from the content area, not the card, so callers place their rows from 0 up
// to the contentHeight they gave Build.
Text* PopupOfferPanelLayout::ContentLabel(const Parts& parts, const std::string& name, float top, float height,
                                          float fontSize) {
    RectTransform& row = UiTheme::MakeRect(*parts.Content, name + "Row");
    UiTheme::AnchorTop(row, height, top);
    return UiTheme::MakeLineLabel(row, name, "", fontSize, UiTheme::TextLight);
}

// Stacks a price face, an owned face and a disabling cover on one button, then passes them to an
// IAPProductButton on the same object. The area is filled completely; priceLabel may be null when
// the caller has no use for the text.
IAPProductButton* PopupOfferPanelLayout::MakePurchaseButton(RectTransform& area, Text** priceLabel) {
    GenericButton* made = UiTheme::MakeButton(area, "PurchaseButton", "", UiTheme::ButtonPrimary);
    RectTransform& face = RectTransform::Of(made->Object());
    UiTheme::Stretch(face);
    RectTransform& content = UiTheme::MakeRect(face, "DefaultContent");
    UiTheme::Stretch(content, UiTheme::Spacing);
    Text* price = UiTheme::MakeLineLabel(content, "PriceText", "***", UiTheme::FontButton, UiTheme::TextLight);
    RectTransform& owned = UiTheme::MakeRect(face, "PurchasedContent");
    UiTheme::Stretch(owned, UiTheme::Spacing);
    UiTheme::MakeLineLabel(owned, "Text", "OWNED", UiTheme::FontButton, UiTheme::TextLight);
    // Both faces fill the same rectangle, so only the price face starts active; otherwise the two
    // texts would overlap.
    owned.Object().SetActive(false);
    Image* cover = UiTheme::MakePanel(face, "Deactive", UiTheme::DisabledOverlay, UiTheme::RadiusMedium);
    // The cover lies over the whole button and would otherwise take its touches when active.
    cover->RaycastTarget = false;
    cover->Object().SetActive(false);

    auto* button = made->Object().AddComponent<IAPProductButton>();
    button->priceText = price;
    button->defaultContent = &content;
    button->purchasedContent = &owned;
    button->deactiveImage = cover;
    button->iapSource = IAPProductButton::IAPSource::InGame;
    button->purchasedBehaviour = IAPProductButton::IAPButtonPurchasedBehaviour::Disable;
    if (priceLabel != nullptr) *priceLabel = price;
    return button;
}
