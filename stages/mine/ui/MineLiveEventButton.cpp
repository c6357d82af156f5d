/*
 * Builds the mine event's HUD button and keeps it in step with the event. Create makes the object
 * tree invisible; Initialize then subscribes to the event, its tasks and the tap, and works out
 * the first state. After that, notices from the event lead to ChangeState and ShowTimeLeft, which
 * pick the label, padlock or spinner. Whether the whole button can be seen is settled separately
 * in OnLateFrame, from the current state and the tutorial.
 */
#include "stages/mine/ui/MineLiveEventButton.h"

#include <cstdint>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/ui/hud/MessageNotificationWidget.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/NotificationWiggle.h"
#include "core/ui/kit/UiTheme.h"
#include "marketing/MarketingManager.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "stages/mine/MineAchievementManager.h"
#include "stages/mine/MineLiveEventManager.h"

using namespace Platform;

namespace {
constexpr float BadgeSize = 52.f;
constexpr float LockSize = 44.f;
constexpr float SpinnerSize = 56.f;
// The time left is counted in ticks of 100 nanoseconds, so 600,000,000 ticks are 60 seconds.
constexpr int64_t TicksPerSecond = 10'000'000;
} // namespace

// Copies only the builder's references and the spin speed. State, subscriptions, sequences and the
// bound flag start at their defaults, so a copy needs its own Initialize. A new builder field must
// be added both here and in OnCloned.
MineLiveEventButton::MineLiveEventButton(const MineLiveEventButton& other)
    : Component(other), canvasGroup(other.canvasGroup), durationTitleText(other.durationTitleText),
      lockedTitleText(other.lockedTitleText), button(other.button), revealGlowImage(other.revealGlowImage),
      lockImage(other.lockImage), notificationImage(other.notificationImage), loadingImage(other.loadingImage),
      rotateSpeed(other.rotateSpeed) {}

// The copied references still name the source's children; without the remap a copy would change
// the other button's labels and images.
void MineLiveEventButton::OnCloned(const CloneContext& context) {
    context.Remap(canvasGroup);
    context.Remap(durationTitleText);
    context.Remap(lockedTitleText);
    context.Remap(button);
    context.Remap(revealGlowImage);
    context.Remap(lockImage);
    context.Remap(notificationImage);
    context.Remap(loadingImage);
}

MineLiveEventButton* MineLiveEventButton::Create(RectTransform& parent) {
    // The root is the tap target (so the screen's mine button is the whole of it); its own
    // image is clear and the face is drawn by a child over the start glow.
    GenericButton* made = UiTheme::MakeButton(parent, "MineLiveEventButton", "", UiTheme::Premium);
    RectTransform& root = RectTransform::Of(made->Object());
    root.SetSizeDelta(UiTheme::IconButtonSize * 1.25f);
    if (Image* own = made->Object().GetComponent<Image>()) own->SetColor(Color(1.f, 1.f, 1.f, 0.f));
    auto* group = root.Object().AddComponent<Platform::CanvasGroup>();
    auto* component = root.Object().AddComponent<MineLiveEventButton>();
    // The references stored here and below are the only way the later methods reach the children;
    // each of those methods checks for null before using one.
    component->canvasGroup = group;
    component->button = made;

    // The start glow behind the face, transparent until an event starts.
    Image* glow = UiTheme::MakeImage(root, "RevealGlowImage", Sprites::Circle(128), UiTheme::Gold);
    UiTheme::AnchorCenter(glow->GetRectTransform(), UiTheme::IconButtonSize * 1.8f);
    glow->SetColor(Color(UiTheme::Gold.r, UiTheme::Gold.g, UiTheme::Gold.b, 0.f));
    // The glow is wider than the button, so with raycasts on it could catch taps beyond the
    // button's edge.
    glow->RaycastTarget = false;
    component->revealGlowImage = glow;

    Image* faceImage = UiTheme::MakePanel(root, "Face", UiTheme::Premium, UiTheme::RadiusMedium);
    faceImage->RaycastTarget = false;
    RectTransform& faceRect = faceImage->GetRectTransform();
    // A gem drawn as a turned square over the title.
    RectTransform& gemRect = UiTheme::MakeRect(faceRect, "Gem");
    UiTheme::AnchorAt(gemRect, {0.5f, 1.f}, {54.f, 54.f}, {0.f, -18.f});
    gemRect.SetLocalRotation(45.f);
    UiTheme::MakePanel(gemRect, "Image", UiTheme::TextLight, 8.f)->RaycastTarget = false;
    RectTransform& titleRect = UiTheme::MakeRect(faceRect, "Title");
    titleRect.SetAnchors({0.f, 0.f}, {1.f, 0.55f});
    titleRect.SetOffsetMin({8.f, 8.f});
    titleRect.SetOffsetMax({-8.f, 0.f});
    // Both labels fill the same rectangle, so only one may be active at a time; the two title
    // setters keep to that.
    component->durationTitleText = UiTheme::MakeLineLabel(titleRect, "DurationTitleText", "", UiTheme::FontTiny);
    component->lockedTitleText = UiTheme::MakeLabel(titleRect, "LockedTitleText", "", UiTheme::FontTiny);
    component->lockedTitleText->Object().SetActive(false);

    // The padlock at the lower left corner.
    Image* lock = UiTheme::MakeImage(root, "LockImage", Sprites::RoundedRect(8.f), UiTheme::TextMuted);
    UiTheme::AnchorAt(lock->GetRectTransform(), {0.f, 0.f}, {LockSize, LockSize * 0.8f}, {-24.f, -18.f});
    Image* shackle = UiTheme::MakeImage(lock->GetRectTransform(), "Shackle", Sprites::Ring(64, 8.f), UiTheme::TextMuted);
    UiTheme::AnchorAt(shackle->GetRectTransform(), {0.5f, 1.f}, {LockSize * 0.7f, LockSize * 0.7f}, {0.f, LockSize * 0.35f});
    lock->Object().SetActive(false);
    component->lockImage = lock;

    // The spinner in the title's place.
    Image* spinner = UiTheme::MakeImage(faceRect, "LoadingImage", Sprites::Ring(128, 14.f), UiTheme::TextLight);
    UiTheme::AnchorAt(spinner->GetRectTransform(), {0.5f, 0.f}, {SpinnerSize, SpinnerSize}, {0.f, 14.f});
    Image* dot = UiTheme::MakeImage(spinner->GetRectTransform(), "Dot", Sprites::Circle(64), UiTheme::Gold);
    UiTheme::AnchorAt(dot->GetRectTransform(), {0.5f, 1.f}, {18.f, 18.f}, {0.f, 2.f});
    spinner->Object().SetActive(false);
    component->loadingImage = spinner;

    // The badge: a red disc with "!" over the upper right corner.
    Image* badge = UiTheme::MakeImage(root, "NotificationImage", Sprites::Circle(128), UiTheme::Danger);
    UiTheme::AnchorAt(badge->GetRectTransform(), {1.f, 1.f}, {BadgeSize, BadgeSize}, {10.f, 10.f});
    RectTransform& markRect = UiTheme::MakeRect(badge->GetRectTransform(), "Mark");
    UiTheme::Stretch(markRect);
    UiTheme::MakeLineLabel(markRect, "Label", "!", UiTheme::FontSmall);
    badge->Object().SetActive(false);
    component->notificationImage = badge;

    // Invisible and closed to taps until OnLateFrame finds a state to show.
    group->Alpha = 0.f;
    group->Interactable = false;
    group->BlocksRaycasts = false;
    return component;
}

MineLiveEventManager* MineLiveEventButton::Event() const { return _mineLiveEventManager.Get(); }

// The task manager is held as a plain pointer, so its life token tells whether it still exists.
// Once the token has expired this returns null, and callers never touch a destroyed object.
MineAchievementManager* MineLiveEventButton::Tasks() const {
    return _tasks != nullptr && !_tasksLife.expired() ? _tasks : nullptr;
}

int MineLiveEventButton::NextEventMapIndex() const { return MineLiveEventManager::NextEventLevelIndex(); }

std::string MineLiveEventButton::LockedText(int nextEventMapIndex) {
    // The index counts from zero and players count from one: index 2 reads "Map 3". Widening
    // before the addition keeps the largest int from overflowing.
    return "Reach\nMap " + std::to_string(static_cast<int64_t>(nextEventMapIndex) + 1);
}

std::string MineLiveEventButton::LockedToastText(int nextEventMapIndex) {
    return "Reach Map " + std::to_string(static_cast<int64_t>(nextEventMapIndex) + 1) + " to Unlock\nSpecial Mine Event!";
}

// Works on the stored event and tasks through their checked accessors, so an owner that is already
// gone is skipped. The tap binding is left alone, because Initialize keeps it from one call to the
// next.
void MineLiveEventButton::Unsubscribe() {
    if (MineLiveEventManager* mine = Event()) {
        mine->OnLiveEventStarted.Unsubscribe(this);
        mine->OnLiveEventFinished.Unsubscribe(this);
        mine->OnTimeLeftToFinishChanged.Unsubscribe(this);
    }
    if (MineAchievementManager* tasks = Tasks()) tasks->OnUnClaimedAchievementCountChanged.Unsubscribe(this);
    _tasks = nullptr;
    _tasksLife.reset();
}

void MineLiveEventButton::Initialize(GameManager* gameManager, MineLiveEventManager* mineLiveEventManager) {
    // Has to come before the new references are stored; afterwards the old event could no longer
    // be reached to unsubscribe from it.
    Unsubscribe();
    // 1.
    _gameManager = gameManager;
    _mineLiveEventManager = mineLiveEventManager;
    // The badge's own rotation, handed to the wiggle each time the badge is shown or hidden.
    if (Image* badge = notificationImage.Get()) _origNotificationLocalRotation = badge->GetTransform().LocalRotation();
    // 2.
    if (mineLiveEventManager != nullptr) {
        mineLiveEventManager->OnLiveEventStarted.Subscribe(this, [this] {
            ChangeState(State::OnGoing);
            StartRevealAnimation();
        });
        // A finish can lead to Locked, Hidden or a pending start, so the state is worked out
        // afresh rather than set directly.
        mineLiveEventManager->OnLiveEventFinished.Subscribe(this, [this] { InitializeState(); });
        // The value passed along is ignored; ShowTimeLeft reads the time left from the event
        // itself, so every path uses one source.
        mineLiveEventManager->OnTimeLeftToFinishChanged.Subscribe(this, [this](int64_t) { TimeLeftChanged(); });
        if (::MineAchievementManager* tasks = mineLiveEventManager->MineAchievementManager()) {
            _tasks = tasks;
            // Kept together with the pointer, since Tasks() relies on the pair.
            _tasksLife = tasks->LifeToken();
            tasks->OnUnClaimedAchievementCountChanged.Subscribe(this,
                                                                [this](int count) { SetNotificationImageVisibility(count > 0); });
        }
    }
    // Initialize may run again, and a second binding could handle one tap twice. The flag is set
    // only when a button is found, so a later call can still bind it.
    if (!_buttonBound)
        if (Button* b = button.Get()) {
            _buttonBound = true;
            b->OnClick.Subscribe(this, [this] { ButtonClicked(); });
        }
    // 3.
    InitializeState();
    _isInitialized = true;
}

void MineLiveEventButton::InitializeState() {
    const MineAchievementManager* tasks = Tasks();
    // Set before the state is chosen, because entering Locked hides the badge again.
    SetNotificationImageVisibility(tasks != nullptr && tasks->UnClaimedAchievementCount() > 0);
    const MineLiveEventManager* mine = Event();
    // Also guards the pointer: the pending-start check below reads the event only when this is
    // true.
    const bool enabled = mine != nullptr && mine->IsLiveEventEnabled();
    // A running or pending event wins over a known next map. With the event enabled, next index 2
    // and nothing running, the result is Locked; with a negative index it is Hidden.
    const bool onGoing = LiveEventManagerBase::IsLiveEventOnGoing();
    // A start that waits for the world time shows the spinner, not a map already passed.
    const bool starting = enabled && mine->IsStartPending();
    if ((enabled && NextEventMapIndex() >= 0) || onGoing || starting)
        ChangeState(onGoing || starting ? State::OnGoing : State::Locked);
    else
        ChangeState(State::Hidden);
    // The state may be unchanged while the time left moved on (a finish and a new start).
    if (_currentState == State::OnGoing) ShowTimeLeft();
}

// An unchanged state returns at once and redraws nothing, so a caller that needs a fresh countdown
// has to call ShowTimeLeft itself. The state is stored last, after the new look has been applied.
void MineLiveEventButton::ChangeState(State state) {
    // 1.
    if (state == _currentState) return;
    // 2.
    SetLockImageVisibility(false);
    // Padlock and spinner are both switched off first, so each case turns on only what it needs.
    SetLoadingImageVisibility(false);
    switch (state) {
    case State::OnGoing:
        // 3.
        ShowTimeLeft();
        break;
    case State::Locked:
        // 4.
        SetLockImageVisibility(true);
        SetNotificationImageVisibility(false);
        SetLockedTitleText(LockedText(NextEventMapIndex()));
        break;
    // Hidden needs no work of its own here, since OnLateFrame makes the whole canvas group
    // transparent.
    default:
        break;
    }
    // 5.
    _currentState = state;
}

// The countdown when the time left is known (and the event runs), else the spinner.
void MineLiveEventButton::ShowTimeLeft() {
    const MineLiveEventManager* mine = Event();
    // No event and an unknown finish both give an empty value, and so both end at the spinner.
    const std::optional<int64_t> left = mine != nullptr ? mine->TimeLeftToFinish() : std::nullopt;
    if (left.has_value() && LiveEventManagerBase::IsLiveEventOnGoing()) {
        SetLoadingImageVisibility(false);
        // Whole-number division drops the part second: 599,999,999 ticks show as "59s".
        SetDurationTitleText(DisplayInAppropriateFormat(*left / TicksPerSecond));
    } else {
        SetLoadingImageVisibility(true);
        SetDurationTitleText("");
    }
}

void MineLiveEventButton::TimeLeftChanged() {
    // Outside OnGoing a notice must change nothing, because ShowTimeLeft would swap the locked
    // label for the duration label.
    if (_currentState == State::OnGoing) ShowTimeLeft();
}

// Shows the two largest units and drops the rest without rounding. 183,600 seconds are 2 days, and
// 51 hours modulo 24 leaves 3, giving "2d 3h".
std::string MineLiveEventButton::DisplayInAppropriateFormat(long long totalSeconds) {
    const long long days = totalSeconds / 86400;
    const long long hours = (totalSeconds / 3600) % 24;
    const long long minutes = (totalSeconds / 60) % 60;
    const long long seconds = totalSeconds % 60;
    if (days > 0) return std::to_string(days) + "d " + std::to_string(hours) + "h";
    // The second unit is printed even at zero: 3,600 seconds give "1h 0m".
    if (hours > 0) return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
    if (minutes > 0) return std::to_string(minutes) + "m " + std::to_string(seconds) + "s";
    return std::to_string(seconds) + "s";
}

bool MineLiveEventButton::IsWiggling() const { return _notificationSequence.IsActive(); }

void MineLiveEventButton::SetNotificationImageVisibility(bool visible) {
    // The sequence is a member, so IsWiggling and OnDestroy deal with the same wiggle this starts
    // or ends.
    NotificationWiggle::SetVisible(_notificationSequence, notificationImage.Get(), visible,
                                   _origNotificationLocalRotation, {WiggleScale, WiggleDegrees, WiggleRest});
}

bool MineLiveEventButton::IsRevealAnimating() const { return _revealSequence.IsActive(); }

void MineLiveEventButton::StartRevealAnimation() {
    // Ends a pulse still running, so two sequences never drive the glow's alpha together.
    StopRevealAnimation();
    Image* glow = revealGlowImage.Get();
    if (glow == nullptr) return;
    // The tween functions run on later frames, so they hold a Ref and check it each time instead
    // of keeping the bare pointer.
    const Ref<Image> glowRef(glow);
    auto setAlpha = [glowRef](float alpha) {
        if (Image* image = glowRef.Get()) {
            Color color = image->GetColor();
            color.a = alpha;
            image->SetColor(color);
        }
    };
    auto getAlpha = [glowRef] {
        const Image* image = glowRef.Get();
        return image != nullptr ? image->GetColor().a : 0.f;
    };
    _revealSequence = Tweens::NewSequence();
    // One loop rises for half a second and falls for half a second, so the 30 loops last about 30
    // seconds unless a tap stops them.
    _revealSequence.Append(Tweens::To(getAlpha, setAlpha, 1.f, 0.5f).SetEase(Ease::OutSine))
        .Append(Tweens::To(getAlpha, setAlpha, 0.f, 0.5f).SetEase(Ease::InSine))
        .SetLoops(RevealLoops)
        .SetLink(&glow->Object())
        .OnComplete([setAlpha] { setAlpha(0.f); });
}

void MineLiveEventButton::StopRevealAnimation() {
    if (_revealSequence.IsActive()) _revealSequence.Kill(true);
    _revealSequence = SequenceHandle();
    // The alpha is cleared directly, so the glow ends dark wherever the pulse stood, or if none
    // was running.
    if (Image* glow = revealGlowImage.Get()) {
        Color color = glow->GetColor();
        color.a = 0.f;
        glow->SetColor(color);
    }
}

// Alpha and both input flags change together, so a button that cannot be seen cannot be tapped
// either. The object stays active, as OnLateFrame on this same component has to show it again.
void MineLiveEventButton::SetCanvasVisibility(bool visible) {
    Platform::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    group->Alpha = visible ? 1.f : 0.f;
    group->Interactable = visible;
    group->BlocksRaycasts = visible;
}

void MineLiveEventButton::SetLoadingImageVisibility(bool visible) {
    if (Image* spinner = loadingImage.Get()) spinner->Object().SetActive(visible);
}

bool MineLiveEventButton::IsLoadingImageDisplaying() const {
    const Image* spinner = loadingImage.Get();
    return spinner != nullptr && spinner->Object().ActiveSelf();
}

void MineLiveEventButton::SetLockImageVisibility(bool visible) {
    if (Image* lock = lockImage.Get()) lock->Object().SetActive(visible);
}

// Activates its own label and switches the other one off. An empty text is a normal call: it
// blanks the title while the spinner takes its place.
void MineLiveEventButton::SetDurationTitleText(const std::string& text) {
    if (Text* duration = durationTitleText.Get()) {
        duration->Object().SetActive(true);
        duration->SetText(text);
    }
    if (Text* locked = lockedTitleText.Get()) locked->Object().SetActive(false);
}

void MineLiveEventButton::SetLockedTitleText(const std::string& text) {
    if (Text* locked = lockedTitleText.Get()) {
        locked->Object().SetActive(true);
        locked->SetText(text);
    }
    if (Text* duration = durationTitleText.Get()) duration->Object().SetActive(false);
}

void MineLiveEventButton::OnLateFrame() {
    // Checked every frame because nothing here listens for the end of the tutorial; the button
    // appears on the first frame after it.
    SetCanvasVisibility(_currentState != State::Hidden && GameManager::IsTutorialCompleted());
    if (!IsLoadingImageDisplaying()) return;
    // Scaled by the frame time, so the speed does not depend on the frame rate: at 180 degrees per
    // second, a frame of 0.02 seconds turns it 3.6 degrees.
    if (Image* spinner = loadingImage.Get())
        spinner->GetTransform().Rotate({0.f, 0.f, -rotateSpeed * Time::Delta()});
}

// The popup is the only part that depends on a running event with a known date. In each state a
// tap is still reported, felt and heard, and it ends the start glow.
void MineLiveEventButton::ButtonClicked() {
    const MineLiveEventManager* mine = Event();
    // 1.
    if (mine != nullptr && LiveEventManagerBase::IsLiveEventOnGoing() && !mine->IsAwaitingDate())
        OnRequestMineLiveEventPopup.Raise();
    // 2.
    if (auto* analytics = KaltroGames::Marketing::MarketingManager::Analytics()) analytics->ButtonTapped(TapOrigin);
    GameManager::DoHaptic(HapticPreset::MediumImpact, true);
    GameManager::PlaySound(GameConfigs::Current().buttonSound, true);
    // 3.
    StopRevealAnimation();
    // 4.
    if (_currentState == State::Locked)
        MessageNotificationWidget::ShowNotification(MessageNotificationItem::MessageType::Info,
                                                    LockedToastText(NextEventMapIndex()));
}

void MineLiveEventButton::OnDestroy() {
    // Both sequences are ended before the component goes, as their callbacks work on its images.
    _notificationSequence.Kill(false);
    _notificationSequence = SequenceHandle();
    _revealSequence.Kill(false);
    _revealSequence = SequenceHandle();
    Unsubscribe();
    // Unsubscribe leaves the tap binding in place, so it has to be removed separately here.
    if (Button* b = button.Get()) b->OnClick.Unsubscribe(this);
}
