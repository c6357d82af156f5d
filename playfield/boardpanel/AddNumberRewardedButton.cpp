/*
 * Gives the random-offer button its settings, its two ways of paying and its default look. A tap
 * that passes the base class's gate arrives in PurchaseRequested, which shows an advertisement or
 * charges the gold wallet; either way a success ends in SetPurchaseSuccesful, which raises
 * AddNumber for the owner. Create builds the widgets and fills the base's references, but the
 * button stays hidden and its taps unbound until Initialize and SetActiveState are called.
 */
#include "playfield/boardpanel/AddNumberRewardedButton.h"

#include <algorithm>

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
#include "platform/ui/Text.h"

// Works without a GameConfigs instance: the countdown is then 30 s, the same as the base class's
// own fallback.
float AddNumberRewardedButton::RefreshDuration() const {
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance->RandomAddNumberButtonRefreshDuration : 30.f;
}

bool AddNumberRewardedButton::IsRewarded() const {
    return GameConfigs::Instance != nullptr && GameConfigs::Instance->IsAddNewBumperButtonRewarded;
}

// The price counts only for gold. A gold purchase raises AddNumber before this returns, whereas an
// advertisement reports its reward later through a callback. The tap is reported at the end even
// when the purchase was refused.
void AddNumberRewardedButton::PurchaseRequested(bool rewarded, int price) {
    BoardPanelServices& services = BoardPanelServices::Current();
    if (rewarded) {
        ShowRewardedForPurchase(TapOrigin);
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

    // Side by side, so that both keep the full height: on the left the offered piece as a
    // square tile with its countdown bar along the bottom, tappable as a whole; on the right
    // the pay-or-watch button.
    const float gap = UiTheme::Spacing;
    // A parent 120 high with a gap of 10 gives a tile of 100; the floor of 1 keeps the size
    // positive while the parent has no height.
    const float tileSide = std::max(parent.Size().y - 2.f * gap, 1.f);
    Platform::RectTransform& pieceArea = UiTheme::MakeRect(root, "PieceArea");
    pieceArea.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    pieceArea.SetPivot({0.f, 0.5f});
    pieceArea.SetSizeDelta({tileSide, tileSide});
    pieceArea.SetAnchoredPosition({gap, 0.f});
    GenericButton* tap = UiTheme::MakeButton(pieceArea, "PieceButton", "", UiTheme::PanelLight, UiTheme::FontBody);
    Platform::RectTransform& tapRect = Platform::RectTransform::Of(tap->Object());
    UiTheme::Stretch(tapRect);
    button->button = tap;

    button->MakeCooldownBar(tapRect, CooldownBarHeight, gap, gap, UiTheme::Accent);

    Platform::RectTransform& labelArea = UiTheme::MakeRect(tapRect, "LabelArea");
    UiTheme::Stretch(labelArea, gap);
    // Lifts the label clear of the countdown bar: gap, bar, gap, so 32 with a gap of 10.
    labelArea.SetOffsetMin({gap, 2.f * gap + CooldownBarHeight});
    // Shown until the first offer is drawn (the button cannot be used meanwhile).
    button->numberText = UiTheme::MakeLineLabel(labelArea, "Number", "?", UiTheme::FontLarge);

    // Gold or advertisement beside the piece.
    Platform::RectTransform& payArea = UiTheme::MakeRect(root, "PayArea");
    UiTheme::Stretch(payArea, gap);
    // Starts right of the tile: with a gap of 10 and a tile of 100 the left edge is at 120.
    payArea.SetOffsetMin({2.f * gap + tileSide, gap});
    button->currencyOrRewardedButton = CurrencyOrRewardedButton::Create(payArea);

    // Invisible until activated.
    button->SetVisible(false);
    return button;
}
