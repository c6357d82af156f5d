#pragma once
// MineLiveEventPopupItem: one row of the mine popup: the task's text, its reward (money or a
// piece label), and a claim button while the task is achieved and unclaimed (greyed while it is
// open), a check mark once claimed. It follows its task's achieved and claimed events.
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stages/mine/MineAchievementManager.h"

namespace Platform {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace Platform

class MineLiveEventPopupItem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MineLiveEventPopupItem)

    using Task = MineAchievementManager::AchievementItem;

    static constexpr float RowHeight = 170.f;

    MineLiveEventPopupItem() = default;
    MineLiveEventPopupItem(const MineLiveEventPopupItem& other);

    // --- Set by the builder.
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Text> achievementText;
    Platform::Ref<Platform::SceneObject> claimSection;
    Platform::Ref<Platform::Image> claimActiveImage;
    Platform::Ref<Platform::Image> claimDisabledImage;
    Platform::Ref<Platform::Image> checkImage;
    Platform::Ref<Platform::SceneObject> allRewardSection;
    std::vector<Platform::Ref<Platform::Text>> rewardAmountTexts;
    Platform::Ref<Platform::SceneObject> moneyRewardSection;
    Platform::Ref<Platform::SceneObject> bumperRewardSection;

    // The row's template (not in the scene until the popup copies it).
    static Platform::SceneObject* CreateTemplate();

    void Initialize(const std::shared_ptr<Task>& task);
    bool IsInitialized() const { return _isInitialized; }
    std::shared_ptr<Task> AchievementItem() const { return _task.lock(); }
    void Refresh();
    void HandleRewardSection(MineAchievementManager::RewardType type, const std::string& text);
    void ChangeClaimStatus(bool isAchieved, bool isClaimed);
    void Unbind();
    void ClaimClicked();

    // (task) the player asked to claim.
    Platform::Event<Task*> OnClaimRequest;

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    std::weak_ptr<Task> _task;
    bool _isInitialized = false;
    bool _buttonBound = false;
};
