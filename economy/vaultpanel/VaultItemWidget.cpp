/*
 * Builds the card of one vault perk and keeps its look in step with that perk. CreateTemplate
 * makes the card once, OnCloned gives a clone its own references, and Initialize then ties the
 * clone to a perk. From there the perk's events lead to UpdateData and ApplyAcquiredState, and a
 * tap goes through ButtonClicked to OnClick. The perk is a raw pointer held beside a weak token of
 * its owner, so later reads go through VaultItem(), which gives null once the owner is gone.
 */
#include "economy/vaultpanel/VaultItemWidget.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/upgradepanel/UpgradeIconArt.h"
#include "economy/vault/VaultItemBase.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/numbers/TextFormat.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// Offsets run down from the card's top edge: the name starts at 20 + 160 + 14 = 194 and the level
// at 194 + 44 + 2 = 240. The level row ends at 278, leaving 22 of the card's 300 units, so a
// bigger plate or taller rows soon run past the card.
constexpr float PlateSize = 160.f;
constexpr float PlateTop = 20.f;
constexpr float NameTop = PlateTop + PlateSize + 14.f;
constexpr float NameHeight = 44.f;
constexpr float LevelTop = NameTop + NameHeight + 2.f;
constexpr float LevelHeight = 38.f;
constexpr float SideInset = 16.f;
constexpr float OutlineThickness = 6.f;

// A strip across the card from its top edge down by top.
RectTransform& Row(RectTransform& parent, const char* name, float top, float height) {
    RectTransform& row = UiTheme::MakeRect(parent, name);
    UiTheme::AnchorTop(row, height, top, SideInset);
    return row;
}

// A full-card layer holding one of the two looks.
RectTransform& Layer(RectTransform& card, const char* name) {
    RectTransform& layer = UiTheme::MakeRect(card, name);
    UiTheme::Stretch(layer);
    return layer;
}

// A padlock on the plate: the shackle's ring half hidden behind the body, and a keyhole.
void DrawPadlock(RectTransform& parent) {
    // Later children are drawn over earlier ones, so the shackle must be made before the body. The
    // ring spans -9 to 41 about the lock's centre and the body -40 to 12, so the body covers the
    // lowest 21 units of the ring.
    RectTransform& lock = UiTheme::MakeRect(parent, "Padlock");
    UiTheme::AnchorCenter(lock, {80.f, 90.f});
    Image* shackle = UiTheme::MakeImage(lock, "Shackle", Sprites::Ring(128, 26.f), UiTheme::TextMuted);
    UiTheme::AnchorCenter(shackle->GetRectTransform(), {50.f, 50.f}, {0.f, 16.f});
    RectTransform& body = UiTheme::MakeRect(lock, "Body");
    UiTheme::AnchorCenter(body, {66.f, 52.f}, {0.f, -14.f});
    UiTheme::MakePanel(body, "Image", UiTheme::Gold, 10.f)->RaycastTarget = false;
    Image* hole = UiTheme::MakeImage(body, "Keyhole", Sprites::Circle(64), UiTheme::PanelDark);
    UiTheme::AnchorCenter(hole->GetRectTransform(), {14.f, 14.f}, {0.f, 4.f});
    RectTransform& slot = UiTheme::MakeRect(body, "KeySlot");
    UiTheme::AnchorCenter(slot, {6.f, 16.f}, {0.f, -6.f});
    UiTheme::MakePanel(slot, "Image", UiTheme::PanelDark, 3.f)->RaycastTarget = false;
}

} // namespace

// Leaves out the perk, its token, _tapBound and the listeners of OnClick, so a clone starts
// unbound and its own Initialize subscribes it. A member added to the class must be copied here by
// hand, and a new scene reference also needs a line in OnCloned.
VaultItemWidget::VaultItemWidget(const VaultItemWidget& other)
    : Component(other), lockedStateContainer(other.lockedStateContainer),
      acquiredStateContainer(other.acquiredStateContainer), levelText(other.levelText), nameText(other.nameText),
      stateContainerImage(other.stateContainerImage),
      unlockedStateContainerImageSprite(other.unlockedStateContainerImageSprite), iconImage(other.iconImage),
      iconPlate(other.iconPlate), _button(other._button) {}

// The copied references still point into the source card until Remap turns them to the clone's own
// objects; without it a clone would write its name and level into the template's texts.
void VaultItemWidget::OnCloned(const CloneContext& context) {
    context.Remap(lockedStateContainer);
    context.Remap(acquiredStateContainer);
    context.Remap(levelText);
    context.Remap(nameText);
    context.Remap(stateContainerImage);
    context.Remap(iconImage);
    context.Remap(iconPlate);
    context.Remap(_button);
}

// Inside the class the name Button means this method, so the type has to be written
// Platform::Button.
Button* VaultItemWidget::Button() {
    if (_button.Get() == nullptr) _button = Ref<Platform::Button>(GetComponentInChildren<Platform::Button>(true));
    return _button.Get();
}

VaultItemBase* VaultItemWidget::VaultItem() const { return _itemLife.expired() ? nullptr : _vaultItem; }

// Can run again for another perk: Unbind first drops the old perk's events, which would otherwise
// go on changing this card. itemLife must still be alive, or UpdateData at the end finds no perk
// and leaves the level text as it was.
void VaultItemWidget::Initialize(VaultItemBase& vaultItem, std::weak_ptr<void> itemLife) {
    Unbind();
    _vaultItem = &vaultItem;
    _itemLife = std::move(itemLife);
    vaultItem.OnUpgraded.Subscribe(this, [this](UpgradeItemBase*, int) { UpdateData(); });
    vaultItem.OnAcquiredStateChanged.Subscribe(this, [this](VaultItemBase*, bool acquired) { ApplyAcquiredState(acquired); });
    if (Text* name = nameText.Get()) name->SetText(vaultItem.Name());
    const Color plate = UpgradeIconArt::PlateColor(vaultItem.Background(), vaultItem.Icon());
    if (Image* image = iconPlate.Get()) image->SetColor(plate);
    if (RectTransform* icon = iconImage.Get()) UpgradeIconArt::Draw(*icon, vaultItem.Icon(), plate);
    ApplyAcquiredState(vaultItem.IsAcquired());
    // The button stays the same when the perk changes, so the tap is subscribed once; a second
    // subscription could answer one tap twice. With no button found the flag stays false, and a
    // later Initialize can still bind it.
    if (Platform::Button* button = Button(); button != nullptr && !_tapBound) {
        _tapBound = true;
        button->OnClick.Subscribe(this, [this] { ButtonClicked(); });
    }
    UpdateData();
}

void VaultItemWidget::UpdateData() {
    const VaultItemBase* item = VaultItem();
    if (item == nullptr) return;
    if (Text* level = levelText.Get()) level->SetText(TextFormat::Format("Level {0}", item->Level()));
}

// The two containers are switched in opposite directions, so one look shows at a time. A card that
// has not been acquired keeps the outline face from CreateTemplate.
void VaultItemWidget::ApplyAcquiredState(bool isAcquired) {
    if (isAcquired)
        if (Image* face = stateContainerImage.Get()) face->SetSprite(unlockedStateContainerImageSprite);
    if (SceneObject* locked = lockedStateContainer.Get()) locked->SetActive(!isAcquired);
    if (SceneObject* acquired = acquiredStateContainer.Get()) acquired->SetActive(isAcquired);
    if (Platform::Button* button = Button()) button->SetInteractable(isAcquired);
}

void VaultItemWidget::Refresh() {
    const VaultItemBase* item = VaultItem();
    if (item == nullptr) return;
    ApplyAcquiredState(item->IsAcquired());
    UpdateData();
}

std::string VaultItemWidget::Origin() const {
    const VaultItemBase* item = VaultItem();
    return item != nullptr ? OriginPrefix + std::string(item->Key()) : std::string();
}

void VaultItemWidget::ButtonClicked() {
    // A tap that arrives after the vault has gone is dropped whole, with no event, analytics or
    // sound.
    if (VaultItem() == nullptr || IsDestroyed()) return;
    OnClick.Raise(this, false);
    if (auto* analytics = KaltroGames::Marketing::MarketingManager::Analytics()) analytics->ButtonTapped(Origin());
    GameManager::DoHaptic(HapticPreset::MediumImpact, true);
    GameManager::PlaySound(GameConfigs::Current().buttonSound, true);
}

// The perk is touched only while its owner lives, since after that the pointer may dangle. Both
// fields are cleared either way, so a second call finds nothing to do.
void VaultItemWidget::Unbind() {
    if (_vaultItem != nullptr && !_itemLife.expired()) {
        _vaultItem->OnUpgraded.Unsubscribe(this);
        _vaultItem->OnAcquiredStateChanged.Unsubscribe(this);
    }
    _vaultItem = nullptr;
    _itemLife.reset();
}

void VaultItemWidget::OnDestroy() {
    OnClick.Clear();
    Unbind();
    // Reads _button directly, as Button() could start a search through the children during
    // teardown.
    if (Platform::Button* button = _button.Get()) button->OnClick.Unsubscribe(this);
}

// The root carries the layout size and the widget, and the visible card is a button stretched over
// it. Creation order is drawing order: the plate and icon come before the locked layer, which has
// to cover them.
SceneObject* VaultItemWidget::CreateTemplate(const std::string& name) {
    SceneObject* root = Scene::CreateTemplate(name);
    RectTransform& rect = RectTransform::Of(*root);
    UiTheme::AnchorCenter(rect, {CardWidth, CardHeight});
    auto* layout = root->AddComponent<LayoutElement>();
    layout->SetPreferredWidth(CardWidth);
    layout->SetPreferredHeight(CardHeight);

    GenericButton* button = UiTheme::MakeButton(rect, "Button", "", UiTheme::PanelLight);
    RectTransform& card = RectTransform::Of(button->Object());
    UiTheme::Stretch(card);
    auto* widget = root->AddComponent<VaultItemWidget>();
    widget->_button = Ref<Platform::Button>(button);

    // The face: an outline while locked, filled once acquired.
    Image* face = button->GetComponent<Image>();
    if (face != nullptr) {
        // Sliced drawing keeps the corners and the outline's thickness unchanged while the middle
        // stretches to the card's size.
        face->SetSprite(Sprites::RoundedRectOutline(UiTheme::RadiusMedium, OutlineThickness));
        face->SetType(ImageType::Sliced);
        widget->stateContainerImage = Ref<Image>(face);
    }
    widget->unlockedStateContainerImageSprite = Sprites::RoundedRect(UiTheme::RadiusMedium);

    // The icon on its round plate (both looks show it).
    RectTransform& plateRect = UiTheme::MakeRect(card, "IconPlate");
    UiTheme::AnchorAt(plateRect, {0.5f, 1.f}, {PlateSize, PlateSize}, {0.f, -PlateTop});
    Image* plate = UiTheme::MakeImage(plateRect, "Background", Sprites::Circle(256), UiTheme::PanelLight);
    UiTheme::Stretch(plate->GetRectTransform());
    widget->iconPlate = Ref<Image>(plate);
    RectTransform& icon = UiTheme::MakeRect(plateRect, "Icon");
    UiTheme::Stretch(icon, 24.f);
    widget->iconImage = Ref<RectTransform>(&icon);

    // Acquired: the perk's name and level.
    RectTransform& acquired = Layer(card, "AcquiredState");
    RectTransform& nameRow = Row(acquired, "Name", NameTop, NameHeight);
    widget->nameText = UiTheme::MakeLineLabel(nameRow, "NameText", "", UiTheme::FontSmall, UiTheme::TextLight);
    RectTransform& levelRow = Row(acquired, "Level", LevelTop, LevelHeight);
    widget->levelText = UiTheme::MakeLineLabel(levelRow, "LevelText", "Level 1", UiTheme::FontTiny, UiTheme::Gold);
    widget->acquiredStateContainer = Ref<SceneObject>(&acquired.Object());

    // Locked: the plate dimmed under a padlock, and the word under it.
    RectTransform& locked = Layer(card, "LockedState");
    RectTransform& dimRect = UiTheme::MakeRect(locked, "Dim");
    // Same size and place as the icon's plate, so the circle covers it exactly; with an alpha of
    // 0.72 about 28% of the icon still shows through.
    UiTheme::AnchorAt(dimRect, {0.5f, 1.f}, {PlateSize, PlateSize}, {0.f, -PlateTop});
    Image* dim = UiTheme::MakeImage(dimRect, "Image", Sprites::Circle(256), Color(0.106f, 0.137f, 0.251f, 0.72f));
    UiTheme::Stretch(dim->GetRectTransform());
    DrawPadlock(dimRect);
    RectTransform& lockedRow = Row(locked, "Label", NameTop, NameHeight + LevelHeight);
    UiTheme::MakeLineLabel(lockedRow, "LockedText", "LOCKED", UiTheme::FontSmall, UiTheme::TextMuted);
    widget->lockedStateContainer = Ref<SceneObject>(&locked.Object());
    acquired.Object().SetActive(false);
    return root;
}
