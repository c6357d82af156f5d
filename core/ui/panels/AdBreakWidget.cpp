/*
 * Shows and hides a small reward notice with tweens on a canvas group's alpha and a content
 * rectangle's scale and rotation. Two sequences share that state: one for the pop in or out, one
 * for the endless wobble. The end of the pop-in starts the wobble, and the end of the pop-out
 * stops it and plays the burst. Because a killed pop is first completed, those follow-up steps
 * also run when a new call cuts it short, so the order of kills and resets matters.
 */
#include "core/ui/panels/AdBreakWidget.h"

#include <string>

#include "core/ui/kit/UIUtilities.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {
constexpr float PopDuration = 0.4f;
constexpr float HideWait = 0.6f;
constexpr float WobbleDegrees = 2.f;
constexpr int BurstCount = 40;

// Gold sparks thrown out in every direction, falling back a little; played once per HideInfo.
ParticleSystem* MakeRewardBurst(SceneObject& object) {
    auto* p = object.AddComponent<ParticleSystem>();
    p->Main.Duration = 0.3f;
    p->Main.Looping = false;
    p->Main.StartLifetime = ParticleSystem::Range(0.5f, 0.9f);
    p->Main.StartSpeed = ParticleSystem::Range(6.f, 12.f);
    p->Main.StartSize = ParticleSystem::Range(0.4f, 0.8f);
    p->Main.StartColor = UiTheme::Gold;
    p->Main.GravityModifier = 1.5f;
    // In world space, sparks already thrown out keep their own paths if the burst's object is
    // moved for the next play.
    p->Main.Space = ParticleSystem::SimulationSpace::World;
    p->Main.MaxParticles = BurstCount;
    // The burst waits for PlayRewardParticle; otherwise it could go off as soon as the widget is
    // built.
    p->Main.PlayOnAwake = false;
    p->Main.OnStop = ParticleSystem::StopAction::None;
    // With no steady rate, the sparks come from the one burst at time 0, and MaxParticles has the
    // same count of 40, so the cap does not cut it.
    p->Emission.RateOverTime = 0.f;
    p->Emission.Bursts = {ParticleSystem::Burst{0.f, BurstCount, 1, 0.01f}};
    p->Shape.Type = ParticleSystem::ShapeType::Sphere;
    p->Shape.Radius = 0.5f;
    p->SizeOverLifetime.Enabled = true;
    p->ColorOverLifetime.Enabled = true;
    return p;
}
} // namespace

AdBreakWidget* AdBreakWidget::Create(RectTransform& parent) {
    RectTransform& root = UiTheme::MakeRect(parent, "AdBreakWidget");
    auto* widget = root.Object().AddComponent<AdBreakWidget>();
    RectTransform& content = UiTheme::MakeRect(root, "Content");
    UiTheme::Stretch(content);
    Image* back = UiTheme::MakePanel(content, "Background", UiTheme::ButtonRewarded, UiTheme::RadiusPill);
    back->RaycastTarget = false;
    RectTransform& titleRect = UiTheme::MakeRect(content, "Title");
    UiTheme::AnchorTop(titleRect, 56.f, 14.f, 20.f);
    UiTheme::MakeLabel(titleRect, "Label", "AD BREAK", UiTheme::FontTiny, UiTheme::TextDark);
    RectTransform& amountRect = UiTheme::MakeRect(content, "Amount");
    UiTheme::AnchorBottom(amountRect, 70.f, 14.f, 20.f);
    Text* amount = UiTheme::MakeLabel(amountRect, "AmountText", "", UiTheme::FontBody);
    amount->SetRichText(true);
    widget->contentTransform = &content;
    widget->rewardAmountText = amount;
    SceneObject* burst = SceneObject::Create("AdBreakRewardBurst");
    widget->rewardParticle = MakeRewardBurst(*burst);
    widget->_ownedParticleObject = burst;
    return widget;
}

// The group starts invisible and takes no input. The shows and hides change only its alpha, so the
// notice does not block touches even while it is visible.
void AdBreakWidget::OnCreate() {
    CanvasGroup* group = Group();
    group->Alpha = 0.f;
    group->Interactable = false;
    group->BlocksRaycasts = false;
}

// Finds the object's canvas group, or adds one, and keeps it in a Ref. Callers get a usable group
// even when the object was set up without one, and the search runs again if the kept one is gone.
CanvasGroup* AdBreakWidget::Group() {
    if (CanvasGroup* group = _canvasGroup.Get()) return group;
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (group == nullptr) group = Object().AddComponent<CanvasGroup>();
    _canvasGroup = group;
    return group;
}

RectTransform* AdBreakWidget::Content() {
    if (RectTransform* content = contentTransform.Get()) return content;
    return &RectTransform::Of(Object());
}

void AdBreakWidget::ShowInfo(int rewardAmount) {
    if (Text* text = rewardAmountText.Get()) text->SetText(std::to_string(rewardAmount) + " <sprite=0>");
    if (ParticleSystem* particles = rewardParticle.Get()) {
        // Sparks left from an earlier HideInfo are removed, so they do not hang over the new
        // notice.
        particles->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
        particles->Clear();
    }
    RectTransform* content = Content();
    content->SetLocalRotation(0.f);
    // The running pop first: completing a pop-in would start a wobble.
    KillShowHide();
    // This also stops a wobble that the line above may just have started, and sets the rotation
    // back to 0 before the pop-in.
    KillAttention();

    CanvasGroup* group = Group();
    Ref<CanvasGroup> groupRef(group);
    Ref<RectTransform> contentRef(content);
    // The starting values are set after both kills, since a completed pop writes its own alpha and
    // scale.
    group->Alpha = 0.f;
    content->SetLocalScale(Vector3::Zero());
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.Append(UIUtilities::FadeCanvasGroup(groupRef, 1.f, PopDuration));
    // The scale runs beside the fade for the same 0.4 s. The lambdas hold a Ref rather than the
    // raw pointer, so a step that finds the content gone does nothing.
    sequence.Join(Tweens::To([contentRef] { return contentRef ? contentRef->LocalScale() : Vector3::One(); },
                             [contentRef](Vector3 s) { if (contentRef) contentRef->SetLocalScale(s); }, Vector3::One(),
                             PopDuration)
                      .SetEase(Ease::OutBack));
    std::weak_ptr<void> life = LifeToken();
    // The lambda keeps a raw this, so the life token is checked before any member is used. The end
    // values are then written exactly and the wobble begins.
    sequence.OnComplete([this, life] {
        if (life.expired()) return;
        Group()->Alpha = 1.f;
        Content()->SetLocalScale(Vector3::One());
        StartAttention();
    });
    sequence.SetLink(&Object());
    _showHideSequence = sequence;
}

void AdBreakWidget::HideInfo() {
    // If the pop-in is still running, this completes it and so starts the wobble, which goes on
    // through the wait and the fade until the completion below stops it.
    KillShowHide();
    CanvasGroup* group = Group();
    RectTransform* content = Content();
    Ref<CanvasGroup> groupRef(group);
    Ref<RectTransform> contentRef(content);
    group->Alpha = 1.f;
    content->SetLocalScale(Vector3::One());
    SequenceHandle sequence = Tweens::NewSequence();
    // The full-size notice stays for 0.6 s and shrinks for 0.4 s, so the burst comes 1 s after the
    // call.
    sequence.AppendInterval(HideWait);
    sequence.Append(UIUtilities::FadeCanvasGroup(groupRef, 0.f, PopDuration));
    sequence.Join(Tweens::To([contentRef] { return contentRef ? contentRef->LocalScale() : Vector3::One(); },
                             [contentRef](Vector3 s) { if (contentRef) contentRef->SetLocalScale(s); }, Vector3::Zero(),
                             PopDuration)
                      .SetEase(Ease::InBack));
    std::weak_ptr<void> life = LifeToken();
    sequence.OnComplete([this, life] {
        if (life.expired()) return;
        PlayRewardParticle();
        KillAttention();
        Group()->Alpha = 0.f;
        // The scale returns to 1 while the alpha is 0, so the notice stays hidden through its
        // alpha alone.
        Content()->SetLocalScale(Vector3::One());
    });
    sequence.SetLink(&Object());
    _showHideSequence = sequence;
}

void AdBreakWidget::PlayRewardParticle() {
    ParticleSystem* particles = rewardParticle.Get();
    if (particles == nullptr) return;
    // Our own burst stands outside the canvas: in front of the camera under the notice.
    if (_ownedParticleObject.Get() == &particles->Object())
        if (Camera* camera = Camera::Main()) {
            Vector3 corners[4];
            Content()->GetWorldCorners(corners);
            // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre: (100, 200)
            // and (500, 400) give (300, 300). BurstDepth then serves as the distance from the
            // camera.
            const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
            particles->GetTransform().SetPosition(camera->ScreenToWorldPoint(Vector3(centre.x, centre.y, BurstDepth)));
        }
    particles->Play();
}

// One round takes 0.4 s: to -2 degrees in 0.1 s, across 4 degrees to +2 in 0.2 s, and back to 0 in
// 0.1 s. That is an even 20 degrees per second, and ending at 0 lets the restart follow without a
// jump.
void AdBreakWidget::StartAttention() {
    KillAttention();
    RectTransform* content = Content();
    Ref<RectTransform> contentRef(content);
    auto getter = [contentRef] { return contentRef ? contentRef->LocalRotation() : 0.f; };
    auto setter = [contentRef](float degrees) { if (contentRef) contentRef->SetLocalRotation(degrees); };
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.Append(Tweens::To(getter, setter, -WobbleDegrees, 0.1f).SetEase(Ease::Linear));
    sequence.Append(Tweens::To(getter, setter, WobbleDegrees, 0.2f).SetEase(Ease::Linear));
    sequence.Append(Tweens::To(getter, setter, 0.f, 0.1f).SetEase(Ease::Linear));
    sequence.SetLoops(-1, LoopType::Restart);
    sequence.SetLink(&Object());
    _attentionSequence = sequence;
}

bool AdBreakWidget::IsAttentionRunning() const { return _attentionSequence.IsActive(); }

void AdBreakWidget::KillAttention() {
    if (_attentionSequence.IsActive()) _attentionSequence.Kill(true);
    _attentionSequence = {};
    // The rotation is set outright, so the content stands straight wherever the wobble was stopped
    // and also when none was running.
    Content()->SetLocalRotation(0.f);
}

// For a running pop-out, completion plays the burst, stops the wobble and leaves the alpha at 0.
// Callers must therefore set their own starting values after this call.
void AdBreakWidget::KillShowHide() {
    // Completing a running pop runs its completion (which may start the wobble).
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(true);
    _showHideSequence = {};
}

void AdBreakWidget::OnDestroy() {
    // Kill(false) drops both sequences without completing them, so no burst or new wobble starts
    // on a widget that is being destroyed.
    if (_attentionSequence.IsActive()) _attentionSequence.Kill(false);
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    if (SceneObject* burst = _ownedParticleObject.Get()) burst->Destroy();
}
