/*
 * Builds the mystery box's look in code as a template and animates the copies made from it.
 * CreateTemplate stores references to the moving parts, and OnCloned points them at the copy's own
 * children. The rays start on the copy's first frame and turn until it is destroyed, while the
 * ring shows whatever fraction the owner passes in. BoxOpened hands the burst to an object higher
 * up, so the owner can destroy the display right after the call.
 */
#include "playfield/mysterybox/MysteryBoxUI.h"

#include "core/ui/kit/UiTheme.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// The box inside a cell piece of about 164 units.
constexpr float RingSize = 150.f;
// Longer than the ring's 150, so the ray tips reach (166 - 150) / 2 = 8 units past it on each
// side.
constexpr float RaysLength = 166.f;
constexpr float RayWidth = 34.f;
constexpr float BoxSize = 96.f;

// A cross of two rays (one long bar each way) under parent, inside the cell.
RectTransform& MakeRays(RectTransform& parent, const std::string& name, float turn, const Color& color) {
    RectTransform& rays = UiTheme::MakeRect(parent, name);
    UiTheme::AnchorCenter(rays, {RaysLength, RaysLength});
    rays.SetLocalRotation(turn);
    for (int i = 0; i < 2; ++i) {
        Image* bar = UiTheme::MakeImage(rays, "Ray" + std::to_string(i), Sprites::RoundedRect(16.f), color);
        bar->SetType(ImageType::Sliced);
        bar->RaycastTarget = false;
        UiTheme::AnchorCenter(RectTransform::Of(bar->Object()), {RaysLength, RayWidth});
        // The bars lie at 0 and 90 degrees within the group. With the second group turned by 45,
        // the two crosses start as eight arms spaced 45 degrees apart.
        RectTransform::Of(bar->Object()).SetLocalRotation(i * 90.f);
    }
    return rays;
}

} // namespace

// The references copied here still point at the source's children until OnCloned remaps them.
// _started and _rays are left at their defaults, so each copy starts its own rays.
MysteryBoxUI::MysteryBoxUI(const MysteryBoxUI& other)
    : Component(other), fillImage(other.fillImage), chineseSun1(other.chineseSun1), chineseSun2(other.chineseSun2),
      openedParticle(other.openedParticle) {}

// Any new reference to a child needs a line here too; without it a copy would change the
// template's part instead of its own.
void MysteryBoxUI::OnCloned(const CloneContext& context) {
    context.Remap(fillImage);
    context.Remap(chineseSun1);
    context.Remap(chineseSun2);
    context.Remap(openedParticle);
}

SceneObject* MysteryBoxUI::CreateTemplate() {
    SceneObject* root = Scene::CreateTemplate("MysteryBoxUI");
    RectTransform& rect = RectTransform::Of(*root);
    UiTheme::Stretch(rect);
    auto* ui = root->AddComponent<MysteryBoxUI>();

    // The rays are created first so that the ring and the box, added later, lie over them.
    ui->chineseSun1 = Ref<RectTransform>(&MakeRays(rect, "ChineseSun1", 0.f, UiTheme::Gold.WithAlpha(0.8f)));
    ui->chineseSun2 = Ref<RectTransform>(&MakeRays(rect, "ChineseSun2", 45.f, Color(1.f, 0.95f, 0.75f, 0.6f)));

    // The ring's dark track, then the time left over it.
    Image* track = UiTheme::MakeImage(rect, "RingTrack", Sprites::Ring(256, 24.f), UiTheme::PanelDark.WithAlpha(0.85f));
    track->RaycastTarget = false;
    UiTheme::AnchorCenter(RectTransform::Of(track->Object()), {RingSize, RingSize});
    Image* fill = UiTheme::MakeImage(rect, "Fill", Sprites::Ring(256, 24.f), UiTheme::Gold);
    fill->RaycastTarget = false;
    // Filled radially from the top and clockwise, the ring covers the dark track at 1 and uncovers
    // it as the fraction falls: at 0.25 only the first quarter after the top is left.
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Radial360);
    fill->SetFillOrigin(Image::OriginTop);
    fill->SetFillClockwise(true);
    fill->SetFillAmount(1.f);
    UiTheme::AnchorCenter(RectTransform::Of(fill->Object()), {RingSize, RingSize});
    ui->fillImage = Ref<Image>(fill);

    // The closed box: a gold lid over a darker body, with the question mark.
    Image* box = UiTheme::MakeImage(rect, "Box", Sprites::RoundedRect(18.f), Color::FromHex(0xE08A1E));
    box->SetType(ImageType::Sliced);
    box->RaycastTarget = false;
    RectTransform& boxRect = RectTransform::Of(box->Object());
    UiTheme::AnchorCenter(boxRect, {BoxSize, BoxSize});
    Image* lid = UiTheme::MakeImage(boxRect, "Lid", Sprites::RoundedRect(14.f), UiTheme::Gold);
    lid->SetType(ImageType::Sliced);
    lid->RaycastTarget = false;
    // Ten units wider than the body, so the lid overhangs it by 5 on each side.
    UiTheme::AnchorAt(RectTransform::Of(lid->Object()), {0.5f, 1.f}, {BoxSize + 10.f, 30.f}, {0.f, 6.f});
    Text* mark = UiTheme::MakeLineLabel(boxRect, "Mark", "?", UiTheme::FontLarge, UiTheme::TextLight);
    mark->RaycastTarget = false;

    // The opening burst: a bright ring that grows and fades (hidden until the box opens).
    Image* burst = UiTheme::MakeImage(rect, "OpenedParticle", Sprites::Ring(256, 40.f), UiTheme::Gold);
    burst->RaycastTarget = false;
    UiTheme::AnchorCenter(RectTransform::Of(burst->Object()), {RingSize, RingSize});
    burst->Object().SetActive(false);
    ui->openedParticle = Ref<Image>(burst);
    return root;
}

// The fraction goes to the image as given; without an image the call does nothing, and FillAmount
// then reports 0.
void MysteryBoxUI::SetFillAmount(float fraction) {
    if (Image* fill = fillImage.Get()) fill->SetFillAmount(fraction);
}

float MysteryBoxUI::FillAmount() const {
    const Image* fill = fillImage.Get();
    return fill != nullptr ? fill->FillAmount() : 0.f;
}

void MysteryBoxUI::StartRays() {
    _rays.Kill();
    RectTransform* sun1 = chineseSun1.Get();
    RectTransform* sun2 = chineseSun2.Get();
    if (sun1 == nullptr || sun2 == nullptr) return;
    SequenceHandle rays = Tweens::NewSequence();
    // Opposite signs make the crosses turn against each other. FastBeyond360 keeps the large
    // angles as real travel instead of the shortest way round, and the linear ease avoids a
    // slowdown at the end of each 20-second loop.
    rays.Join(Tweens::LocalRotate(sun1->GetTransform(), {0.f, 0.f, -360.f}, RaysSeconds, RotateMode::FastBeyond360).SetEase(Ease::Linear));
    rays.Join(Tweens::LocalRotate(sun2->GetTransform(), {0.f, 0.f, 720.f}, RaysSeconds, RotateMode::FastBeyond360).SetEase(Ease::Linear));
    rays.SetLoops(-1);
    // Ties the endless sequence to this object, so it cannot go on turning rays that were
    // destroyed.
    rays.SetLink(&Object());
    _rays = rays;
    rays.Play();
}

void MysteryBoxUI::BoxOpened() {
    Image* burst = openedParticle.Get();
    if (burst == nullptr) return;
    // Clearing the reference makes a second call return early, so the burst plays once.
    openedParticle = Ref<Image>();
    SceneObject& object = burst->Object();
    Transform* parent = Object().GetTransform().Parent();
    // The display sits under the piece, so the burst goes one level higher, to the piece's own
    // parent. If the piece has no parent, the burst stays under the piece.
    if (parent != nullptr && parent->Parent() != nullptr) parent = parent->Parent();
    // Keeps the world position, so the burst appears where the box stood.
    object.GetTransform().SetParent(parent, true);
    object.SetActive(true);
    RectTransform& rect = RectTransform::Of(object);
    rect.SetLocalScale({0.6f, 0.6f, 1.f});
    SequenceHandle play = Tweens::NewSequence();
    play.Join(Tweens::Scale(rect.GetTransform(), 1.6f, BurstSeconds).SetEase(Ease::OutSine));
    // Scale grows from 0.6 to 1.6 while alpha falls to 0 in the same 0.45 s. The lambdas hold a
    // bare pointer to the image, so the link to its object below matters: it ends the sequence if
    // the burst is destroyed early.
    play.Join(Tweens::To([burst] { return burst->GetColor().a; },
                         [burst](float a) { burst->SetColor(burst->GetColor().WithAlpha(a)); }, 0.f, BurstSeconds));
    play.SetLink(&object);
    play.OnComplete([&object] { object.Destroy(); });
}

void MysteryBoxUI::OnFrame() {
    // Waits for the first frame instead of starting in the constructor, where the copied
    // references would still name the template's rays.
    if (_started) return;
    _started = true;
    StartRays();
}

void MysteryBoxUI::OnDestroy() { _rays.Kill(); }
