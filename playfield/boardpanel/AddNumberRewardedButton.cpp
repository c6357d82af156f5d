#include "playfield/boardpanel/AddNumberRewardedButton.h"

#include <memory>

#include "core/config/GameConfigs.h"
#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "platform/log/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

float AddNumberRewardedButton::RefreshDuration() const {
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance->RandomAddNumberButtonRefreshDuration : 30.f;
}

bool AddNumberRewardedButton::IsRewarded() const {
    return GameConfigs::Instance != nullptr && GameConfigs::Instance->IsAddNewBumperButtonRewarded;
}

void AddNumberRewardedButton::PurchaseRequested(bool rewarded, int price) {
    BoardPanelServices& services = BoardPanelServices::Current();
    if (rewarded) {
        std::weak_ptr<void> life = LifeToken();
        services.ShowRewarded(TapOrigin, [this, life](bool rewardEarned) {
            if (rewardEarned && !life.expired() && !IsDestroyed()) SetPurchaseSuccesful();
        });
    } else if (PlayerWallet* wallet = services.GoldWallet()) {
        if (wallet->TryPurchase(price, PurchaseTransactionID())) SetPurchaseSuccesful();
    } else {
        Platform::Log::Error("AddNumberRewardedButton: no gold wallet; the purchase is refused");
    }
    services.ButtonTapped(TapOrigin);
}

AddNumberRewardedButton* AddNumberRewardedButton::Create(Platform::RectTransform& parent) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "AddNumberRewardedButton");
    UiTheme::Stretch(root);
    auto* group = root.Object().AddComponent<Platform::CanvasGroup>();
    auto* button = root.Object().AddComponent<AddNumberRewardedButton>();
    button->canvasGroup = group;
    UiTheme::MakePanel(root, "Background", UiTheme::PanelDark, UiTheme::RadiusMedium);

    // The offered piece: its label inside a countdown ring, tappable as a whole.
    Platform::RectTransform& pieceArea = UiTheme::MakeRect(root, "PieceArea");
    pieceArea.SetAnchors({0.f, 0.4f}, {1.f, 1.f});
    pieceArea.SetOffsetMin({UiTheme::Spacing, 0.f});
    pieceArea.SetOffsetMax({-UiTheme::Spacing, -UiTheme::Spacing});
    GenericButton* tap = UiTheme::MakeButton(pieceArea, "PieceButton", "", UiTheme::PanelLight, UiTheme::FontBody);
    Platform::RectTransform& tapRect = Platform::RectTransform::Of(tap->Object());
    UiTheme::Stretch(tapRect);
    button->button = tap;

    Platform::Image* ring = UiTheme::MakeImage(tapRect, "CooldownFill", Platform::Sprites::Ring(128, 12.f), UiTheme::Accent);
    Platform::RectTransform& ringRect = Platform::RectTransform::Of(ring->Object());
    UiTheme::Stretch(ringRect, UiTheme::Spacing * 0.5f);
    ring->SetPreserveAspect(true);
    ring->SetType(Platform::ImageType::Filled);
    ring->SetFillMethod(Platform::FillMethod::Radial360);
    ring->SetFillOrigin(Platform::Image::OriginTop);
    ring->SetFillAmount(1.f);
    button->CooldownFillImage = ring;

    Platform::RectTransform& labelArea = UiTheme::MakeRect(tapRect, "LabelArea");
    UiTheme::Stretch(labelArea, UiTheme::Padding);
    // Shown until the first offer is drawn (the button cannot be used meanwhile).
    button->numberText = UiTheme::MakeLabel(labelArea, "Number", "?", UiTheme::FontLarge);

    // Gold or advertisement below the piece.
    Platform::RectTransform& payArea = UiTheme::MakeRect(root, "PayArea");
    payArea.SetAnchors({0.f, 0.f}, {1.f, 0.4f});
    payArea.SetOffsetMin({UiTheme::Spacing, UiTheme::Spacing});
    payArea.SetOffsetMax({-UiTheme::Spacing, -UiTheme::Spacing * 0.5f});
    button->currencyOrRewardedButton = CurrencyOrRewardedButton::Create(payArea);

    // Invisible until activated.
    group->Alpha = 0.f;
    group->Interactable = false;
    group->BlocksRaycasts = false;
    return button;
}
