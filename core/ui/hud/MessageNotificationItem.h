#pragma once
// MessageNotificationItem: the toast card for info, warning and error messages. Each kind has
// its own label; a toast pops in (scale 0.5 to 1 with an overshoot while fading in), stays
// 1.25 s and fades out, all on game time. A new toast replaces a running one.
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class CanvasGroup;
class Text;
} // namespace Platform

class MessageNotificationItem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MessageNotificationItem)

    enum class MessageType { Info = 0, Warning = 1, Error = 2 };

    static constexpr float PopDuration = 0.25f;
    static constexpr float HoldDuration = 1.25f;
    static constexpr float FadeOutDuration = 0.5f;

    MessageNotificationItem() = default;
    // A copy takes the references only (no running toast).
    MessageNotificationItem(const MessageNotificationItem& other);

    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Text> infoText;
    Platform::Ref<Platform::Text> warningText;
    Platform::Ref<Platform::Text> errorText;

    // Invisible: alpha 0, not interactable, not blocking the pointer.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    // Shows text in the label of type at worldPosition (another type value shows no label).
    void StartNotification(MessageType type, const Platform::Vector3& worldPosition, std::string_view text);
    bool IsShowing() const;

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    bool _isInitialized = false;
    Platform::SequenceHandle _showSequence;
};
