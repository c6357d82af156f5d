#pragma once
// NextMapAchievementPopupItem: one row of the next-map task popup: the task's text, a progress
// bar and a check mark shown once the task is achieved. It follows its task's progress and
// achieved events until it is unbound (its row cleared) or its task is replaced (a new map).
#include <memory>

#include "economy/nextmap/NumboAchievementManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Image;
class SceneObject;
class Text;
} // namespace Platform

class NextMapAchievementPopupItem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NextMapAchievementPopupItem)

    using Task = NumboAchievementManager::AchievementItem;

    // A row's height in canvas units (the popup's rows stack at this height).
    static constexpr float RowHeight = 150.f;

    NextMapAchievementPopupItem() = default;
    NextMapAchievementPopupItem(const NextMapAchievementPopupItem& other);

    Platform::Ref<Platform::Text> achievementText;
    Platform::Ref<Platform::Image> checkImage;
    Platform::Ref<Platform::Image> progressFillImage;

    // The row's template (a plate, the check mark's disc, the text and the bar), kept out of
    // the scene until the popup copies it.
    static Platform::SceneObject* CreateTemplate();

    // Keeps the task and follows its progress (the bar) and achievement (the check mark).
    void Initialize(const std::shared_ptr<Task>& task);
    // Stops following the task (when it is still there).
    void Unbind();
    // Text, check mark and bar from the task.
    void Refresh();
    void UpdateProgress(float progress);
    // The check mark shows exactly when achieved (the claimed flag plays no part here).
    void ChangeAchievedStatus(bool isAchieved, bool isRewardClaimed);
    std::shared_ptr<Task> AchievementItem() const { return _task.lock(); }
    bool IsInitialized() const { return _isInitialized; }

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    std::weak_ptr<Task> _task;
    bool _isInitialized = false;
};
