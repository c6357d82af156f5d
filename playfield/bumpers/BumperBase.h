#pragma once
// BumperBase: an operation item in the scene (a bumper in a socket, a piece on a board or
// storage cell): its operation and level, its number, the behaviour flags that say where it
// may go, and an optional timed destruction (the boosts' special bumper, mystery boxes).
#include <string>

#include "core/savedata/MathOperationType.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class BumperBase : public Platform::Component {
public:
    bool IsSaveable = true;
    bool CanBeDraggedToBoard = true;
    bool CanBeMerged = true;
    bool CanBeDragged = true;
    bool CanBeRecycable = true;
    bool IsGift = false;
    MathOperationType Operation = MathOperationType::None;
    int Level = 0;
    float Number = 0.f;
    bool IsDestructTimePaused = false;

    // Raised once when the destruction countdown runs out; the owner destroys the item.
    Platform::Event<BumperBase*> OnDestroyTimedBumper;

    void SetProperties(bool isSaveable, bool canBeDraggedToBoard, bool canBeMerged, bool canBeDragged,
                       bool canBeRecycable);
    void SetAsGift() { IsGift = true; }
    // Duration and time left both become seconds; 0 or below makes the item untimed.
    void SetDestructDuration(float seconds);
    void SetDestructTimerPaused(bool paused) { IsDestructTimePaused = paused; }
    // The six flags, the duration and the time left; not the operation, level or pause.
    void ClonePropertiesFrom(const BumperBase& reference);
    bool CanMergePossibleWith(MathOperationType operation, int level) const;
    bool CanMergePossibleWith(const BumperBase& other) const;

    bool IsTimeDestructed() const { return _destructDuration > 0.f; }
    float DestructionTimeLeft() const { return _destructTimer; }
    float DestructDuration() const { return _destructDuration; }
    float DestructionLeftPercentage() const;
    bool IsNegative() const;

    virtual float GetNumber() = 0;
    virtual std::string GetOperationString() = 0;

    // Runs the countdown by deltaSeconds; raises OnDestroyTimedBumper when it runs out.
    void AdvanceDestructTimer(float deltaSeconds);

    void OnDestroy() override;
    void OnFrame() override;

protected:
    float _destructDuration = -1.f;
    float _destructTimer = -1.f;
    bool _destructRaised = false;
};
