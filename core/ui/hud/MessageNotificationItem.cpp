/*
 * Shows one message at a time by restarting a single tween sequence. StartNotification picks the
 * label, resets position, scale and alpha, and then builds the sequence, whose handle is the only
 * record of a running toast: IsShowing reads it, and a new toast or OnDestroy kills it.
 */
#include "core/ui/hud/MessageNotificationItem.h"

#include <string>

#include "core/ui/kit/UIUtilities.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

// The sequence handle is left out, so a copy can't kill or report the toast of its source.
MessageNotificationItem::MessageNotificationItem(const MessageNotificationItem& other)
    : Platform::Component(other),
      canvasGroup(other.canvasGroup),
      infoText(other.infoText),
      warningText(other.warningText),
      errorText(other.errorText) {}

void MessageNotificationItem::Initialize() {
    if (Platform::CanvasGroup* group = canvasGroup.Get()) {
        group->Alpha = 0.f;
        group->Interactable = false;
        group->BlocksRaycasts = false;
    }
    _isInitialized = true;
}

void MessageNotificationItem::StartNotification(MessageType type, const Platform::Vector3& worldPosition,
                                                std::string_view text) {
    // 1. Only the label of the type shows.
    const Platform::Ref<Platform::Text>* labels[] = {&infoText, &warningText, &errorText};
    // The enum value is the index into labels, so the array must keep the enum's order: Warning =
    // 1 selects warningText.
    for (int i = 0; i < 3; ++i) {
        Platform::Text* label = labels[i]->Get();
        if (label == nullptr) continue;
        const bool shown = static_cast<int>(type) == i;
        label->Object().SetActive(shown);
        if (shown) label->SetText(std::string(text));
    }
    // 2. Back to the start of the pop.
    _showSequence.Kill();
    // Safe to reset only after the kill above, as the old tweens write the same scale and alpha.
    Platform::Transform& transform = GetTransform();
    transform.SetPosition(worldPosition);
    transform.SetLocalScale({0.5f, 0.5f, 0.5f});
    if (Platform::CanvasGroup* group = canvasGroup.Get()) group->Alpha = 0.f;
    // 3. Pop in, hold, fade out.
    _showSequence = Platform::Tweens::NewSequence()
                        .Append(Platform::Tweens::Scale(transform, 1.f, PopDuration).SetEase(Platform::Ease::OutBack))
                        .Join(UIUtilities::FadeCanvasGroup(canvasGroup, 1.f, PopDuration).SetEase(Platform::Ease::InCubic))
                        .AppendInterval(HoldDuration)
                        .Append(UIUtilities::FadeCanvasGroup(canvasGroup, 0.f, FadeOutDuration))
                        .SetLink(&Object());
}

// True from pop to the end of the fade, 0.25 + 1.25 + 0.5 = 2 s; the joined fade-in adds no time.
bool MessageNotificationItem::IsShowing() const { return _showSequence.IsActive(); }

// Points the copy at its own group and labels instead of those of the template.
void MessageNotificationItem::OnCloned(const Platform::CloneContext& context) {
    context.Remap(canvasGroup);
    context.Remap(infoText);
    context.Remap(warningText);
    context.Remap(errorText);
}

void MessageNotificationItem::OnDestroy() { _showSequence.Kill(); }
