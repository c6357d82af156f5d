/*
 * Builds the template of a task row and drives the copies made from it. Initialize ties a copy to
 * one task, held weakly, and subscribes to its events; Refresh draws the text, reward and claim
 * state, and later events redraw the claim state alone through ChangeClaimStatus. A claim tap is
 * only passed on through OnClaimRequest: the row never changes the task itself. Unbind undoes the
 * task subscriptions and runs before a new task is taken and on destruction.
 */
#include "stages/mine/ui/MineLiveEventPopupItem.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/GenericExtendedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {
constexpr float ClaimWidth = 240.f;
constexpr float RewardWidth = 230.f;
constexpr float MarkSize = 96.f;

// Skips a missing object, so callers can pass a reference's Get() without checking it.
void SetShown(SceneObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}
} // namespace

// The task, the two state flags and the OnClaimRequest subscribers are not copied. A copy
// therefore starts unbound, and its first Initialize subscribes to its own button.
MineLiveEventPopupItem::MineLiveEventPopupItem(const MineLiveEventPopupItem& other)
    : Component(other), button(other.button), achievementText(other.achievementText), claimSection(other.claimSection),
      claimActiveImage(other.claimActiveImage), claimDisabledImage(other.claimDisabledImage), checkImage(other.checkImage),
      allRewardSection(other.allRewardSection), rewardAmountTexts(other.rewardAmountTexts),
      moneyRewardSection(other.moneyRewardSection), bumperRewardSection(other.bumperRewardSection) {}

void MineLiveEventPopupItem::OnCloned(const CloneContext& context) {
    context.Remap(button);
    context.Remap(achievementText);
    context.Remap(claimSection);
    context.Remap(claimActiveImage);
    context.Remap(claimDisabledImage);
    context.Remap(checkImage);
    context.Remap(allRewardSection);
    // Taken by non-const reference so that the stored entries are remapped and not temporary
    // copies of them.
    for (auto& text : rewardAmountTexts) context.Remap(text);
    context.Remap(moneyRewardSection);
    context.Remap(bumperRewardSection);
}

// Lays the row out from the right edge: the claim column, then the reward, with the text filling
// what is left. The popup copies the result for each task.
SceneObject* MineLiveEventPopupItem::CreateTemplate() {
    SceneObject* root = Scene::CreateTemplate("MineLiveEventPopupItem");
    RectTransform& rect = RectTransform::Of(*root);
    // RowHeight is also what the popup uses to fit its card to the number of rows, so the two must
    // stay the same value.
    rect.SetSizeDelta({UiTheme::ReferenceResolution.x - 4.f * UiTheme::Margin, RowHeight});
    auto* item = root->AddComponent<MineLiveEventPopupItem>();
    // The background is decoration and takes no taps, like the other panels here with
    // RaycastTarget off.
    UiTheme::MakePanel(rect, "Background", UiTheme::Panel, UiTheme::RadiusMedium)->RaycastTarget = false;

    // The task's text on the left.
    RectTransform& textRect = UiTheme::MakeRect(rect, "Text");
    textRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    textRect.SetOffsetMin({UiTheme::Padding, UiTheme::Spacing});
    // Keeps the text clear of both right-hand columns: 240 + 230 = 470 units plus two Paddings.
    textRect.SetOffsetMax({-(ClaimWidth + RewardWidth + 2.f * UiTheme::Padding), -UiTheme::Spacing});
    Text* text = UiTheme::MakeLabel(textRect, "AchievementText", "", UiTheme::FontSmall, UiTheme::TextLight,
                                    HorizontalAlignment::Left);
    text->SetRichText(true);
    item->achievementText = text;

    // The reward: a money coin or a piece tile, and the amount or label.
    RectTransform& rewards = UiTheme::MakeRect(rect, "AllRewardSection");
    UiTheme::AnchorAt(rewards, {1.f, 0.5f}, {RewardWidth, RowHeight - 2.f * UiTheme::Spacing},
                      {-(ClaimWidth + 2.f * UiTheme::Padding), 0.f});
    item->allRewardSection = &rewards.Object();
    RectTransform& money = UiTheme::MakeRect(rewards, "MoneyRewardSection");
    UiTheme::Stretch(money);
    Image* coin = UiTheme::MakeImage(money, "Coin", Sprites::Circle(128), UiTheme::Money);
    UiTheme::AnchorAt(coin->GetRectTransform(), {0.f, 0.5f}, {64.f, 64.f});
    RectTransform& coinMark = UiTheme::MakeRect(coin->GetRectTransform(), "Mark");
    UiTheme::Stretch(coinMark);
    UiTheme::MakeLineLabel(coinMark, "Label", "$", UiTheme::FontSmall, UiTheme::TextDark);
    RectTransform& moneyText = UiTheme::MakeRect(money, "Amount");
    moneyText.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    moneyText.SetOffsetMin({72.f, 0.f});
    moneyText.SetOffsetMax({0.f, 0.f});
    // Both reward labels go into one list because HandleRewardSection writes the same text to
    // each; only the label in the shown section is seen, so their order does not matter.
    item->rewardAmountTexts.emplace_back(UiTheme::MakeLineLabel(moneyText, "RewardAmountText", "", UiTheme::FontBody,
                                                                UiTheme::Money, HorizontalAlignment::Left));
    item->moneyRewardSection = &money.Object();
    RectTransform& bumper = UiTheme::MakeRect(rewards, "BumperRewardSection");
    UiTheme::Stretch(bumper);
    UiTheme::MakePanel(bumper, "Tile", UiTheme::Gold, UiTheme::RadiusSmall)->RaycastTarget = false;
    RectTransform& bumperText = UiTheme::MakeRect(bumper, "Label");
    UiTheme::Stretch(bumperText, 8.f);
    item->rewardAmountTexts.emplace_back(
        UiTheme::MakeLineLabel(bumperText, "RewardAmountText", "", UiTheme::FontBody, UiTheme::TextDark));
    item->bumperRewardSection = &bumper.Object();
    // Money is the starting look; HandleRewardSection picks the real section once a task is bound.
    bumper.Object().SetActive(false);

    // The claim button (green while claimable, grey while open), or the check mark once claimed.
    RectTransform& claim = UiTheme::MakeRect(rect, "ClaimSection");
    UiTheme::AnchorAt(claim, {1.f, 0.5f}, {ClaimWidth, RowHeight - 2.f * UiTheme::Spacing}, {-UiTheme::Padding, 0.f});
    item->claimSection = &claim.Object();
    // The button's own label stays empty, since the two images laid over it each carry a "CLAIM"
    // text in their own colours.
    GenericExtendedButton* claimButton = UiTheme::MakeExtendedButton(claim, "ClaimButton", "", UiTheme::ButtonPrimary,
                                                                     UiTheme::FontBody);
    RectTransform& claimRect = RectTransform::Of(claimButton->Object());
    UiTheme::Stretch(claimRect);
    item->button = claimButton;
    Image* active = UiTheme::MakePanel(claimRect, "ClaimActiveImage", UiTheme::ButtonPrimary, UiTheme::RadiusMedium);
    // Both state images ignore taps, which leaves the button as the tap target in either state.
    active->RaycastTarget = false;
    RectTransform& activeLabel = UiTheme::MakeRect(active->GetRectTransform(), "Label");
    UiTheme::Stretch(activeLabel, 8.f);
    UiTheme::MakeLineLabel(activeLabel, "Text", "CLAIM", UiTheme::FontBody);
    item->claimActiveImage = active;
    Image* disabled = UiTheme::MakePanel(claimRect, "ClaimDisabledImage", UiTheme::Disabled, UiTheme::RadiusMedium);
    disabled->RaycastTarget = false;
    RectTransform& disabledLabel = UiTheme::MakeRect(disabled->GetRectTransform(), "Label");
    UiTheme::Stretch(disabledLabel, 8.f);
    UiTheme::MakeLineLabel(disabledLabel, "Text", "CLAIM", UiTheme::FontBody, UiTheme::TextMuted);
    item->claimDisabledImage = disabled;

    // A child of the row and not of the claim section: that section is hidden once the reward is
    // claimed, and would hide the mark with it.
    Image* check = UiTheme::MakeImage(rect, "CheckImage", Sprites::Circle(128), UiTheme::Money);
    check->RaycastTarget = false;
    // Centres the mark in the claim column: (240 - 96) / 2 = 72 units on each side, measured
    // inward from the row's Padding.
    UiTheme::AnchorAt(check->GetRectTransform(), {1.f, 0.5f}, {MarkSize, MarkSize},
                      {-(UiTheme::Padding + (ClaimWidth - MarkSize) * 0.5f), 0.f});
    UiTheme::MakeCheckMark(check->GetRectTransform(), MarkSize);
    check->Object().SetActive(false);
    item->checkImage = check;
    return root;
}

// Can be called again with another task, or with null: the old task's subscriptions are dropped
// first, so the row never follows two tasks.
void MineLiveEventPopupItem::Initialize(const std::shared_ptr<Task>& task) {
    Unbind();
    // 1. The claim button, once.
    if (!_buttonBound)
        if (Button* b = button.Get()) {
            // Set only when the button exists, so a later call can still bind it. The handler
            // reads _task at the moment of the tap, so one subscription serves whichever task is
            // bound.
            _buttonBound = true;
            b->OnClick.Subscribe(this, [this] { ClaimClicked(); });
        }
    // 2.
    _task = task;
    if (task != nullptr) {
        // Both events lead to the same redraw from the task's two flags, so the order in which
        // they arrive does not matter.
        task->OnAchievementAchieved.Subscribe(this, [this](Task* t) { ChangeClaimStatus(t->IsAchieved(), t->IsRewardClaimed()); });
        task->OnRewardClaimed.Subscribe(this, [this](Task* t) { ChangeClaimStatus(t->IsAchieved(), t->IsRewardClaimed()); });
    }
    // Set for a null task as well; Refresh then returns without drawing.
    _isInitialized = true;
    Refresh();
}

// Does nothing on a second call, or when the task is already gone, because the weak pointer then
// locks to null.
void MineLiveEventPopupItem::Unbind() {
    if (std::shared_ptr<Task> task = _task.lock()) {
        task->OnAchievementAchieved.Unsubscribe(this);
        task->OnRewardClaimed.Unsubscribe(this);
    }
    _task.reset();
}

void MineLiveEventPopupItem::ClaimClicked() {
    GameManager::DoHaptic(HapticPreset::MediumImpact, true);
    GameManager::PlaySound(GameConfigs::Current().buttonSound, true);
    // The local shared_ptr keeps the task alive while the subscribers use the raw pointer. If the
    // task is gone, the tap still gives its haptic and sound but no request is raised.
    if (std::shared_ptr<Task> task = _task.lock()) OnClaimRequest.Raise(task.get());
}

// Without a live task the row keeps what it last showed.
void MineLiveEventPopupItem::Refresh() {
    const std::shared_ptr<Task> task = _task.lock();
    if (task == nullptr) return;
    if (Text* text = achievementText.Get()) text->SetText(task->GetAchievementTargetText());
    HandleRewardSection(task->RewardType(), task->GetRewardText());
    ChangeClaimStatus(task->IsAchieved(), task->IsRewardClaimed());
}

// The sections are tested separately, so a type that is neither money nor bumper hides both.
void MineLiveEventPopupItem::HandleRewardSection(MineAchievementManager::RewardType type, const std::string& text) {
    SetShown(moneyRewardSection.Get(), type == MineAchievementManager::RewardType::Money);
    SetShown(bumperRewardSection.Get(), type == MineAchievementManager::RewardType::Bumper);
    for (const auto& ref : rewardAmountTexts)
        if (Text* label = ref.Get()) label->SetText(text);
}

// Maps the two flags to three looks. Open (false, false) shows the grey image and a dead button;
// achieved (true, false) shows the green image and a live one; claimed hides the claim and reward
// sections and shows the check mark, whatever isAchieved says.
void MineLiveEventPopupItem::ChangeClaimStatus(bool isAchieved, bool isClaimed) {
    const bool claimable = isAchieved && !isClaimed;
    if (Button* b = button.Get()) b->SetInteractable(claimable);
    SetShown(claimSection.Get(), !isClaimed);
    Image* active = claimActiveImage.Get();
    if (active != nullptr) active->Object().SetActive(claimable);
    if (Image* disabled = claimDisabledImage.Get()) disabled->Object().SetActive(!claimable);
    if (Image* check = checkImage.Get()) check->Object().SetActive(isClaimed);
    SetShown(allRewardSection.Get(), !isClaimed);
}

// The button is released here and not in Unbind, because its subscription has to survive a change
// of task.
void MineLiveEventPopupItem::OnDestroy() {
    Unbind();
    if (Button* b = button.Get()) b->OnClick.Unsubscribe(this);
}
