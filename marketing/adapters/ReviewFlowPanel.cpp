/*
 * Puts a rating prompt on screen and turns a press on one of its buttons into a single number.
 * Show builds the objects when there are none and activates them; a press, from the pointer or
 * from Press, runs the button's OnClick handler into Answer, which hides the prompt and raises
 * OnAnswered. Two pieces of state work together: _shown holds what was asked for, and _root tells
 * whether the scene objects still exist. IsShown needs both, so a prompt whose objects were
 * destroyed counts as hidden until the next Show builds it again.
 */
#include "marketing/adapters/ReviewFlowPanel.h"

#include "marketing/adapters/OverlayUi.h"

#include "platform/math/Color.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/PixelPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <numbers>
#include <string>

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
    // Kept for the whole program and shared by the five stars; it is painted again only if the
    // sprite is no longer valid.
    static Sprite sprite;
    if (sprite.IsValid()) return sprite;
    constexpr int size = 128;
    PixelPainter painter(size, size);
    Vector2 points[10];
    for (int i = 0; i < 10; ++i) {
        // Even points are the tips and odd ones the notches: 0.5 * 128 - 1 = 63 pixels and 0.21 *
        // 128 - 1 = 25.88 pixels from the centre. The one pixel taken off keeps the tips inside
        // the texture.
        const float radius = (i % 2 == 0 ? 0.5f : 0.21f) * size - 1.f;
        // Starts at a quarter turn (90 degrees) and goes on by 36 degrees a point, so ten points
        // close the outline.
        const float angle = static_cast<float>(std::numbers::pi) * (0.5f + 0.2f * static_cast<float>(i));
        // The centre sits at 0.53 of the height because a star reaches further towards its single
        // tip than towards its two feet. Here y runs from 67.84 - 63 = 4.84 to about 118.8, which
        // leaves more even margins than a centre at 64 would.
        points[i] = {size * 0.5f + radius * std::cos(angle), size * 0.53f - radius * std::sin(angle)};
    }
    painter.Polygon(points, 10, Color::White());
    auto texture = painter.ToTexture();
    if (texture) texture->Name = "Review star sprite";
    sprite = Sprite::FromTexture(texture);
    return sprite;
}

using UI = Marketing::OverlayUi;

// The prompt's pieces are all centred on their anchor.
void Place(RectTransform& rect, const Vector2& anchor, const Vector2& size, const Vector2& position) {
    UI::Place(rect, anchor, {0.5f, 0.5f}, size, position);
}

// Every text of the prompt wraps.
Text* MakeLabel(RectTransform& rect, float size, const Color& color, bool bold) {
    return UI::MakeLabel(rect, size, color, bold, true);
}

} // namespace

ReviewFlowPanel::~ReviewFlowPanel() { DestroyObjects(); }

// Passes this along with the buttons because it is the key under which EnsureBuilt subscribed the
// click handlers, and those handlers capture this.
void ReviewFlowPanel::DestroyObjects() { UI::Destroy(_buttons, _root, this); }

void ReviewFlowPanel::EnsureBuilt() {
    // An existing root means the whole prompt exists, since everything below is built in one go
    // under it.
    if (_root) return;
    SceneObject* object = UI::MakeCanvas("ReviewFlowPanel", ReferenceResolution, CanvasSortOrder);
    RectTransform& screen = RectTransform::Of(*object);
    _root = object;

    RectTransform& backdrop = UI::MakeRect(screen, "Backdrop");
    backdrop.StretchToParent();
    UI::MakePanel(backdrop, Backdrop, 0.f, true); // nothing under the prompt reacts

    RectTransform& card = UI::MakeRect(screen, "Card");
    Place(card, {0.5f, 0.5f}, CardSize, {0.f, 0.f});
    UI::MakePanel(card, Card, CardRadius, true);

    RectTransform& title = UI::MakeRect(card, "Title");
    // The card is 900 wide, so taking off 112 leaves a margin of 56 on each side. The title spans
    // 55 to 165 units below the card's top edge and the message below it 170 to 250.
    Place(title, {0.5f, 1.f}, {CardSize.x - 112.f, 110.f}, {0.f, -110.f});
    MakeLabel(title, 64.f, TitleColor, true)->SetText(std::string(TitleText));
    RectTransform& message = UI::MakeRect(card, "Message");
    Place(message, {0.5f, 1.f}, {CardSize.x - 112.f, 80.f}, {0.f, -210.f});
    MakeLabel(message, 40.f, MessageColor, false)->SetText(std::string(MessageText));

    const float step = StarSize + StarGap;
    for (int i = 0; i < StarCount; ++i) {
        RectTransform& rect = UI::MakeRect(card, "Star" + std::to_string(i + 1));
        // Offsets run from the middle star: with a step of 132 + 24 = 156 they are -312, -156, 0,
        // 156 and 312. The 2 is the middle index of five stars, so it has to change together with
        // StarCount.
        Place(rect, {0.5f, 0.5f}, {StarSize, StarSize}, {step * (static_cast<float>(i) - 2.f), -20.f});
        auto* image = rect.Object().AddComponent<Image>();
        image->SetSprite(StarSprite());
        image->SetColor(StarColor);
        image->RaycastTarget = true;
        auto* button = rect.Object().AddComponent<Button>();
        button->TargetGraphic = Ref<Graphic>(image);
        // The index is captured by value, as the loop variable is gone by the time of a click.
        button->OnClick.Subscribe(this, [this, i] { Answer(i); });
        _buttons[static_cast<std::size_t>(i)] = button;
    }

    RectTransform& notNow = UI::MakeRect(card, "NotNowButton");
    // The position is that of the button's middle, so half its height is added: 56 + 60 = 116
    // leaves 56 units free under it.
    Place(notNow, {0.5f, 0.f}, NotNowSize, {0.f, 56.f + NotNowSize.y * 0.5f});
    Image* fill = UI::MakePanel(notNow, NotNowColor, 40.f, true);
    auto* button = notNow.Object().AddComponent<Button>();
    button->TargetGraphic = Ref<Graphic>(fill);
    RectTransform& label = UI::MakeRect(notNow, "Label");
    label.StretchToParent();
    MakeLabel(label, 46.f, White, true)->SetText(std::string(NotNowText));
    button->OnClick.Subscribe(this, [this] { Answer(NotNowIndex); });
    _buttons[NotNowIndex] = button;
    // Built hidden; Show is what activates it.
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
    // _shown can stay true after the objects were destroyed, hence the check of the root as well.
    return _shown && root != nullptr && root->ActiveSelf();
}

void ReviewFlowPanel::Press(int index) {
    // The range is checked before the cast, where a negative index would turn into a huge one.
    if (index < 0 || index > NotNowIndex || !IsShown()) return;
    if (Button* button = _buttons[static_cast<std::size_t>(index)].Get()) button->Press();
}

bool ReviewFlowPanel::ButtonScreenPoint(int index, Vector2& point) const {
    if (index < 0 || index > NotNowIndex || !IsShown()) return false;
    Button* button = _buttons[static_cast<std::size_t>(index)].Get();
    return button != nullptr && UI::ScreenPoint(*button, point);
}

void ReviewFlowPanel::Answer(int index) {
    // A second press after the first answer ends here, which keeps it to one answer per show.
    if (!_shown) return;
    // Hidden before the event is raised, so a handler sees a closed prompt and may call Show again
    // without this call hiding it afterwards.
    Hide();
    // Star indexes become ratings by adding one: index 0 gives 1, index 4 gives 5, and NotNowIndex
    // gives 0.
    OnAnswered.Raise(index == NotNowIndex ? 0 : index + 1);
}

} // namespace KaltroGames::Marketing::Native
