#pragma once
// UiTheme: the game's one look for a portrait phone screen (canvas reference 1080 x 1920,
// matched by width): the palette, font sizes, corner radii and spacing, and small factories
// that build a rounded panel, a label, a press-scale button or toggle under a parent, plus
// anchoring helpers. Every widget factory builds its default look through these so that the
// screens share one style. Everything made here is a plain child object with a rectangle;
// callers re-anchor or restyle it as they like.
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/text/TextAlignment.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class Image;
class RectTransform;
class Text;
} // namespace Platform

class GenericButton;
class GenericExtendedButton;
class ImageToggle;

class UiTheme {
public:
    // ---- screen ----
    static constexpr Platform::Vector2 ReferenceResolution{1080.f, 1920.f};
    static constexpr float MatchWidthOrHeight = 0.f;  // portrait: match the width

    // ---- palette ----
    static constexpr Platform::Color Background = Platform::Color::FromHex(0x1B2340);    // behind everything
    static constexpr Platform::Color PanelDark = Platform::Color::FromHex(0x232E52);     // popups, bars
    static constexpr Platform::Color Panel = Platform::Color::FromHex(0x2F3D6B);         // cards on panels
    static constexpr Platform::Color PanelLight = Platform::Color::FromHex(0x41528A);    // inner boxes, slots
    static constexpr Platform::Color Overlay = Platform::Color::FromHex(0x00000099, true); // dims the screen under popups
    static constexpr Platform::Color Accent = Platform::Color::FromHex(0x3FA9F5);        // highlights, progress
    static constexpr Platform::Color Money = Platform::Color::FromHex(0x4CD964);         // money amounts, buy
    static constexpr Platform::Color Gold = Platform::Color::FromHex(0xFFC93C);          // coins, rewards, stars
    static constexpr Platform::Color Premium = Platform::Color::FromHex(0xB36BFF);       // gems, special offers
    static constexpr Platform::Color Danger = Platform::Color::FromHex(0xFF4D4D);        // errors, close, fail
    static constexpr Platform::Color TextLight = Platform::Color::FromHex(0xFFFFFF);
    static constexpr Platform::Color TextDark = Platform::Color::FromHex(0x1B2340);
    static constexpr Platform::Color TextMuted = Platform::Color::FromHex(0xA9B4D6);
    static constexpr Platform::Color ButtonPrimary = Platform::Color::FromHex(0x4CD964);   // the main action
    static constexpr Platform::Color ButtonSecondary = Platform::Color::FromHex(0x3FA9F5);
    static constexpr Platform::Color ButtonRewarded = Platform::Color::FromHex(0xFF9F1C); // watch-an-ad actions
    static constexpr Platform::Color ButtonDanger = Platform::Color::FromHex(0xFF4D4D);
    static constexpr Platform::Color Disabled = Platform::Color::FromHex(0x8A8FA3);
    static constexpr Platform::Color DisabledOverlay = Platform::Color::FromHex(0x5A5F7399, true); // over a disabled button

    // ---- font sizes (canvas units at 1080 wide) ----
    static constexpr float FontTiny = 28.f;
    static constexpr float FontSmall = 36.f;
    static constexpr float FontBody = 44.f;
    static constexpr float FontButton = 52.f;
    static constexpr float FontLarge = 64.f;
    static constexpr float FontTitle = 80.f;
    static constexpr float FontHuge = 112.f;

    // ---- corner radii (canvas units) ----
    static constexpr float RadiusSmall = 16.f;
    static constexpr float RadiusMedium = 28.f;
    static constexpr float RadiusLarge = 44.f;
    static constexpr float RadiusPill = 64.f;   // round ends on a button-high bar

    // ---- spacing and standard sizes (canvas units) ----
    static constexpr float Margin = 32.f;       // from the screen edges
    static constexpr float Spacing = 16.f;      // between neighbours
    static constexpr float Padding = 24.f;      // inside panels
    static constexpr Platform::Vector2 ButtonSize{420.f, 140.f};
    static constexpr Platform::Vector2 SmallButtonSize{240.f, 110.f};
    static constexpr Platform::Vector2 IconButtonSize{120.f, 120.f};
    static constexpr Platform::Vector2 ToggleSize{160.f, 90.f};
    static constexpr float IconSize = 80.f;
    static constexpr float HudBarHeight = 120.f;

    // ---- factories (each makes a child object of parent named name) ----
    // An empty child rectangle, centred at 100 x 100 (re-anchor it with the helpers below).
    static Platform::RectTransform& MakeRect(Platform::RectTransform& parent, std::string name);
    // A rounded panel: a sliced white rounded-rectangle image tinted with color, stretched
    // over the parent. radius 0 gives a square panel.
    static Platform::Image* MakePanel(Platform::RectTransform& parent, std::string name,
                                      const Platform::Color& color = Panel, float radius = RadiusMedium);
    // A simple image of the sprite (a plain colour when it is none), centred at its native
    // size (IconSize square without a sprite); it does not catch the pointer.
    static Platform::Image* MakeImage(Platform::RectTransform& parent, std::string name,
                                      const Platform::Sprite& sprite = {},
                                      const Platform::Color& color = Platform::Color::White());
    // A bold label stretched over the parent, vertically centred, shrinking to fit
    // (auto-size between half its size and its size); it does not catch the pointer.
    static Platform::Text* MakeLabel(Platform::RectTransform& parent, std::string name, std::string text,
                                     float size = FontBody, const Platform::Color& color = TextLight,
                                     Platform::HorizontalAlignment alignment = Platform::HorizontalAlignment::Center);
    // The same on one line: it never wraps at a space or inside a word (only an explicit
    // line break starts a new line) and shrinks further, down to LineLabelMinShare of its
    // size, so a long amount or number still fits its box whole.
    static Platform::Text* MakeLineLabel(Platform::RectTransform& parent, std::string name, std::string text,
                                         float size = FontBody, const Platform::Color& color = TextLight,
                                         Platform::HorizontalAlignment alignment =
                                             Platform::HorizontalAlignment::Center);
    static constexpr float LineLabelMinShare = 0.3f;
    // A rounded button of ButtonSize, centred, with a centred label child named "Label"
    // (empty text: no label). It shrinks while pressed, label and all.
    static GenericButton* MakeButton(Platform::RectTransform& parent, std::string name, std::string label,
                                     const Platform::Color& color = ButtonPrimary, float fontSize = FontButton);
    // The same with a grey cover (DeactiveImage, child "Disabled") shown while it is not
    // interactable; it animates in game time.
    static GenericExtendedButton* MakeExtendedButton(Platform::RectTransform& parent, std::string name,
                                                     std::string label,
                                                     const Platform::Color& color = ButtonPrimary,
                                                     float fontSize = FontButton);
    // A toggle of ToggleSize, centred, showing offSprite while off and onSprite while on
    // (none: a rounded outline and a filled rounded rectangle), tinted with color.
    static ImageToggle* MakeToggle(Platform::RectTransform& parent, std::string name,
                                   const Platform::Sprite& offSprite = {}, const Platform::Sprite& onSprite = {},
                                   const Platform::Color& color = Accent);
    // A progress bar over bar: a rounded track of the radius and, inset inside it, the fill (an
    // Accent image filled from the left, at 0), which it returns for the caller to move.
    static Platform::Image* MakeProgressBar(Platform::RectTransform& bar, float radius, float inset);
    // A check mark of two TextLight bars ("Short", "Long") centred in disc, a square of the size.
    static void MakeCheckMark(Platform::RectTransform& disc, float size);
    // The label a MakeButton / MakeExtendedButton made (the child "Label"), or nullptr.
    static Platform::Text* ButtonLabel(const GenericButton& button);

    // ---- anchoring ----
    // Over the whole parent, inset on every side.
    static void Stretch(Platform::RectTransform& rect, float inset = 0.f);
    // A full-width strip of the height along the parent's top / bottom edge, inset from
    // that edge (and from the sides by sideInset).
    static void AnchorTop(Platform::RectTransform& rect, float height, float inset = 0.f, float sideInset = 0.f);
    static void AnchorBottom(Platform::RectTransform& rect, float height, float inset = 0.f, float sideInset = 0.f);
    // A fixed size at a point of the parent (anchors and pivot both at anchor: {0.5, 1} is
    // the top centre), moved by position from there.
    static void AnchorAt(Platform::RectTransform& rect, const Platform::Vector2& anchor, const Platform::Vector2& size,
                         const Platform::Vector2& position = {});
    static void AnchorCenter(Platform::RectTransform& rect, const Platform::Vector2& size,
                             const Platform::Vector2& position = {});
};
