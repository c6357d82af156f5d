/*
 * Builds the button that offers one piece for an advertisement, and supplies the refresh time and
 * purchase step its base class asks for. Create assembles the root with its CanvasGroup, the face,
 * the two labels and the cooldown bar, then returns a hidden button that its owner still has to
 * initialise and activate. RefreshDuration reads the config at each call, so no copy of the value
 * is kept here.
 */
#include "stages/mine/MineAddNumberRewardedButton.h"

#include "core/config/GameConfigs.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/boardpanel/BoardPanelServices.h"

namespace {
constexpr float CooldownBarHeight = 18.f;
} // namespace

float MineAddNumberRewardedButton::RefreshDuration() const {
    return GameConfigs::Current().MineRandomAddNumberButtonRefreshDuration;
}

void MineAddNumberRewardedButton::PurchaseRequested(bool rewarded, int) {
    // Only the advertisement buys the offered piece; a currency part sells nothing.
    if (rewarded) ShowRewardedForPurchase(TapOrigin);
    // Runs for both kinds of tap, so a currency tap is still reported under TapOrigin although it
    // buys nothing.
    BoardPanelServices::Current().ButtonTapped(TapOrigin);
}

MineAddNumberRewardedButton* MineAddNumberRewardedButton::Create(Platform::RectTransform& parent) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "MineAddNumberRewardedButton");
    UiTheme::Stretch(root);
    auto* group = root.Object().AddComponent<Platform::CanvasGroup>();
    auto* button = root.Object().AddComponent<MineAddNumberRewardedButton>();
    button->canvasGroup = group;

    GenericButton* face = UiTheme::MakeButton(root, "Button", "", UiTheme::ButtonRewarded);
    Platform::RectTransform& faceRect = Platform::RectTransform::Of(face->Object());
    UiTheme::Stretch(faceRect);
    button->button = face;

    const float gap = UiTheme::Spacing;
    Platform::RectTransform& labelArea = UiTheme::MakeRect(faceRect, "LabelArea");
    labelArea.SetAnchors({0.f, 0.42f}, {1.f, 1.f});
    labelArea.SetOffsetMin({gap, 0.f});
    labelArea.SetOffsetMax({-gap, -gap * 0.5f});
    button->numberText = UiTheme::MakeLineLabel(labelArea, "Number", "?", UiTheme::FontLarge);

    Platform::RectTransform& adArea = UiTheme::MakeRect(faceRect, "AdArea");
    adArea.SetAnchors({0.f, 0.f}, {1.f, 0.42f});
    // The bottom inset adds the bar's 18 units to the gap, which keeps the label above the
    // cooldown bar's strip; the two areas meet at 42% of the face's height.
    adArea.SetOffsetMin({gap, gap + CooldownBarHeight});
    adArea.SetOffsetMax({-gap, 0.f});
    UiTheme::MakeLineLabel(adArea, "Ad", "FREE  AD", UiTheme::FontSmall, UiTheme::TextLight);

    button->MakeCooldownBar(faceRect, CooldownBarHeight, gap * 0.75f, 2.f * gap, UiTheme::Gold);

    // Invisible until activated.
    button->SetVisible(false);
    return button;
}
