#pragma once
// NextMapAchievementButton: the HUD button of the next-map task mode. It shows how many of the
// map's tasks are achieved ("2/5"); once every task is achieved its attention marker shows with
// a looping wiggle until the next map's Prepare. A tap raises OnClick (the gameplay screen opens
// the task popup).
#include <memory>

#include "platform/events/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Platform

class NumboAchievementManager;

class NextMapAchievementButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NextMapAchievementButton)

    // The wiggle of the marker, in seconds and degrees.
    static constexpr float WiggleScale = 1.5f;
    static constexpr float WiggleDegrees = 20.f;
    static constexpr float WiggleRest = 10.f;

    NextMapAchievementButton() = default;
    NextMapAchievementButton(const NextMapAchievementButton& other);

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Text> progressText;
    Platform::Ref<Platform::Image> notificationImage;

    // The button centred under parent (re-anchor it): a tasks title, the "achieved/total"
    // label and the marker at its upper right corner.
    static NextMapAchievementButton* Create(Platform::RectTransform& parent);

    // Keeps the manager (which may go first: its events are then left alone), records the
    // marker's rotation, listens to the achieved count and the tap, hides the marker.
    void Initialize(NumboAchievementManager* manager);
    bool IsInitialized() const { return _isInitialized; }
    // The marker hidden and the label brought up to date.
    void Prepare();
    // "{achieved}/{tasks}".
    void UpdateButtonInfo();
    // Shows or hides the marker; a running wiggle is completed first (the marker back in its
    // pose); shown, the wiggle starts again and loops.
    void SetNotificationImageVisibility(bool visible);
    bool IsWiggling() const;
    void ButtonClicked();

    Platform::Event<> OnClick;

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    void AchievedCountChanged();
    NumboAchievementManager* Manager() const;

    bool _isInitialized = false;
    NumboAchievementManager* _manager = nullptr;
    std::weak_ptr<void> _managerLife;
    Platform::Quaternion _origNotificationLocalRotation = Platform::Quaternion::Identity();
    Platform::SequenceHandle _notificationSequence;
    bool _buttonBound = false;
};
