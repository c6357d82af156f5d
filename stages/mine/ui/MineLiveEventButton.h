#pragma once
// MineLiveEventButton: the HUD button of the mine event. Hidden while the event is switched
// off or will never come again; locked ("Reach\nMap 3" and a padlock) while it waits for its
// map; running with the time left ("2d 3h", "3h 59m", "59s"), or a turning spinner while the
// time left is not known yet (a start asked that waits for the world time, or a restart
// before the date is known). A badge wobbles while tasks wait to be claimed; a glow pulses
// when an event starts. A tap asks for the popup (OnRequestMineLiveEventPopup) only while an
// event runs with a known date; a tap on the locked button shows the unlock toast. The button
// shows only once the first-play tutorial is completed.
#include <memory>
#include <string>

#include "platform/events/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Platform

class GameManager;
class MineAchievementManager;
class MineLiveEventManager;

class MineLiveEventButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MineLiveEventButton)

    enum class State { None = 0, Hidden = 1, Locked = 2, OnGoing = 3 };

    static constexpr const char* TapOrigin = "MineLiveEventButton";
    static constexpr float WiggleScale = 1.5f;
    static constexpr float WiggleDegrees = 20.f;
    static constexpr float WiggleRest = 10.f;
    static constexpr int RevealLoops = 30;

    MineLiveEventButton() = default;
    MineLiveEventButton(const MineLiveEventButton& other);

    // --- Set by the builder.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Text> durationTitleText;
    Platform::Ref<Platform::Text> lockedTitleText;
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> revealGlowImage;
    Platform::Ref<Platform::Image> lockImage;
    Platform::Ref<Platform::Image> notificationImage;
    Platform::Ref<Platform::Image> loadingImage;
    // Degrees per second of game time.
    float rotateSpeed = 180.f;

    // The button under parent (re-anchor it), with its labels, padlock, badge, spinner and glow.
    static MineLiveEventButton* Create(Platform::RectTransform& parent);

    // Keeps the game manager and its mine event, listens to the event and its tasks, binds the
    // tap, then InitializeState.
    void Initialize(GameManager* gameManager, MineLiveEventManager* mineLiveEventManager);
    bool IsInitialized() const { return _isInitialized; }
    bool IsActive() const { return _isActive; }
    State CurrentState() const { return _currentState; }

    // Badge from the unclaimed count; OnGoing while an event runs, Locked while the next event
    // map is known, else Hidden.
    void InitializeState();
    void ChangeState(State state);
    void SetNotificationImageVisibility(bool visible);
    void StartRevealAnimation();
    void StopRevealAnimation();
    bool IsRevealAnimating() const;
    bool IsWiggling() const;
    // "{0}d {1}h", "{0}h {1}m", "{0}m {1}s" or "{0}s" from a time left in whole seconds.
    static std::string DisplayInAppropriateFormat(long long totalSeconds);
    void SetCanvasVisibility(bool visible);
    void SetLoadingImageVisibility(bool visible);
    void SetLockImageVisibility(bool visible);
    void SetDurationTitleText(const std::string& text);
    void SetLockedTitleText(const std::string& text);
    void SetActiveState(bool active) { _isActive = active; }
    bool IsLoadingImageDisplaying() const;
    void OnShown() { InitializeState(); }
    void ButtonClicked();

    // "Reach\nMap {n}" and the toast "Reach Map {n} to Unlock\nSpecial Mine Event!" for the
    // next event map index.
    static std::string LockedText(int nextEventMapIndex);
    static std::string LockedToastText(int nextEventMapIndex);

    Platform::Event<> OnRequestMineLiveEventPopup;

    void OnCloned(const Platform::CloneContext& context) override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    void ShowTimeLeft();
    void TimeLeftChanged();
    void Unsubscribe();
    MineLiveEventManager* Event() const;
    MineAchievementManager* Tasks() const;
    int NextEventMapIndex() const;

    bool _isInitialized = false;
    bool _isActive = false;
    State _currentState = State::None;
    GameManager* _gameManager = nullptr;
    Platform::Ref<MineLiveEventManager> _mineLiveEventManager;
    MineAchievementManager* _tasks = nullptr;
    std::weak_ptr<void> _tasksLife;
    Platform::Quaternion _origNotificationLocalRotation = Platform::Quaternion::Identity();
    Platform::SequenceHandle _notificationSequence;
    Platform::SequenceHandle _revealSequence;
    bool _buttonBound = false;
};
