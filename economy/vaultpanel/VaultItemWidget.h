#pragma once
// VaultItemWidget: a perk's card in the vault's grid. Locked, it shows its icon under a padlock
// and cannot be tapped; acquired, it takes the filled card face and shows the perk's name and
// "Level N", and a tap opens the perk's detail popup (the vault panel answers OnClick). Every
// tap sends the analytics tap "VaultItemUpgrade_" + the perk's key with a medium haptic and the
// button sound. The card follows its perk's upgrade and acquired events; the vault also
// refreshes it when shown, as a level bought on the upgrades strip (the perk's other object)
// raises no event here.
#include <memory>
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

class VaultItemBase;

class VaultItemWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(VaultItemWidget)

    static constexpr const char* OriginPrefix = "VaultItemUpgrade_";
    // The card's size in the vault's grid (canvas units).
    static constexpr float CardWidth = 300.f;
    static constexpr float CardHeight = 300.f;

    VaultItemWidget() = default;
    VaultItemWidget(const VaultItemWidget& other);

    // --- Set by the builder.
    Platform::Ref<Platform::SceneObject> lockedStateContainer;
    Platform::Ref<Platform::SceneObject> acquiredStateContainer;
    Platform::Ref<Platform::Text> levelText;
    Platform::Ref<Platform::Text> nameText;
    // The card's face; it takes unlockedStateContainerImageSprite once the perk is acquired.
    Platform::Ref<Platform::Image> stateContainerImage;
    Platform::Sprite unlockedStateContainerImageSprite;
    // Where the perk's icon is drawn (in code, from its icon name), and its round plate.
    Platform::Ref<Platform::RectTransform> iconImage;
    Platform::Ref<Platform::Image> iconPlate;

    // (widget, paid by an advertisement: always false); emptied when the widget is destroyed.
    Platform::Event<VaultItemWidget*, bool> OnClick;

    // Stores the perk, listens to its upgrade and acquired events (itemLife: the life of the
    // perk's owner, checked before the card lets go of them), draws the icon, applies the look
    // for the stored flag, binds the tap and shows the level.
    void Initialize(VaultItemBase& vaultItem, std::weak_ptr<void> itemLife);
    // "Level {0}" with the perk's stored level.
    void UpdateData();
    // Locked or acquired look; the card's button is interactable exactly when acquired.
    void ApplyAcquiredState(bool isAcquired);
    // Level and look read again from the store.
    void Refresh();
    // The tap: OnClick, the analytics tap, a medium haptic and the button sound.
    void ButtonClicked();
    // "VaultItemUpgrade_" + the perk's key ("" without a perk).
    std::string Origin() const;
    // The card's button (looked up on the object on first use when not set).
    Platform::Button* Button();
    // The perk shown while its owner lives (none before Initialize and after the owner is gone).
    VaultItemBase* VaultItem() const;

    // The card's default look as a template (not in the scene): a rounded button with the icon
    // on its plate, the name and level under it, and the padlock cover of the locked look.
    static Platform::SceneObject* CreateTemplate(const std::string& name = "VaultItemWidget");

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    void Unbind();

    VaultItemBase* _vaultItem = nullptr;
    std::weak_ptr<void> _itemLife;
    Platform::Ref<Platform::Button> _button;
    bool _tapBound = false;
};
