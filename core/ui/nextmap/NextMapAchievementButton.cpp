/*
 * Builds the task-mode button and keeps its count and marker in step with a task manager. Create
 * makes the objects and leaves them unbound; Initialize then connects the manager and the tap, and
 * can be called again with another manager. From there each count event runs through
 * AchievedCountChanged, which rewrites the label and may turn the marker on, while Prepare turns
 * it off for a new map. The manager can be destroyed before the button, so it is reached through
 * Manager(), which checks a life token first.
 */
#include "core/ui/nextmap/NextMapAchievementButton.h"

#include <string>

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/NotificationWiggle.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/nextmap/NumboAchievementManager.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {
constexpr float MarkerSize = 58.f;
} // namespace

// Only the three widget references are carried over. The manager, its token, the wiggle handle and
// both flags start at their defaults, so a clone needs its own Initialize before it counts or
// reacts to taps.
NextMapAchievementButton::NextMapAchievementButton(const NextMapAchievementButton& other)
    : Component(other), button(other.button), progressText(other.progressText),
      notificationImage(other.notificationImage) {}

// After the copy constructor the references are still those of the source object, so each goes
// through the context. A new reference to a child widget has to be added both there and here.
void NextMapAchievementButton::OnCloned(const CloneContext& context) {
    context.Remap(button);
    context.Remap(progressText);
    context.Remap(notificationImage);
}

NextMapAchievementButton* NextMapAchievementButton::Create(RectTransform& parent) {
    GenericButton* made = UiTheme::MakeButton(parent, "NextMapAchievementButton", "", UiTheme::ButtonSecondary);
    RectTransform& rect = RectTransform::Of(made->Object());
    auto* component = made->Object().AddComponent<NextMapAchievementButton>();
    component->button = made;
    RectTransform& titleRect = UiTheme::MakeRect(rect, "Title");
    UiTheme::AnchorTop(titleRect, 50.f, 12.f, 16.f);
    UiTheme::MakeLineLabel(titleRect, "Label", "TASKS", UiTheme::FontTiny, UiTheme::TextDark);
    RectTransform& progressRect = UiTheme::MakeRect(rect, "Progress");
    UiTheme::AnchorBottom(progressRect, 70.f, 14.f, 16.f);
    component->progressText = UiTheme::MakeLineLabel(progressRect, "ProgressText", "0/0", UiTheme::FontBody);
    // The marker: a gold disc with "!" over the button's upper right corner.
    Image* marker = UiTheme::MakeImage(rect, "NotificationImage", Sprites::Circle(128), UiTheme::Gold);
    // Anchored to the corner (1, 1) and moved 14 units right and up, so the disc sticks out over
    // the button's edge.
    UiTheme::AnchorAt(marker->GetRectTransform(), {1.f, 1.f}, {MarkerSize, MarkerSize}, {14.f, 14.f});
    RectTransform& markRect = UiTheme::MakeRect(marker->GetRectTransform(), "Mark");
    UiTheme::Stretch(markRect);
    UiTheme::MakeLineLabel(markRect, "Label", "!", UiTheme::FontSmall, UiTheme::TextDark);
    component->notificationImage = marker;
    marker->Object().SetActive(false);
    return component;
}

NumboAchievementManager* NextMapAchievementButton::Manager() const {
    // The token tells whether the manager is still there without touching the raw pointer. A
    // default weak_ptr counts as expired too, so the result is also null before Initialize.
    return _manager != nullptr && !_managerLife.expired() ? _manager : nullptr;
}

void NextMapAchievementButton::Initialize(NumboAchievementManager* manager) {
    // Must come before _manager is overwritten, or the old manager would keep calling this button.
    // It also means that initializing twice with the same manager leaves one subscription, not
    // two.
    if (NumboAchievementManager* previous = Manager()) previous->OnTotalAchievedAchievementCountChanged.Unsubscribe(this);
    _manager = manager;
    _managerLife = manager != nullptr ? manager->LifeToken() : std::weak_ptr<void>();
    // Read before the SetNotificationImageVisibility call below, which hands this rotation on to
    // the wiggle.
    if (Image* marker = notificationImage.Get()) _origNotificationLocalRotation = marker->GetTransform().LocalRotation();
    if (manager != nullptr)
        manager->OnTotalAchievedAchievementCountChanged.Subscribe(this, [this](int) { AchievedCountChanged(); });
    // The button outlasts a change of manager, so its tap is subscribed once. The flag is set only
    // when the button is found, which lets a later Initialize try again.
    if (!_buttonBound)
        if (Button* b = button.Get()) {
            _buttonBound = true;
            b->OnClick.Subscribe(this, [this] { ButtonClicked(); });
        }
    SetNotificationImageVisibility(false);
    _isInitialized = true;
    UpdateButtonInfo();
}

void NextMapAchievementButton::Prepare() {
    SetNotificationImageVisibility(false);
    UpdateButtonInfo();
}

// Counts are read afresh from the manager: two achieved out of five gives "2/5", and no living
// manager gives "0/0".
void NextMapAchievementButton::UpdateButtonInfo() {
    const NumboAchievementManager* manager = Manager();
    const int achieved = manager != nullptr ? manager->TotalAchievedAchievementCount() : 0;
    const int total = manager != nullptr ? manager->TaskCount() : 0;
    if (Text* text = progressText.Get()) text->SetText(std::to_string(achieved) + "/" + std::to_string(total));
}

// In this class this is the one place that turns the marker on. It does not turn it off when tasks
// are still open; Prepare and Initialize do that.
void NextMapAchievementButton::AchievedCountChanged() {
    UpdateButtonInfo();
    const NumboAchievementManager* manager = Manager();
    if (manager != nullptr && manager->IsAllAchievementsAchieved()) SetNotificationImageVisibility(true);
}

bool NextMapAchievementButton::IsWiggling() const { return _notificationSequence.IsActive(); }

void NextMapAchievementButton::SetNotificationImageVisibility(bool visible) {
    NotificationWiggle::SetVisible(_notificationSequence, notificationImage.Get(), visible,
                                   _origNotificationLocalRotation, {WiggleScale, WiggleDegrees, WiggleRest});
}

void NextMapAchievementButton::ButtonClicked() {
    // ButtonClicked is public, so a direct call that comes before Initialize is dropped here.
    if (_isInitialized) OnClick.Raise();
}

void NextMapAchievementButton::OnDestroy() {
    // Killed where it stands, not completed.
    _notificationSequence.Kill(false);
    _notificationSequence = SequenceHandle();
    // The subscribed callbacks capture this, so they have to go before the component does. If the
    // manager went first, Manager() is null and there is nothing to unsubscribe from.
    if (NumboAchievementManager* manager = Manager()) manager->OnTotalAchievedAchievementCountChanged.Unsubscribe(this);
    if (Button* b = button.Get()) b->OnClick.Unsubscribe(this);
}
