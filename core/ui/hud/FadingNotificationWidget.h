#pragma once
// FadingNotificationWidget: floats short texts ("+$1.2K") up from screen points and fades
// them out. Texts closer together in game time than MinNotificationInterval are dropped (the
// first one always shows). Positive and negative texts come from their own item templates,
// each with a pool that only grows; an item returns to its pool when its object is deactivated.
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Canvas;
class RectTransform;
class SceneObject;
} // namespace Platform

class FadingNotificationItem;

class FadingNotificationWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(FadingNotificationWidget)

    // Builds a widget stretched over parent (it does not catch the pointer) with item
    // templates for positive texts (bold green, with a dark shadow) and negative ones (red).
    // The owner calls Initialize.
    static FadingNotificationWidget* Create(Platform::RectTransform& parent,
                                            const std::string& name = "FadingNotificationWidget");
    // The item template Create makes (a live copy of it is one floating text).
    static Platform::SceneObject* CreateItemTemplate(const std::string& name, bool isNegative);

    FadingNotificationWidget() = default;
    // A copy takes the settings only (no pools).
    FadingNotificationWidget(const FadingNotificationWidget& other);

    Platform::Ref<Platform::Canvas> canvas;             // found in the parents when not set
    float hoverDistance = 50.f;                         // screen units travelled
    Platform::Ref<Platform::SceneObject> positiveItemTemplate;
    Platform::Ref<Platform::SceneObject> negativeItemTemplate;
    float MinNotificationInterval = 0.1f;               // seconds of game time

    // Canvas from the parents when unset, empty pools, rotation reset to the world's, and
    // the interval timer armed so that the first text shows. Calling it again collects the
    // live texts and keeps the pools.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }

    // Floats text from a screen point hoverDistance screen units along direction (made unit
    // length). Dropped, with onComplete called at once, when the last shown text is less than
    // MinNotificationInterval old. Initialises the widget first if its owner has not.
    void ShowNotification(std::string text, const Platform::Vector2& startScreenPosition,
                          const Platform::Vector2& direction, bool isNegative = false,
                          std::function<void()> onComplete = {});
    // Deactivates every live text at once (negative pool first); no completion callbacks.
    void CollectAllAliveFadingNotificationItem();

    const std::vector<Platform::Ref<FadingNotificationItem>>& PositivePool() const { return _positivePool; }
    const std::vector<Platform::Ref<FadingNotificationItem>>& NegativePool() const { return _negativePool; }
    int AliveCount() const;

    void OnCloned(const Platform::CloneContext& context) override;

private:
    FadingNotificationItem* TakeItem(bool isNegative);
    Platform::Vector2 ToLocal(const Platform::Vector2& screenPoint) const;

    bool _isInitialized = false;
    float _lastNotificationTime = 0.f;
    std::vector<Platform::Ref<FadingNotificationItem>> _positivePool;
    std::vector<Platform::Ref<FadingNotificationItem>> _negativePool;
};
