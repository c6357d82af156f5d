/*
 * Draws a vault-door icon button out of simple shapes and runs its attention pulse. Create builds
 * the face, the hidden glow and the icon, stores references to them and binds the tap at once; a
 * clone has its references remapped and binds in OnStart. The pulse is a single looping sequence
 * behind a handle, and a restart, a tap and the destruction all end it through KillAttention. The
 * sequence's own callbacks show the glow at the start and restore scales and colour at the kill,
 * while hiding the glow is left to the tap handler.
 */
#include "economy/vaultpanel/VaultPanelButton.h"

#include <memory>

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"

using namespace Platform;

namespace {

constexpr float GlowSize = 150.f;
constexpr float IconSize = 92.f;

// A shape of the icon, on a 100-unit square scaled to the holder.
RectTransform& Piece(RectTransform& holder, const char* name, Vector2 size, Vector2 at, float degrees = 0.f) {
    // With IconSize 92 the scale is 0.92, so the 90 by 80 body becomes 82.8 by 73.6. A new
    // IconSize resizes the whole drawing without touching the list of shapes.
    const float scale = IconSize / 100.f;
    RectTransform& rect = UiTheme::MakeRect(holder, name);
    UiTheme::AnchorCenter(rect, {size.x * scale, size.y * scale}, {at.x * scale, at.y * scale});
    if (degrees != 0.f) rect.SetLocalRotation(degrees);
    return rect;
}

void Panel(RectTransform& holder, const char* name, Vector2 size, Vector2 at, float radius, const Color& color,
           float degrees = 0.f) {
    RectTransform& rect = Piece(holder, name, size, at, degrees);
    // The radius is measured on the same 100-unit square as the size, but Piece doesn't see it, so
    // it is scaled here: 12 becomes 11.04. The shape is no raycast target, which leaves taps to
    // the button under it.
    UiTheme::MakePanel(rect, "Image", color, radius * IconSize / 100.f)->RaycastTarget = false;
}

void Round(RectTransform& holder, const char* name, float diameter, Vector2 at, const Color& color,
           const Sprite& sprite = Sprites::Circle(128)) {
    RectTransform& rect = Piece(holder, name, {diameter, diameter}, at);
    Image* image = UiTheme::MakeImage(rect, "Image", sprite, color);
    UiTheme::Stretch(image->GetRectTransform());
}

// A vault door: a steel safe with its dial and handle.
void DrawVaultDoor(RectTransform& holder) {
    const Color steel = Color::FromHex(0x8C97AD);
    const Color door = Color::FromHex(0xC3CBDA);
    // Later siblings are drawn over earlier ones, so the order of these calls is the layering:
    // feet, body, door, dial, spokes, hub, handle.
    Panel(holder, "FootLeft", {16.f, 12.f}, {-26.f, -42.f}, 3.f, steel);
    Panel(holder, "FootRight", {16.f, 12.f}, {26.f, -42.f}, 3.f, steel);
    Panel(holder, "Body", {90.f, 80.f}, {0.f, 2.f}, 12.f, steel);
    Panel(holder, "Door", {72.f, 62.f}, {0.f, 2.f}, 8.f, door);
    Round(holder, "Dial", 40.f, {-6.f, 2.f}, UiTheme::PanelDark);
    // Three bars through the dial's centre give six spoke ends 60 degrees apart. Half a bar is 17
    // units against the dial's radius of 20, so the ends stay inside it.
    for (float degrees : {0.f, 60.f, 120.f})
        Panel(holder, "Spoke", {34.f, 6.f}, {-6.f, 2.f}, 3.f, UiTheme::Gold, degrees);
    Round(holder, "Hub", 12.f, {-6.f, 2.f}, UiTheme::Gold);
    Panel(holder, "Handle", {7.f, 26.f}, {26.f, 2.f}, 3.f, UiTheme::PanelDark);
}

} // namespace

// The sequence handle and _tapBound keep their defaults: a clone must not hold the source's pulse,
// and it has to bind its own tap.
VaultPanelButton::VaultPanelButton(const VaultPanelButton& other)
    : Component(other), button(other.button), iconGlowImage(other.iconGlowImage), iconImage(other.iconImage) {}

void VaultPanelButton::OnCloned(const CloneContext& context) {
    context.Remap(button);
    context.Remap(iconGlowImage);
    context.Remap(iconImage);
}

VaultPanelButton* VaultPanelButton::Create(RectTransform& parent) {
    GenericButton* made = UiTheme::MakeButton(parent, "VaultButton", "", UiTheme::PanelDark);
    RectTransform& face = RectTransform::Of(made->Object());
    UiTheme::AnchorCenter(face, UiTheme::IconButtonSize);
    // The glow: a white ring round the face, behind the icon, shown while the pulse runs.
    Image* glow = UiTheme::MakeImage(face, "IconGlow", Sprites::Ring(128, 18.f), Color::White());
    UiTheme::AnchorCenter(glow->GetRectTransform(), {GlowSize, GlowSize});
    glow->Object().SetActive(false);
    RectTransform& icon = UiTheme::MakeRect(face, "Icon");
    UiTheme::AnchorCenter(icon, {IconSize, IconSize});
    DrawVaultDoor(icon);

    auto* component = made->Object().AddComponent<VaultPanelButton>();
    component->button = made;
    component->iconGlowImage = glow;
    component->iconImage = &icon;
    // Binding here makes the tap work before OnStart, whose own call then finds _tapBound set and
    // does nothing.
    component->BindTap();
    return component;
}

void VaultPanelButton::OnStart() { BindTap(); }

void VaultPanelButton::BindTap() {
    if (_tapBound) return;
    if (GenericButton* b = button.Get()) {
        // Set only once a button is found, so a call made while the reference is empty leaves a
        // later one free to bind.
        _tapBound = true;
        b->OnClick.Subscribe(this, [this] { ButtonClicked(); });
    }
}

void VaultPanelButton::StartAttentionSequence() {
    // 1.
    KillAttention();
    Image* glow = iconGlowImage.Get();
    RectTransform* icon = iconImage.Get();
    if (glow == nullptr || icon == nullptr) return;
    // The callbacks run long after this function returns, so they hold references and test them
    // for null instead of keeping raw pointers.
    const Ref<Image> glowRef(glow);
    const Ref<RectTransform> iconRef(icon);
    // The glow's opacity runs from GlowStartAlpha up to the one it has now, through a phase
    // from 0 to 1 (a tween inside a sequence reads its start when the sequence gets there).
    const float restAlpha = glow->GetColor().a;
    // Shared by the getter and the setter, which both outlive this function.
    auto phase = std::make_shared<float>(0.f);
    // 2. - 4. Paused while it is laid out; back and forth without end.
    _attentionSequence = Tweens::NewSequence();
    _attentionSequence.Pause();
    // The two joined scale tweens run beside the fade, so one pass lasts 0.3 seconds; the yoyo
    // plays the next pass backwards, which makes a full pulse 0.6 seconds.
    _attentionSequence
        .Append(Tweens::To([phase] { return *phase; },
                           [phase, glowRef, restAlpha](float value) {
                               *phase = value;
                               if (Image* image = glowRef.Get()) {
                                   Color color = image->GetColor();
                                   // With a rest opacity of 1, phase 0 gives 0.15, phase 0.5 gives
                                   // 0.575 and phase 1 gives 1.
                                   color.a = GlowStartAlpha + (restAlpha - GlowStartAlpha) * value;
                                   image->SetColor(color);
                               }
                           },
                           1.f, PulseSeconds))
        .Join(Tweens::Scale(glow->GetTransform(), GlowScale, PulseSeconds))
        .Join(Tweens::Scale(icon->GetTransform(), IconScale, PulseSeconds))
        .SetLoops(-1, LoopType::Yoyo)
        .SetLink(&Object(), true)
        .OnStart([glowRef] {
            if (Image* image = glowRef.Get()) image->Object().SetActive(true);
        })
        .OnKill([glowRef, iconRef] {
            if (RectTransform* rect = iconRef.Get()) rect->GetTransform().SetLocalScale(Vector3::One());
            if (Image* image = glowRef.Get()) {
                image->GetTransform().SetLocalScale(Vector3::One());
                image->SetColor(Color::White());
            }
        });
    // 5.
    _attentionSequence.Play();
}

void VaultPanelButton::ButtonClicked() {
    if (!_attentionSequence.IsActive() || !_attentionSequence.IsPlaying()) return;
    KillAttention();
    if (Image* glow = iconGlowImage.Get()) glow->Object().SetActive(false);
}

void VaultPanelButton::KillAttention() {
    if (_attentionSequence.IsActive()) _attentionSequence.Kill(false);
    // An empty handle makes IsAttentionActive answer false from here on.
    _attentionSequence = SequenceHandle();
}

void VaultPanelButton::OnDestroy() {
    KillAttention();
    // The tap handler captures this, so it must not stay subscribed on a button that outlives the
    // component.
    if (GenericButton* b = button.Get()) b->OnClick.Unsubscribe(this);
}
