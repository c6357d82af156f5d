#include "core/ui/panels/NextMapCurrencyButton.h"

#include "core/game/GameManager.h"
#include "core/ui/kit/GenericExtendedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

NextMapCurrencyButton* NextMapCurrencyButton::Create(Platform::RectTransform& parent) {
    GenericExtendedButton* made = UiTheme::MakeExtendedButton(parent, "NextMapCurrencyButton", "", UiTheme::ButtonPrimary);
    Platform::RectTransform& rect = Platform::RectTransform::Of(made->Object());
    auto* component = made->Object().AddComponent<NextMapCurrencyButton>();
    component->button = made;
    component->background = made->GetComponent<Platform::Image>();
    Platform::RectTransform& titleRect = UiTheme::MakeRect(rect, "Title");
    UiTheme::AnchorTop(titleRect, 50.f, 12.f, 16.f);
    UiTheme::MakeLineLabel(titleRect, "Label", "NEXT MAP", UiTheme::FontTiny, UiTheme::TextDark);
    Platform::RectTransform& priceRect = UiTheme::MakeRect(rect, "Price");
    UiTheme::AnchorBottom(priceRect, 70.f, 14.f, 16.f);
    component->priceText = UiTheme::MakeLineLabel(priceRect, "PriceText", "", UiTheme::FontBody, UiTheme::TextLight);
    component->priceText->SetRichText(true);
    return component;
}

void NextMapCurrencyButton::Initialize(::GameManager* gameManager) {
    _gameManager = gameManager;
    if (!_bound) {
        if (Platform::Button* b = button.Get()) {
            _bound = true;
            b->OnClick.Subscribe(this, [this] {
                // Refused without the money (the look says so too).
                if (_affordable) OnClick.Raise();
            });
        }
    }
    UpdateButtonInfo();
}

void NextMapCurrencyButton::UpdateButtonInfo() {
    ::GameManager* manager = _gameManager;
    PlayerWallet* wallet = manager != nullptr ? manager->PlayerWallet.get() : nullptr;
    const int price = manager != nullptr ? manager->GetNextMapPrice() : 0;
    _affordable = wallet != nullptr && wallet->IsFundsEnough(price);
    if (Platform::Text* text = priceText.Get())
        text->SetText(wallet != nullptr ? wallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After)
                                        : std::to_string(price));
    if (Platform::Button* b = button.Get()) b->SetInteractable(_affordable);
    if (Platform::SceneObject* locked = lockedLook.Get()) locked->SetActive(!_affordable);
    if (Platform::Image* image = background.Get())
        image->SetColor(_affordable ? UiTheme::ButtonPrimary : UiTheme::Disabled);
}

void NextMapCurrencyButton::OnDestroy() {
    if (Platform::Button* b = button.Get()) b->OnClick.Unsubscribe(this);
}
