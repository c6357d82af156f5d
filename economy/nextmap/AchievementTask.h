#pragma once
// AchievementTask: what every task of a task list (the next-map tasks, the mine event's tasks)
// shares: one target of a tracker counter, read through to the target, with the counter's
// achieved and reward-claimed events for that target passed on as the task's own. Task is the
// task class itself (the type its events carry). The counter outlives its tasks (the tracker
// keeps every counter for its life).
#include "economy/nextmap/AchievementTrackItem.h"
#include "platform/events/Event.h"

template <class Task>
class AchievementTask {
public:
    AchievementTask(AchievementTrackItem* trackItem, AchievementTrackItem::Target* target)
        : _trackItem(trackItem), _target(target) {
        _trackItem->OnTargetAchieved.Subscribe(this, [this](AchievementTrackItem*, AchievementTrackItem::Target* t) {
            if (t == _target) OnAchievementAchieved.Raise(static_cast<Task*>(this));
        });
        _trackItem->OnTargetRewardClaimed.Subscribe(this, [this](AchievementTrackItem*, AchievementTrackItem::Target* t) {
            if (t == _target) OnRewardClaimed.Raise(static_cast<Task*>(this));
        });
    }
    AchievementTask(const AchievementTask&) = delete;
    AchievementTask& operator=(const AchievementTask&) = delete;
    ~AchievementTask() {
        _trackItem->OnTargetAchieved.Unsubscribe(this);
        _trackItem->OnTargetRewardClaimed.Unsubscribe(this);
    }

    AchievementTrackItem* TrackItem() const { return _trackItem; }
    AchievementTrackItem::Target* Target() const { return _target; }
    bool IsAchieved() const { return _target->IsAchieved(); }
    bool IsRewardClaimed() const { return _target->IsRewardClaimed(); }

    Platform::Event<Task*> OnAchievementAchieved;
    Platform::Event<Task*> OnRewardClaimed;

protected:
    AchievementTrackItem* _trackItem;
    AchievementTrackItem::Target* _target;
};
