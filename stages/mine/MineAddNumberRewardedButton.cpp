#include "stages/mine/MineAddNumberRewardedButton.h"

#include <memory>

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
    BoardPanelServices& services = BoardPanelServices::Current();
    // Only the advertisement buys the offered piece; a currency part sells nothing.
    if (rewarded) {
        std::weak_ptr<void> life = LifeToken();
        services.ShowRewarded(TapOrigin, [this, life](bool rewardEarned) {
            if (rewardEarned && !life.expired() && !IsDestroyed()) SetPurchaseSuccesful();
        });
    }
    services.ButtonTapped(TapOrigin);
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
    adArea.SetOffsetMin({gap, gap + CooldownBarHeight});
    adArea.SetOffsetMax({-gap, 0.f});
    UiTheme::MakeLineLabel(adArea, "Ad", "FREE  AD", UiTheme::FontSmall, UiTheme::TextLight);

    Platform::RectTransform& barRect = UiTheme::MakeRect(faceRect, "CooldownBar");
    UiTheme::AnchorBottom(barRect, CooldownBarHeight, gap * 0.75f, 2.f * gap);
    UiTheme::MakePanel(barRect, "Track", UiTheme::PanelDark, CooldownBarHeight * 0.5f)->RaycastTarget = false;
    Platform::Image* fill = UiTheme::MakePanel(barRect, "CooldownFill", UiTheme::Gold, 0.f);
    fill->RaycastTarget = false;
    fill->SetType(Platform::ImageType::Filled);
    fill->SetFillMethod(Platform::FillMethod::Horizontal);
    fill->SetFillOrigin(Platform::Image::OriginHorizontalLeft);
    fill->SetFillAmount(1.f);
    button->CooldownFillImage = fill;

    // Invisible until activated.
    group->Alpha = 0.f;
    group->Interactable = false;
    group->BlocksRaycasts = false;
    return button;
}
