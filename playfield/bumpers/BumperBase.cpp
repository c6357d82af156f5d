/*
 * Holds an item's behaviour flags and runs its optional countdown. OnFrame feeds the frame time to
 * AdvanceDestructTimer, which raises the event once at zero and leaves destroying the item to the
 * subscriber.
 */
#include "playfield/bumpers/BumperBase.h"

#include "playfield/bumpers/OperationItem.h"
#include "platform/time/Time.h"

void BumperBase::SetProperties(bool isSaveable, bool canBeDraggedToBoard, bool canBeMerged, bool canBeDragged,
                               bool canBeRecycable) {
    IsSaveable = isSaveable;
    CanBeDraggedToBoard = canBeDraggedToBoard;
    CanBeMerged = canBeMerged;
    CanBeDragged = canBeDragged;
    CanBeRecycable = canBeRecycable;
}

// Also re-arms a countdown that has already ended, since the raised mark is cleared.
void BumperBase::SetDestructDuration(float seconds) {
    _destructDuration = seconds;
    _destructTimer = seconds;
    _destructRaised = false;
}

void BumperBase::ClonePropertiesFrom(const BumperBase& reference) {
    IsSaveable = reference.IsSaveable;
    CanBeDraggedToBoard = reference.CanBeDraggedToBoard;
    CanBeMerged = reference.CanBeMerged;
    CanBeDragged = reference.CanBeDragged;
    CanBeRecycable = reference.CanBeRecycable;
    IsGift = reference.IsGift;
    _destructDuration = reference._destructDuration;
    _destructTimer = reference._destructTimer;
    // A copy of an item whose time has run out raises its own event at its next unpaused advance.
    _destructRaised = false;
}

bool BumperBase::CanMergePossibleWith(MathOperationType operation, int level) const {
    // CanBeMerged is not consulted, so callers must check that flag themselves.
    return Operation == operation && Level == level;
}

bool BumperBase::CanMergePossibleWith(const BumperBase& other) const {
    return CanMergePossibleWith(other.Operation, other.Level);
}

float BumperBase::DestructionLeftPercentage() const {
    // A fraction, not a percentage: 3 of 12 seconds left gives 0.25. Untimed items give 0, which
    // also avoids dividing by zero.
    return _destructDuration > 0.f ? _destructTimer / _destructDuration : 0.f;
}

bool BumperBase::IsNegative() const { return OperationItem::IsNegative(Operation, Number); }

void BumperBase::AdvanceDestructTimer(float deltaSeconds) {
    if (_destructDuration <= 0.f || _destructTimer < 0.f || IsDestructTimePaused || _destructRaised) return;
    _destructTimer -= deltaSeconds;
    if (_destructTimer <= 0.f) {
        _destructTimer = 0.f;
        _destructRaised = true; // once, even if the owner keeps the item
        // Raised last, so a handler that sets a new duration does not have it overwritten here.
        OnDestroyTimedBumper.Raise(this);
    }
}

void BumperBase::OnFrame() { AdvanceDestructTimer(Platform::Time::Delta()); }

void BumperBase::OnDestroy() { OnDestroyTimedBumper.Clear(); }
