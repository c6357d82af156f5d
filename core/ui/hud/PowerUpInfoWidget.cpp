/*
 * Flies a picture card in from below, holds it and lets it leave upwards. Show resets the card,
 * builds one tween sequence and stores its handle; the end of that sequence, whether it ran out or
 * was killed, calls Close, which hides the card and clears the visible flag. A new Show therefore
 * has to kill the old sequence before it sets any state.
 */
#include "core/ui/hud/PowerUpInfoWidget.h"

#include <algorithm>
#include <utility>

#include "core/ui/kit/UIUtilities.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// The running sequence and the state flags are not copied, so a copy starts hidden and idle.
PowerUpInfoWidget::PowerUpInfoWidget(const PowerUpInfoWidget& other)
    : Platform::Component(other),
      canvasGroup(other.canvasGroup),
      powerUpImage(other.powerUpImage),
      powerUpSprites(other.powerUpSprites),
      cardTransform(other.cardTransform) {}

// The order of sprites matters, since Show uses the button index as the position in this list.
PowerUpInfoWidget* PowerUpInfoWidget::Create(Platform::RectTransform& parent, std::vector<Platform::Sprite> sprites,
                                             const std::string& name) {
    Platform::RectTransform& rect = UiTheme::MakeRect(parent, name);
    UiTheme::AnchorCenter(rect, {520.f, 520.f});
    auto* group = rect.Object().AddComponent<Platform::CanvasGroup>();
    group->Alpha = 0.f;
    group->BlocksRaycasts = false;
    group->Interactable = false;
    // The picture moves and scales; the card behind it moves with it.
    Platform::RectTransform& imageRect = UiTheme::MakeRect(rect, "Card");
    UiTheme::AnchorCenter(imageRect, {420.f, 420.f});
    Platform::Image* card = UiTheme::MakePanel(imageRect, "Background", UiTheme::Panel, UiTheme::RadiusLarge);
    card->RaycastTarget = false;
    Platform::RectTransform& pictureRect = UiTheme::MakeRect(imageRect, "PowerUpImage");
    UiTheme::Stretch(pictureRect, UiTheme::Padding * 2.f);
    auto* picture = pictureRect.Object().AddComponent<Platform::Image>();
    picture->SetPreserveAspect(true);
    picture->RaycastTarget = false;
    if (!sprites.empty()) picture->SetSprite(sprites.front());

    auto* widget = rect.Object().AddComponent<PowerUpInfoWidget>();
    widget->canvasGroup = group;
    widget->powerUpImage = picture;
    // Moved only now because the first sprite was still read above.
    widget->powerUpSprites = std::move(sprites);
    widget->cardTransform = &imageRect;
    return widget;
}

void PowerUpInfoWidget::Initialize() {
    Close();
    _isInitialized = true;
}

void PowerUpInfoWidget::Close() {
    if (Platform::CanvasGroup* group = canvasGroup.Get()) group->Alpha = 0.f;
    _isVisible = false;
}

// The kill has to come first: its callback runs Close, which would otherwise set the new card's
// alpha to 0 and mark it as not visible.
void PowerUpInfoWidget::Show(int boostButtonIndex) {
    // A running card ends first (its end closes it), then the new one starts.
    _sequence.Kill();
    Platform::Image* image = powerUpImage.Get();
    if (image != nullptr && !powerUpSprites.empty()) {
        // An index out of range takes the nearest sprite: with 4 sprites last is 3, so 7 gives
        // sprite 3 and -1 gives sprite 0. An empty list leaves the picture unchanged.
        const int last = static_cast<int>(powerUpSprites.size()) - 1;
        image->SetSprite(powerUpSprites[static_cast<size_t>(std::clamp(boostButtonIndex, 0, last))]);
    }
    // The card is preferred because the picture is its child and moves along. With neither card
    // nor picture, only the fade plays.
    Platform::Transform* moving = nullptr;
    if (Platform::RectTransform* card = cardTransform.Get())
        moving = &card->GetTransform();
    else if (image != nullptr)
        moving = &image->GetTransform();
    if (moving != nullptr) {
        moving->SetLocalScale({StartScale, StartScale, StartScale});
        // Starts TravelY below the rest position; the sequence goes to 0 and later on to +TravelY,
        // so the card keeps rising.
        moving->SetLocalPosition({0.f, -TravelY, 0.f});
    }
    if (Platform::CanvasGroup* group = canvasGroup.Get()) group->Alpha = 0.f;
    _isVisible = true;

    Platform::SequenceHandle sequence = Platform::Tweens::NewSequence();
    sequence.Append(UIUtilities::FadeCanvasGroup(canvasGroup, PeakAlpha, FlyDuration).SetEase(Platform::Ease::OutSine));
    // Joined steps run together with the fade appended before them, so flying in takes a single
    // FlyDuration.
    if (moving != nullptr)
        sequence.Join(Platform::Tweens::Scale(*moving, 1.f, FlyDuration).SetEase(Platform::Ease::OutSine))
            .Join(Platform::Tweens::LocalMoveY(*moving, 0.f, FlyDuration).SetEase(Platform::Ease::OutSine));
    sequence.AppendInterval(HoldDuration);
    // With something to move, the fade joins the scale step; without it, the fade is appended so
    // that it starts after the hold.
    if (moving != nullptr)
        sequence.Append(Platform::Tweens::Scale(*moving, StartScale, FlyDuration).SetEase(Platform::Ease::InSine))
            .Join(Platform::Tweens::LocalMoveY(*moving, TravelY, FlyDuration).SetEase(Platform::Ease::InSine))
            .Join(UIUtilities::FadeCanvasGroup(canvasGroup, 0.f, FlyDuration).SetEase(Platform::Ease::InSine));
    else
        sequence.Append(UIUtilities::FadeCanvasGroup(canvasGroup, 0.f, FlyDuration).SetEase(Platform::Ease::InSine));
    // The callback keeps a reference, not a bare this, and checks it, since the sequence may end
    // after the widget is gone.
    sequence.SetLink(&Object()).OnKill([self = Platform::Ref<PowerUpInfoWidget>(this)] {
        if (PowerUpInfoWidget* widget = self.Get()) widget->Close();
    });
    _sequence = sequence;
}

// The three references are remapped so that the clone animates its own card and not that of its
// source.
void PowerUpInfoWidget::OnCloned(const Platform::CloneContext& context) {
    context.Remap(canvasGroup);
    context.Remap(powerUpImage);
    context.Remap(cardTransform);
    _isInitialized = false;
    _isVisible = false;
}

void PowerUpInfoWidget::OnDestroy() {
    // The end callback reaches this widget: it must not run once the widget is gone.
    Platform::SequenceHandle sequence = _sequence;
    // The member is emptied before the kill, so a callback run by it no longer finds the old
    // sequence there.
    _sequence = {};
    sequence.Kill();
}
