/*
 * Shows a money offer as two choices: claim the amount times a multiplier, or decline and take the
 * plain amount. Create keeps the two button labels, OnInitialize finds the typed offer, and
 * OnShown rewrites the texts from the offer, the configs and the game manager on each showing.
 */
#include "offers/panels/MoneyPopupOfferPanel.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/UiTheme.h"
#include "offers/panels/PopupOfferPanelLayout.h"
#include "offers/popups/MoneyPopupOffer.h"
#include "platform/ui/Text.h"

std::string MoneyPopupOfferPanel::ClaimText(int multiplier) { return "Claim x" + std::to_string(multiplier); }

void MoneyPopupOfferPanel::OnInitialize() { MoneyPopupOffer = dynamic_cast<::MoneyPopupOffer*>(PopupOffer); }

void MoneyPopupOfferPanel::OnShown() {
    const GameManager* manager = GameManager::Instance;
    const int amount = MoneyPopupOffer != nullptr ? MoneyPopupOffer->MoneyOfferValue : 0;
    // Without a game manager the sign falls back to "$" and the amount to plain digits, so 300
    // still reads "$300". Without an offer the amount is 0.
    const std::string sign(manager != nullptr ? manager->GetCurrencySign() : std::string_view("$"));
    const std::string amountText = manager != nullptr ? manager->KiloFormatNumber(amount, false) : std::to_string(amount);
    if (Platform::Text* claim = claimOfferText.Get())
        claim->SetText(ClaimText(GameConfigs::Current().MoneyOffersPinControllerEarnRewardedMultiplier));
    // The value text and the decline label share the unmultiplied amount; the multiplier appears
    // on the claim button alone.
    if (Platform::Text* text = valueText.Get()) text->SetText(sign + amountText);
    if (Platform::Text* decline = noThanksButtonText.Get()) decline->SetText("Get Only " + sign + amountText);
}

MoneyPopupOfferPanel* MoneyPopupOfferPanel::Create(Platform::RectTransform& parent, PopupDisplayStyle style) {
    PopupOfferPanelLayout::Parts parts;
    auto* panel = PopupOfferPanelLayout::Make<MoneyPopupOfferPanel>(parent, style, "MoneyPopupOfferPanel", "MONEY",
                                                                    PopupOfferPanelLayout::Claim::WatchOnly, 0.f, parts);
    // The parts struct is local to Create, so the labels that OnShown rewrites have to be stored
    // in the panel here.
    panel->claimOfferText = parts.ClaimLabel;
    panel->noThanksButtonText = parts.DeclineLabel;
    if (parts.ValueText != nullptr) parts.ValueText->SetColor(UiTheme::Money);
    return panel;
}
