#include "core/ui/panels/AdBreakWidget.h"

#include <string>

#include "core/ui/kit/UIUtilities.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/particles/ParticleSystem.h"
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
    return widget;
}

void AdBreakWidget::OnCreate() {
    CanvasGroup* group = Group();
    group->Alpha = 0.f;
    group->Interactable = false;
    group->BlocksRaycasts = false;
}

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
        particles->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
        particles->Clear();
    }
    RectTransform* content = Content();
    content->SetLocalRotation(0.f);
    // The running pop first: completing a pop-in would start a wobble.
    KillShowHide();
    KillAttention();

    CanvasGroup* group = Group();
    Ref<CanvasGroup> groupRef(group);
    Ref<RectTransform> contentRef(content);
    group->Alpha = 0.f;
    content->SetLocalScale(Vector3::Zero());
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.Append(UIUtilities::FadeCanvasGroup(groupRef, 1.f, PopDuration));
    sequence.Join(Tweens::To([contentRef] { return contentRef ? contentRef->LocalScale() : Vector3::One(); },
                             [contentRef](Vector3 s) { if (contentRef) contentRef->SetLocalScale(s); }, Vector3::One(),
                             PopDuration)
                      .SetEase(Ease::OutBack));
    std::weak_ptr<void> life = LifeToken();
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
    KillShowHide();
    CanvasGroup* group = Group();
    RectTransform* content = Content();
    Ref<CanvasGroup> groupRef(group);
    Ref<RectTransform> contentRef(content);
    group->Alpha = 1.f;
    content->SetLocalScale(Vector3::One());
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendInterval(HideWait);
    sequence.Append(UIUtilities::FadeCanvasGroup(groupRef, 0.f, PopDuration));
    sequence.Join(Tweens::To([contentRef] { return contentRef ? contentRef->LocalScale() : Vector3::One(); },
                             [contentRef](Vector3 s) { if (contentRef) contentRef->SetLocalScale(s); }, Vector3::Zero(),
                             PopDuration)
                      .SetEase(Ease::InBack));
    std::weak_ptr<void> life = LifeToken();
    sequence.OnComplete([this, life] {
        if (life.expired()) return;
        if (ParticleSystem* particles = rewardParticle.Get()) particles->Play();
        KillAttention();
        Group()->Alpha = 0.f;
        Content()->SetLocalScale(Vector3::One());
    });
    sequence.SetLink(&Object());
    _showHideSequence = sequence;
}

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
    Content()->SetLocalRotation(0.f);
}

void AdBreakWidget::KillShowHide() {
    // Completing a running pop runs its completion (which may start the wobble).
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(true);
    _showHideSequence = {};
}

void AdBreakWidget::OnDestroy() {
    if (_attentionSequence.IsActive()) _attentionSequence.Kill(false);
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
}
