#pragma once
// MessageNotificationWidget: the scene's one toast, reachable from anywhere through the static
// ShowNotification once its owner has initialised it (MessageNotificationWidget::Instance).
// Before that a message is an error line and nothing is shown.
#include <string>
#include <string_view>

#include "core/ui/hud/MessageNotificationItem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class RectTransform;
class SceneObject;
} // namespace Platform

class MessageNotificationWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MessageNotificationWidget)

    // Published by Initialize; cleared only when that widget is destroyed.
    static MessageNotificationWidget* Instance;

    // Builds a widget stretched over parent (not catching the pointer) with its default
    // position in the upper third and a toast template: a dark rounded card with an info
    // (white), a warning (gold) and an error (red) label. The owner calls Initialize.
    static MessageNotificationWidget* Create(Platform::RectTransform& parent,
                                             const std::string& name = "MessageNotificationWidget");
    static Platform::SceneObject* CreateToastTemplate(const std::string& name = "MessageNotificationItem");

    MessageNotificationWidget() = default;
    // A copy takes the settings only (no toast item, not initialised).
    MessageNotificationWidget(const MessageNotificationWidget& other);
    ~MessageNotificationWidget() override;

    Platform::Ref<Platform::RectTransform> defaultPosition;   // the toast takes its world position
    Platform::Ref<Platform::SceneObject> notificationItemTemplate;

    // Copies the toast template under the widget, initialises it (invisible), publishes the
    // instance. A second call does nothing.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    MessageNotificationItem* Item() const { return _item.Get(); }

    // Shows the toast, or logs "Message notification widget not initialized yet for message "
    // followed by the text.
    static void ShowNotification(MessageNotificationItem::MessageType type, std::string_view text);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    bool _isInitialized = false;
    Platform::Ref<MessageNotificationItem> _item;
};
