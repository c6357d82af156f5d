/*
 * Routes messages from static calls to the one toast item of the published widget. Create builds
 * the widget and a shared toast template; Initialize instantiates that template, keeps the item
 * and only then sets Instance. ShowNotification goes through Instance to the item, which plays the
 * toast, so nothing can be shown before Initialize has succeeded. Each call restarts the same
 * item; messages are not queued.
 */
#include "core/ui/hud/MessageNotificationWidget.h"

#include <string>

#include "core/ui/kit/UiTheme.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

// A plain pointer that owns nothing. If several widgets are initialised, the last one receives the
// messages.
MessageNotificationWidget* MessageNotificationWidget::Instance = nullptr;

namespace {
constexpr Platform::Vector2 ToastSize{940.f, 170.f};

Platform::SceneObject* TemplateChild(Platform::SceneObject& parent, const char* name) {
    Platform::SceneObject* object = Platform::Scene::CreateTemplate(name, &parent);
    Platform::RectTransform& rect = Platform::RectTransform::Of(*object);
    rect.StretchToParent();
    return object;
}

// The three labels lie on top of each other and start inactive; StartNotification of the item
// switches on the one it needs. Long text wraps and shrinks down to three quarters of FontSmall.
Platform::Text* ToastLabel(Platform::SceneObject& parent, const char* name, const Platform::Color& color) {
    Platform::SceneObject* object = TemplateChild(parent, name);
    Platform::RectTransform& rect = Platform::RectTransform::Of(*object);
    rect.SetOffsetMin({UiTheme::Padding * 2.f, UiTheme::Padding});
    rect.SetOffsetMax({-UiTheme::Padding * 2.f, -UiTheme::Padding});
    auto* text = object->AddComponent<Platform::Text>();
    text->SetFontSize(UiTheme::FontBody);
    text->SetBold(true);
    text->SetColor(color);
    text->SetAlignment(Platform::HorizontalAlignment::Center, Platform::VerticalAlignment::Middle);
    text->SetWordWrap(true);
    text->SetAutoSize(true);
    text->SetFontSizeRange(UiTheme::FontSmall * 0.75f, UiTheme::FontBody);
    text->RaycastTarget = false;
    object->SetActive(false);
    return text;
}
} // namespace

// _item stays empty and the flag false, so a copy has to make its own toast through Initialize.
MessageNotificationWidget::MessageNotificationWidget(const MessageNotificationWidget& other)
    : Platform::Component(other),
      defaultPosition(other.defaultPosition),
      notificationItemTemplate(other.notificationItemTemplate) {}

// The comparison matters: a widget that was never published, or was replaced by a later one, must
// not clear another widget's entry.
MessageNotificationWidget::~MessageNotificationWidget() {
    if (Instance == this) Instance = nullptr;
}

// The root carries the group and the item, with the card and the labels as children, so fading the
// group and scaling the root affect the toast as a whole. Alpha starts at 0 to keep a fresh copy
// invisible.
Platform::SceneObject* MessageNotificationWidget::CreateToastTemplate(const std::string& name) {
    Platform::SceneObject* root = Platform::Scene::CreateTemplate(name);
    Platform::RectTransform& rect = Platform::RectTransform::Of(*root);
    rect.SetSizeDelta(ToastSize);
    auto* group = root->AddComponent<Platform::CanvasGroup>();
    group->Alpha = 0.f;
    group->Interactable = false;
    group->BlocksRaycasts = false;

    Platform::SceneObject* card = TemplateChild(*root, "Card");
    auto* image = card->AddComponent<Platform::Image>();
    image->SetSprite(Platform::Sprites::RoundedRect(UiTheme::RadiusLarge));
    // Slicing keeps the rounded corners in shape while the card stretches to the size of the
    // toast.
    image->SetType(Platform::ImageType::Sliced);
    image->SetColor(Platform::Color(UiTheme::PanelDark.r, UiTheme::PanelDark.g, UiTheme::PanelDark.b, 0.94f));
    image->RaycastTarget = false;

    auto* item = root->AddComponent<MessageNotificationItem>();
    item->canvasGroup = group;
    item->infoText = ToastLabel(*root, "InfoText", UiTheme::TextLight);
    item->warningText = ToastLabel(*root, "WarningText", UiTheme::Gold);
    item->errorText = ToastLabel(*root, "ErrorText", UiTheme::Danger);
    return root;
}

MessageNotificationWidget* MessageNotificationWidget::Create(Platform::RectTransform& parent, const std::string& name) {
    static Platform::Ref<Platform::SceneObject> toastTemplate;
    // Made on first use and shared by later widgets; an empty reference is filled again.
    if (!toastTemplate) toastTemplate = CreateToastTemplate();

    Platform::RectTransform& rect = UiTheme::MakeRect(parent, name);
    UiTheme::Stretch(rect);
    auto* group = rect.Object().AddComponent<Platform::CanvasGroup>();
    group->BlocksRaycasts = false;
    group->Interactable = false;
    // The toast sits in the upper third, clear of the HUD bar and of the playfield's middle.
    Platform::RectTransform& position = UiTheme::MakeRect(rect, "DefaultPosition");
    // An empty rectangle that serves only as a marker. Anchored at 0.7 of the height, it lies 700
    // units up in a parent 1000 units high.
    UiTheme::AnchorAt(position, {0.5f, 0.7f}, {0.f, 0.f});
    auto* widget = rect.Object().AddComponent<MessageNotificationWidget>();
    widget->defaultPosition = &position;
    widget->notificationItemTemplate = toastTemplate;
    return widget;
}

// On failure the flag and Instance stay untouched, so the call can be repeated once a usable
// template is set.
void MessageNotificationWidget::Initialize() {
    if (_isInitialized) return;
    const Platform::SceneObject* itemTemplate = notificationItemTemplate.Get();
    Platform::SceneObject* copy = itemTemplate != nullptr ? Platform::Scene::Instantiate(*itemTemplate, &Object()) : nullptr;
    MessageNotificationItem* item = copy != nullptr ? copy->GetComponent<MessageNotificationItem>() : nullptr;
    if (item == nullptr) {
        Platform::Log::Error("Message notification widget " + Object().Name() + " has no toast template");
        // A copy without the item component would otherwise stay behind as a child of the widget.
        if (copy != nullptr) copy->Destroy();
        return;
    }
    _item = item;
    item->Initialize();
    Instance = this;
    _isInitialized = true;
}

// The item is looked up on each call, so a missing widget, one not yet initialised and a toast
// that no longer exists all end in the same log line.
void MessageNotificationWidget::ShowNotification(MessageNotificationItem::MessageType type, std::string_view text) {
    MessageNotificationWidget* widget = Instance;
    MessageNotificationItem* item = widget != nullptr && widget->_isInitialized ? widget->_item.Get() : nullptr;
    if (item == nullptr) {
        Platform::Log::Error("Message notification widget not initialized yet for message " + std::string(text));
        return;
    }
    // Read for each message, so moving the marker affects the next toast. Without a marker the
    // toast appears at the widget's own position.
    const Platform::RectTransform* position = widget->defaultPosition.Get();
    const Platform::Vector3 world =
        position != nullptr ? position->GetTransform().Position() : widget->GetTransform().Position();
    item->StartNotification(type, world, text);
}

// The item is dropped and the flag cleared so that Initialize, which returns early when the flag
// is set, gives the clone a toast of its own.
void MessageNotificationWidget::OnCloned(const Platform::CloneContext& context) {
    context.Remap(defaultPosition);
    _isInitialized = false;
    _item.Reset();
}

// Unpublishes as soon as the component is destroyed; the destructor repeats the test for the case
// in which this was not called.
void MessageNotificationWidget::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
