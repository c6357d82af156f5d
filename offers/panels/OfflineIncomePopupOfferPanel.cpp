/*
 * Shows the money earned while the player was away, with a bar for the length of the absence.
 * Create builds the card through PopupOfferPanelLayout and adds two rows to its content area; the
 * base's Initialize later calls OnInitialize, which keeps the typed offer and settles whether the
 * bar is displayed. Each ShowPopup then reaches OnShown, which rewrites the texts and the fill
 * from the offer's current values. Taps, payment and closing stay with PopupOfferPanelBase.
 */
#include "offers/panels/OfflineIncomePopupOfferPanel.h"

#include <cmath>
#include <cstdio>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/UiTheme.h"
#include "offers/panels/PopupOfferPanelLayout.h"
#include "offers/popups/OfflineIncomePopupOffer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr float HoursRowHeight = 60.f;
constexpr float BarHeight = 50.f;
// 60 + 10 + 50 = 120; with the claim line's 50 the content area is 170 high.
constexpr float SliderHeight = HoursRowHeight + 10.f + BarHeight;
constexpr float ClaimTextHeight = 50.f;

std::string F1(double value) {
    // NaN and infinities print as "0.0", so "nan" or "inf" never reaches the label.
    if (!std::isfinite(value)) value = 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}
} // namespace

// Dividing as double keeps the fraction of an hour: 90 minutes give "1.5h", where integer division
// would give "1.0h".
std::string OfflineIncomePopupOfferPanel::HoursText(float hoursAway, int maxMinutes) {
    return F1(hoursAway) + "h / " + F1(static_cast<double>(maxMinutes) / 60.0) + "h";
}

std::string_view OfflineIncomePopupOfferPanel::GetCurrencyType() const {
    return GameManager::Instance != nullptr ? GameManager::Instance->GetCurrencySign() : std::string_view("$");
}

void OfflineIncomePopupOfferPanel::OnInitialize() {
    // The cast gives null for an offer of another kind, and the later methods check for that. The
    // leading :: is needed because the member hides the class of the same name.
    OfflineIncomePopupOffer = dynamic_cast<::OfflineIncomePopupOffer*>(PopupOffer);
    Platform::RectTransform* slider = sliderFrame.Get();
    if (slider == nullptr) return;
    const bool showSlider = GameConfigs::Current().EnableOfflineIncomePanelDisplayHoursAwaySlider;
    // Leaving when the state already matches keeps a repeated initialisation from taking the bar's
    // height off the card a second time.
    if (showSlider == slider->Object().ActiveSelf()) return;
    slider->Object().SetActive(showSlider);
    if (!showSlider)
        if (Platform::RectTransform* card = panelRect.Get()) {
            // The claim and decline areas hang from the card's bottom edge, so they move up with
            // it and close the space the bar leaves.
            card->SetSizeDelta({card->SizeDelta().x, card->SizeDelta().y - slider->SizeDelta().y});
        }
}

void OfflineIncomePopupOfferPanel::ShowHowManyHoursPlayerIsAway() {
    if (OfflineIncomePopupOffer == nullptr) return;
    if (Platform::Text* hours = hoursPassedText.Get())
        hours->SetText(HoursText(OfflineIncomePopupOffer->TimePassedBetweenSessionsInHours,
                                 OfflineIncomePopupOffer->OfflineIncomeMaxAcceptableOfflineMinutes()));
    if (Platform::Image* fill = innerFillImage.Get())
        fill->SetFillAmount(OfflineIncomePopupOffer->TimePassedBetweenSessionsInHoursNormalized);
}

void OfflineIncomePopupOfferPanel::OnShown() {
    ShowHowManyHoursPlayerIsAway();
    if (Platform::Text* claim = claimOfferText.Get())
        claim->SetText("Claim x" + std::to_string(GameConfigs::Current().OfflineIncomeEarnRewardedMultiplier));
    // Without an offer the amount is 0 and both labels still get a text, so none keeps the value
    // of an earlier show.
    const int amount = OfflineIncomePopupOffer != nullptr ? OfflineIncomePopupOffer->OfferedOfflineIncome : 0;
    const std::string sign(GetCurrencyType());
    // Formatted once for both labels, so the value and the decline button show the same figure;
    // plain digits stand in when there is no game manager.
    const std::string amountText =
        GameManager::Instance != nullptr ? GameManager::Instance->KiloFormatNumber(amount, false) : std::to_string(amount);
    if (Platform::Text* text = valueText.Get()) text->SetText("+" + sign + amountText);
    if (Platform::Text* decline = noThanksButtonText.Get()) decline->SetText("Get Only " + sign + amountText);
}

OfflineIncomePopupOfferPanel* OfflineIncomePopupOfferPanel::Create(Platform::RectTransform& parent,
                                                                   PopupDisplayStyle style) {
    PopupOfferPanelLayout::Parts parts;
    auto* panel = PopupOfferPanelLayout::Make<OfflineIncomePopupOfferPanel>(
        parent, style, "OfflineIncomePopupOfferPanel", "WELCOME BACK", PopupOfferPanelLayout::Claim::TwoPart,
        SliderHeight + ClaimTextHeight, parts);
    panel->panelRect = parts.Card;
    panel->noThanksButtonText = parts.DeclineLabel;
    if (parts.ValueText != nullptr) parts.ValueText->SetColor(UiTheme::Money);
    // The away-time bar: the hours over a filled track.
    Platform::RectTransform& slider = UiTheme::MakeRect(*parts.Content, "SliderFrame");
    // Starts 50 below the content's top, under the claim row, which takes the first 50.
    UiTheme::AnchorTop(slider, SliderHeight, ClaimTextHeight);
    panel->sliderFrame = &slider;
    Platform::RectTransform& hoursRow = UiTheme::MakeRect(slider, "HoursRow");
    UiTheme::AnchorTop(hoursRow, HoursRowHeight);
    panel->hoursPassedText = UiTheme::MakeLineLabel(hoursRow, "HoursPassedText", "", UiTheme::FontBody);
    Platform::RectTransform& bar = UiTheme::MakeRect(slider, "Bar");
    UiTheme::AnchorBottom(bar, BarHeight, 0.f, UiTheme::Padding * 2.f);
    panel->innerFillImage = UiTheme::MakeProgressBar(bar, BarHeight * 0.5f, 6.f);
    // Over the bar: how much more claiming pays (the bar goes last, so hiding it shortens the card).
    Platform::RectTransform& claimRow = UiTheme::MakeRect(*parts.Content, "ClaimOfferRow");
    UiTheme::AnchorTop(claimRow, ClaimTextHeight);
    panel->claimOfferText = UiTheme::MakeLineLabel(claimRow, "ClaimOfferText", "", UiTheme::FontSmall, UiTheme::Gold);
    return panel;
}
