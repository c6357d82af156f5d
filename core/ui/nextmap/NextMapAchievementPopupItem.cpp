/*
 * Builds the template of a task row and ties each copy of it to one task. The popup copies the
 * template and calls Initialize, which drops any earlier task, subscribes to the new one and draws
 * it through Refresh. Afterwards progress events set the bar and the achieved event sets the check
 * mark. The task is held weakly, so a row does not keep it alive, and Unbind ends the
 * subscriptions before the row goes.
 */
#include "core/ui/nextmap/NextMapAchievementPopupItem.h"

#include "core/ui/kit/UiTheme.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {
constexpr float MarkSize = 96.f;
// Text and bar start right of the mark: padding, the 96-unit disc, then padding again.
constexpr float TextLeft = 2.f * UiTheme::Padding + MarkSize;
constexpr float BarHeight = 30.f;
} // namespace

// The task is not copied, so a row made from the template follows nothing until Initialize.
NextMapAchievementPopupItem::NextMapAchievementPopupItem(const NextMapAchievementPopupItem& other)
    : Component(other), achievementText(other.achievementText), checkImage(other.checkImage),
      progressFillImage(other.progressFillImage) {}

void NextMapAchievementPopupItem::OnCloned(const CloneContext& context) {
    context.Remap(achievementText);
    context.Remap(checkImage);
    context.Remap(progressFillImage);
}

SceneObject* NextMapAchievementPopupItem::CreateTemplate() {
    SceneObject* root = Scene::CreateTemplate("NextMapAchievementPopupItem");
    RectTransform& rect = RectTransform::Of(*root);
    rect.SetSizeDelta({UiTheme::ReferenceResolution.x - 4.f * UiTheme::Margin, RowHeight});
    auto* item = root->AddComponent<NextMapAchievementPopupItem>();
    UiTheme::MakePanel(rect, "Background", UiTheme::Panel, UiTheme::RadiusMedium)->RaycastTarget = false;

    // The open disc, and over it the check mark's green disc, shown once achieved.
    Image* open = UiTheme::MakeImage(rect, "OpenMark", Sprites::Ring(128, 14.f), UiTheme::PanelLight);
    UiTheme::AnchorAt(open->GetRectTransform(), {0.f, 0.5f}, {MarkSize, MarkSize}, {UiTheme::Padding, 0.f});
    Image* check = UiTheme::MakeImage(rect, "CheckImage", Sprites::Circle(128), UiTheme::Money);
    check->RaycastTarget = false;
    // Same anchor, size and offset as the open ring, so the green disc covers it exactly when
    // shown.
    UiTheme::AnchorAt(check->GetRectTransform(), {0.f, 0.5f}, {MarkSize, MarkSize}, {UiTheme::Padding, 0.f});
    UiTheme::MakeCheckMark(check->GetRectTransform(), MarkSize);
    check->Object().SetActive(false);
    item->checkImage = check;

    RectTransform& textRect = UiTheme::MakeRect(rect, "Text");
    // The text takes the upper 58% of the row: 0.58 * 150 = 87 units, less 8 at the top, leaves
    // 79. The lower 63 units are left for the bar.
    textRect.SetAnchors({0.f, 0.42f}, {1.f, 1.f});
    textRect.SetOffsetMin({TextLeft, 0.f});
    textRect.SetOffsetMax({-UiTheme::Padding, -8.f});
    Text* text = UiTheme::MakeLineLabel(textRect, "AchievementText", "", UiTheme::FontSmall, UiTheme::TextLight,
                                        HorizontalAlignment::Left);
    text->SetRichText(true);
    item->achievementText = text;

    RectTransform& bar = UiTheme::MakeRect(rect, "ProgressBar");
    bar.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    bar.SetPivot({0.5f, 0.f});
    bar.SetOffsetMin({TextLeft, UiTheme::Padding});
    // Both vertical anchors are 0, so both offsets count from the row's bottom edge and the
    // padding cancels out: the bar is exactly BarHeight, 30 units, tall.
    bar.SetOffsetMax({-UiTheme::Padding, UiTheme::Padding + BarHeight});
    item->progressFillImage = UiTheme::MakeProgressBar(bar, BarHeight * 0.5f, 5.f);
    return root;
}

void NextMapAchievementPopupItem::Initialize(const std::shared_ptr<Task>& task) {
    // Has to run before _task is replaced, or the old task would go on driving this row. It also
    // keeps a repeated call with the same task from subscribing twice.
    Unbind();
    _task = task;
    if (task != nullptr) {
        task->OnAchievementProgressChanged.Subscribe(this, [this](Task* t) { UpdateProgress(t->Progress()); });
        task->OnAchievementAchieved.Subscribe(this,
                                              [this](Task* t) { ChangeAchievedStatus(t->IsAchieved(), t->IsRewardClaimed()); });
    }
    Refresh();
}

void NextMapAchievementPopupItem::Unbind() {
    // The lock keeps the task alive through both calls. A task that is already gone took its
    // events with it, so only the pointer is reset.
    if (std::shared_ptr<Task> task = _task.lock()) {
        task->OnAchievementProgressChanged.Unsubscribe(this);
        task->OnAchievementAchieved.Unsubscribe(this);
    }
    _task.reset();
}

void NextMapAchievementPopupItem::Refresh() {
    const std::shared_ptr<Task> task = _task.lock();
    // Without a task the row keeps whatever it showed last.
    if (task == nullptr) return;
    if (Text* text = achievementText.Get()) text->SetText(task->GetAchievementTargetText());
    ChangeAchievedStatus(task->IsAchieved(), task->IsRewardClaimed());
    UpdateProgress(task->Progress());
}

void NextMapAchievementPopupItem::UpdateProgress(float progress) {
    // The progress is passed on as it comes, without scaling or clamping here.
    if (Image* fill = progressFillImage.Get()) fill->SetFillAmount(progress);
}

void NextMapAchievementPopupItem::ChangeAchievedStatus(bool isAchieved, bool) {
    // Only the green disc is switched; the open ring stays active beneath it and shows again when
    // the disc is off.
    if (Image* check = checkImage.Get()) check->Object().SetActive(isAchieved);
}

void NextMapAchievementPopupItem::OnDestroy() { Unbind(); }
