#pragma once
// LevelMoneyLimitWidget: the label with the current map's number limit ("Limit : 10M").
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class RectTransform;
class Text;
} // namespace Platform

class LevelMoneyLimitWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(LevelMoneyLimitWidget)

    static constexpr std::string_view LimitPrefix = "Limit : ";

    // Builds the label on a dark rounded plate centred on parent (re-anchor it). The owner
    // calls Initialize.
    static LevelMoneyLimitWidget* Create(Platform::RectTransform& parent,
                                         const std::string& name = "LevelMoneyLimitWidget");

    LevelMoneyLimitWidget() = default;
    LevelMoneyLimitWidget(const LevelMoneyLimitWidget& other);

    Platform::Ref<Platform::Text> limitText;

    // Inactive; the label lets the pointer through.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    bool IsActive() const { return _isActive; }
    void SetActiveState(bool active);
    // Label = "Limit : " followed by text.
    void SetMoneyLimit(std::string_view text);

    void OnCloned(const Platform::CloneContext& context) override;

private:
    bool _isInitialized = false;
    bool _isActive = false;
};
