#include "marketing/adapters/ReviewFlowPanel.h"

#include "platform/math/Color.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/PixelPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

using namespace Platform;

namespace KaltroGames::Marketing::Native {

namespace {

constexpr Vector2 ReferenceResolution{1080.f, 1920.f};
constexpr Vector2 CardSize{900.f, 680.f};
constexpr float CardRadius = 56.f;
constexpr float StarSize = 132.f;
constexpr float StarGap = 24.f;
constexpr Vector2 NotNowSize{420.f, 120.f};

const Color Backdrop{0.f, 0.f, 0.f, 0.6f};
const Color Card{1.f, 1.f, 1.f, 1.f};
const Color TitleColor{0.12f, 0.13f, 0.16f, 1.f};
const Color MessageColor{0.36f, 0.38f, 0.42f, 1.f};
const Color StarColor{1.f, 0.76f, 0.11f, 1.f};
const Color NotNowColor{0.55f, 0.57f, 0.61f, 1.f};
const Color White{1.f, 1.f, 1.f, 1.f};

// A five-pointed star, white on transparent, made once.
Sprite StarSprite() {
    static Sprite sprite;
    if (sprite.IsValid()) return sprite;
    constexpr int size = 128;
    PixelPainter painter(size, size);
    Vector2 points[10];
    for (int i = 0; i < 10; ++i) {
        const float radius = (i % 2 == 0 ? 0.5f : 0.21f) * size - 1.f;
        const float angle = static_cast<float>(std::numbers::pi) * (0.5f + 0.2f * static_cast<float>(i));
        points[i] = {size * 0.5f + radius * std::cos(angle), size * 0.53f - radius * std::sin(angle)};
    }
    painter.Polygon(points, 10, Color::White());
    auto texture = painter.ToTexture();
    if (texture) texture->Name = "Review star sprite";
    sprite = Sprite::FromTexture(texture);
    return sprite;
}

RectTransform& MakeRect(RectTransform& parent, std::string name) {
    SceneObject* object = SceneObject::Create(std::move(name), &parent.Object());
    object->SetLayer(parent.Object().Layer());
    return RectTransform::Of(*object);
}

void Place(RectTransform& rect, const Vector2& anchor, const Vector2& size, const Vector2& position) {
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

Text* MakeLabel(RectTransform& rect, float size, const Color& color, bool bold) {
    auto* label = rect.Object().AddComponent<Text>();
    label->SetFontSize(size);
    label->SetFontSizeRange(size * 0.5f, size);
    label->SetAutoSize(true);
    label->SetBold(bold);
    label->SetWordWrap(true);
    label->SetRichText(false);
    label->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    label->SetColor(color);
    label->RaycastTarget = false;
    return label;
}

} // namespace

ReviewFlowPanel::~ReviewFlowPanel() { DestroyObjects(); }

void ReviewFlowPanel::DestroyObjects() {
    for (auto& button : _buttons)
        if (Button* b = button.Get()) b->OnClick.Unsubscribe(this);
    if (SceneObject* root = _root.Get()) root->Destroy();
    _root.Reset();
}

void ReviewFlowPanel::EnsureBuilt() {
    if (_root) return;
    SceneObject* object = SceneObject::Create("ReviewFlowPanel");
    RectTransform& screen = RectTransform::Of(*object);
    auto* canvas = object->AddComponent<Canvas>();
    canvas->RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    canvas->ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->ReferenceResolution = ReferenceResolution;
    canvas->MatchWidthOrHeight = 0.f;
    canvas->SortOrder = CanvasSortOrder;
    _root = object;

    RectTransform& backdrop = MakeRect(screen, "Backdrop");
    backdrop.StretchToParent();
    auto* dim = backdrop.Object().AddComponent<Image>();
    dim->SetColor(Backdrop);
    dim->RaycastTarget = true; // nothing under the prompt reacts

    RectTransform& card = MakeRect(screen, "Card");
    Place(card, {0.5f, 0.5f}, CardSize, {0.f, 0.f});
    auto* cardImage = card.Object().AddComponent<Image>();
    cardImage->SetSprite(Sprites::RoundedRect(CardRadius));
    cardImage->SetType(ImageType::Sliced);
    cardImage->SetColor(Card);
    cardImage->RaycastTarget = true;

    RectTransform& title = MakeRect(card, "Title");
    Place(title, {0.5f, 1.f}, {CardSize.x - 112.f, 110.f}, {0.f, -110.f});
    MakeLabel(title, 64.f, TitleColor, true)->SetText(std::string(TitleText));
    RectTransform& message = MakeRect(card, "Message");
    Place(message, {0.5f, 1.f}, {CardSize.x - 112.f, 80.f}, {0.f, -210.f});
    MakeLabel(message, 40.f, MessageColor, false)->SetText(std::string(MessageText));

    const float step = StarSize + StarGap;
    for (int i = 0; i < StarCount; ++i) {
        RectTransform& rect = MakeRect(card, "Star" + std::to_string(i + 1));
        Place(rect, {0.5f, 0.5f}, {StarSize, StarSize}, {step * (static_cast<float>(i) - 2.f), -20.f});
        auto* image = rect.Object().AddComponent<Image>();
        image->SetSprite(StarSprite());
        image->SetColor(StarColor);
        image->RaycastTarget = true;
        auto* button = rect.Object().AddComponent<Button>();
        button->TargetGraphic = Ref<Graphic>(image);
        button->OnClick.Subscribe(this, [this, i] { Answer(i); });
        _buttons[static_cast<std::size_t>(i)] = button;
    }

    RectTransform& notNow = MakeRect(card, "NotNowButton");
    Place(notNow, {0.5f, 0.f}, NotNowSize, {0.f, 56.f + NotNowSize.y * 0.5f});
    auto* fill = notNow.Object().AddComponent<Image>();
    fill->SetSprite(Sprites::RoundedRect(40.f));
    fill->SetType(ImageType::Sliced);
    fill->SetColor(NotNowColor);
    fill->RaycastTarget = true;
    auto* button = notNow.Object().AddComponent<Button>();
    button->TargetGraphic = Ref<Graphic>(fill);
    RectTransform& label = MakeRect(notNow, "Label");
    label.StretchToParent();
    MakeLabel(label, 46.f, White, true)->SetText(std::string(NotNowText));
    button->OnClick.Subscribe(this, [this] { Answer(NotNowIndex); });
    _buttons[NotNowIndex] = button;
    object->SetActive(false);
}

void ReviewFlowPanel::Show() {
    EnsureBuilt();
    _shown = true;
    if (SceneObject* root = _root.Get()) root->SetActive(true);
}

void ReviewFlowPanel::Hide() {
    _shown = false;
    if (SceneObject* root = _root.Get()) root->SetActive(false);
}

bool ReviewFlowPanel::IsShown() const {
    const SceneObject* root = _root.Get();
    return _shown && root != nullptr && root->ActiveSelf();
}

void ReviewFlowPanel::Press(int index) {
    if (index < 0 || index > NotNowIndex || !IsShown()) return;
    if (Button* button = _buttons[static_cast<std::size_t>(index)].Get()) button->Press();
}

bool ReviewFlowPanel::ButtonScreenPoint(int index, Vector2& point) const {
    if (index < 0 || index > NotNowIndex || !IsShown()) return false;
    Button* button = _buttons[static_cast<std::size_t>(index)].Get();
    if (button == nullptr) return false;
    RectTransform& rect = RectTransform::Of(button->Object());
    rect.ForceUpdate();
    return rect.GetScreenPoint(point);
}

void ReviewFlowPanel::Answer(int index) {
    if (!_shown) return;
    Hide();
    OnAnswered.Raise(index == NotNowIndex ? 0 : index + 1);
}

} // namespace KaltroGames::Marketing::Native
