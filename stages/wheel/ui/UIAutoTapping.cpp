/*
 * Animates a hand over its parent's area by swapping sprites, with a particle burst each time the
 * cycle returns to its first sprite. Two independent switches, SetVisibility and SetActiveState,
 * must both be on before OnFrame advances the hand; while either is off, OnFrame clears whatever
 * particles are left. Create builds the parts and leaves the widget hidden and inactive, so the
 * owner has to turn on both.
 */
#include "stages/wheel/ui/UIAutoTapping.h"

#include "core/ui/kit/UiTheme.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"

using namespace Platform;

// A clone takes over no animation state: IsVisible, IsActive, the frame index and the last change
// time start at their defaults.
UIAutoTapping::UIAutoTapping(const UIAutoTapping& other)
    : Component(other), Sprites(other.Sprites), HandDisplayerImage(other.HandDisplayerImage),
      canvasGroup(other.canvasGroup), tappingParticleSystem(other.tappingParticleSystem) {}

void UIAutoTapping::OnCloned(const CloneContext& context) {
    context.Remap(HandDisplayerImage);
    context.Remap(canvasGroup);
    context.Remap(tappingParticleSystem);
}

UIAutoTapping* UIAutoTapping::Create(RectTransform& parent) {
    RectTransform& root = UiTheme::MakeRect(parent, "UIAutoTapping");
    UiTheme::Stretch(root);
    auto* group = root.Object().AddComponent<CanvasGroup>();
    auto* widget = root.Object().AddComponent<UIAutoTapping>();
    widget->canvasGroup = group;

    // The hand's frames: pressed (a filled fingertip) and lifted (its outline).
    widget->Sprites = {Sprites::Circle(128), Sprites::Ring(128, 16.f)};
    // Built with the first sprite to match the starting index of 0.
    Image* hand = UiTheme::MakeImage(root, "Hand", widget->Sprites.front(), UiTheme::TextLight.WithAlpha(0.9f));
    UiTheme::Stretch(RectTransform::Of(hand->Object()));
    hand->SetPreserveAspect(true);
    widget->HandDisplayerImage = hand;
    UiTheme::MakeLineLabel(root, "AutoLabel", "AUTO", UiTheme::FontTiny, UiTheme::TextDark);

    SceneObject* burst = SceneObject::Create("TapParticles", &root.Object());
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->Main.Duration = 0.3f;
    particles->Main.Looping = false;
    particles->Main.StartLifetime = ParticleSystem::Range(0.2f, 0.4f);
    particles->Main.StartSpeed = ParticleSystem::Range(1.f, 2.f);
    particles->Main.StartSize = ParticleSystem::Range(0.05f, 0.1f);
    particles->Main.StartColor = UiTheme::Gold;
    particles->Main.MaxParticles = 12;
    particles->Main.PlayOnAwake = false;
    // There is no steady emission, so the particles come only from the burst of 12 at time 0. With
    // looping off, one Play call gives one burst.
    particles->Emission.RateOverTime = 0.f;
    particles->Emission.Bursts = {ParticleSystem::Burst{0.f, 12, 1, 0.01f}};
    particles->Shape.Type = ParticleSystem::ShapeType::Sphere;
    particles->Shape.Radius = 0.05f;
    widget->tappingParticleSystem = particles;

    widget->SetVisibility(false);
    return widget;
}

void UIAutoTapping::SetVisibility(bool visible) {
    // Stored before the group is looked up, so OnFrame follows the flag even without a canvas
    // group.
    IsVisible = visible;
    CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    group->Alpha = visible ? 1.f : 0.f;
    group->BlocksRaycasts = visible;
    group->Interactable = visible;
}

void UIAutoTapping::SetActiveState(bool active) {
    if (IsActive == active) return;
    IsActive = active;
}

void UIAutoTapping::PlayTappingParticleSystem(bool play) {
    ParticleSystem* particles = tappingParticleSystem.Get();
    if (particles == nullptr) return;
    if (play) {
        particles->Play(true);
    } else {
        particles->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
        particles->Clear(true);
    }
}

void UIAutoTapping::OnFrame() {
    if (!IsVisible || !IsActive) {
        // Stopped and cleared once, not every frame.
        if (ParticleSystem* particles = tappingParticleSystem.Get(); particles != nullptr && (particles->IsPlaying() || particles->ParticleCount() > 0))
            PlayTappingParticleSystem(false);
        return;
    }
    const float now = Time::GameTime();
    if (now - _lastImageChangeTime < FrameInterval) return;
    // Set to the current time and not advanced by FrameInterval, so a long frame of 0.7 s changes
    // one sprite and does not catch up.
    _lastImageChangeTime = now;
    // No sprites: the frame stays (no modulo by zero).
    if (Sprites.empty()) return;
    // With the two sprites from Create the index runs 0, 1, 0, so the burst comes at every second
    // change, about 0.4 s of game time apart or more.
    _currentImageIndex = (_currentImageIndex + 1) % static_cast<int>(Sprites.size());
    if (Image* hand = HandDisplayerImage.Get()) hand->SetSprite(Sprites[static_cast<size_t>(_currentImageIndex)]);
    if (_currentImageIndex == 0) PlayTappingParticleSystem(true);
}
