/*
 * Turns an icon name into a drawing made of simple UI shapes. Draw empties the holder, derives a
 * scale from its size, and lets KindOf choose one of the drawing functions. Those work through a
 * Pen, which converts 100-unit design coordinates into holder units and adds each shape as a
 * child. Shapes added later cover earlier ones, so the order of calls inside a drawing matters.
 */
#include "economy/shoppanel/ShopIconArt.h"

#include <algorithm>

#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/math/Vector2.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// Returns a view into the caller's characters, without a copy: "a/b/wheel" gives "wheel", a name
// without a slash comes back whole, and one ending in a slash gives an empty view.
std::string_view LastSegment(std::string_view name) {
    const size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The drawings are laid out on a 100-unit square and scaled to the holder.
constexpr float Design = 100.f;

constexpr Color CoinFace = Color::FromHex(0xFFC93C);
// Also colours the knot of the gift box and the fold of the shop bag, so a change here reaches
// those drawings too.
constexpr Color CoinEdge = Color::FromHex(0xD9931A);
constexpr Color CoinShine = Color::FromHex(0xFFE9A6);
constexpr Color NoteGreen = Color::FromHex(0x3DBB5A);
constexpr Color NoteLight = Color::FromHex(0x8BE39C);
constexpr Color NoteDark = Color::FromHex(0x23803A);
constexpr Color BoxPurple = Color::FromHex(0xB36BFF);
constexpr Color BoxShade = Color::FromHex(0x8446D1);
constexpr Color Ribbon = Color::FromHex(0xFFC93C);
constexpr Color Steel = Color::FromHex(0xC3CBDA);
constexpr Color SteelDark = Color::FromHex(0x6F7A93);
constexpr Color BumperBlue = Color::FromHex(0x3FA9F5);
constexpr Color BumperDark = Color::FromHex(0x1F6FB0);

// Coordinates are measured from the holder's centre, with x to the right and y upwards, so the
// design square runs from -50 to 50. The Pen keeps a reference to the holder and must not outlive
// it.
struct Pen {
    RectTransform& Holder;
    float Scale;

    // Size and position are both scaled, so proportions hold at any icon size: with Scale 0.92, a
    // 50-unit width becomes 46.
    RectTransform& Shape(const char* name, Vector2 size, Vector2 at, float degrees = 0.f) const {
        RectTransform& rect = UiTheme::MakeRect(Holder, name);
        UiTheme::AnchorCenter(rect, {size.x * Scale, size.y * Scale}, {at.x * Scale, at.y * Scale});
        if (degrees != 0.f) rect.SetLocalRotation(degrees);
        return rect;
    }
    void Box(const char* name, Vector2 size, Vector2 at, float radius, const Color& color, float degrees = 0.f) const {
        RectTransform& rect = Shape(name, size, at, degrees);
        UiTheme::MakePanel(rect, "Image", color, std::max(radius * Scale, 0.f))->RaycastTarget = false;
    }
    void Disc(const char* name, float diameter, Vector2 at, const Color& color) const {
        RectTransform& rect = Shape(name, {diameter, diameter}, at);
        Image* image = UiTheme::MakeImage(rect, "Image", Sprites::Circle(128), color);
        UiTheme::Stretch(image->GetRectTransform());
    }
    void Ring(const char* name, float diameter, float thickness, Vector2 at, const Color& color) const {
        constexpr int SpriteDiameter = 128;
        // Converts the thickness from design units to the sprite's own 128-unit diameter. A
        // 40-unit ring 7 thick gives 7 / 40 * 128 = 22.4. Scale is not needed, since it would
        // cancel out. The upper limit of 64 is the sprite's radius.
        const float spriteThickness = std::clamp(thickness / diameter * SpriteDiameter, 1.f, SpriteDiameter * 0.5f);
        RectTransform& rect = Shape(name, {diameter, diameter}, at);
        Image* image = UiTheme::MakeImage(rect, "Image", Sprites::Ring(SpriteDiameter, spriteThickness), color);
        UiTheme::Stretch(image->GetRectTransform());
    }
    void Label(const char* name, const char* text, Vector2 size, Vector2 at, float fontSize, const Color& color) const {
        RectTransform& rect = Shape(name, size, at);
        UiTheme::MakeLineLabel(rect, "Text", text, fontSize * Scale, color);
    }
};

// One coin seen from the front: its edge, face, inner ring and a shine.
void Coin(const Pen& c, Vector2 at, float diameter) {
    // The edge disc sits 6% of the diameter lower than the face, which leaves a thicker rim at the
    // bottom.
    c.Disc("CoinEdge", diameter, {at.x, at.y - diameter * 0.06f}, CoinEdge);
    c.Disc("CoinFace", diameter * 0.92f, at, CoinFace);
    c.Ring("CoinRing", diameter * 0.66f, diameter * 0.07f, at, CoinEdge);
    c.Disc("CoinShine", diameter * 0.16f, {at.x - diameter * 0.2f, at.y + diameter * 0.2f}, CoinShine);
}

// A coin lying flat in a stack (a wide flat pill).
void StackCoin(const Pen& c, Vector2 at, float width) {
    // Each radius is half its box's height, which rounds the ends fully: width 40 gives an edge 12
    // high with radius 6. The face sits 3 units above the edge, so the edge shows below it.
    c.Box("StackEdge", {width, width * 0.3f}, {at.x, at.y - 2.f}, width * 0.15f, CoinEdge);
    c.Box("StackFace", {width * 0.94f, width * 0.22f}, {at.x, at.y + 1.f}, width * 0.11f, CoinFace);
}

void DrawGold(const Pen& c, int size) {
    if (size <= 0) {
        Coin(c, {0.f, 0.f}, 76.f);
        return;
    }
    if (size == 1) {
        // The step of 12 equals the edge height of a 40-wide coin, so the three coins, at -30, -18
        // and -6, just touch.
        for (int i = 0; i < 3; ++i) StackCoin(c, {-22.f, -30.f + i * 12.f}, 40.f);
        Coin(c, {12.f, 4.f}, 62.f);
        return;
    }
    // The large pack: two stacks and a pile of coins in front.
    for (int i = 0; i < 5; ++i) StackCoin(c, {-26.f, -28.f + i * 11.f}, 38.f);
    // One coin fewer than the left stack, so its top coin is at 5 while the left one's is at 16.
    // The front coins come afterwards to overlap both stacks.
    for (int i = 0; i < 4; ++i) StackCoin(c, {26.f, -28.f + i * 11.f}, 38.f);
    Coin(c, {-14.f, -12.f}, 46.f);
    Coin(c, {16.f, -16.f}, 46.f);
    Coin(c, {0.f, 14.f}, 52.f);
}

void DrawMoney(const Pen& c) {
    c.Box("BackNote", {84.f, 50.f}, {6.f, 10.f}, 8.f, NoteDark, -8.f);
    c.Box("Note", {88.f, 54.f}, {-2.f, -4.f}, 8.f, NoteGreen);
    c.Box("Inner", {74.f, 40.f}, {-2.f, -4.f}, 6.f, NoteLight);
    c.Disc("Seal", 28.f, {-2.f, -4.f}, NoteGreen);
    c.Label("Sign", "$", {24.f, 28.f}, {-2.f, -4.f}, 26.f, UiTheme::TextLight);
    // The two dots mark opposite corners of the inner panel, each 5 units in from the side and 6
    // from the top or bottom.
    c.Disc("CornerLeft", 8.f, {-34.f, 10.f}, NoteGreen);
    c.Disc("CornerRight", 8.f, {30.f, -18.f}, NoteGreen);
}

void DrawBumper(const Pen& c) {
    // A socket bumper seen from the front: a round body on its post with a "+" on it.
    c.Box("Post", {16.f, 30.f}, {0.f, -32.f}, 4.f, SteelDark);
    c.Box("Base", {54.f, 12.f}, {0.f, -44.f}, 6.f, Steel);
    // The rim is 10 units wider than the body and centred 2 lower, so 7 units of it show below the
    // body and 3 above. It also hides the top of the post.
    c.Disc("Rim", 72.f, {0.f, 6.f}, BumperDark);
    c.Disc("Body", 62.f, {0.f, 8.f}, BumperBlue);
    c.Box("PlusH", {30.f, 9.f}, {0.f, 8.f}, 4.5f, UiTheme::TextLight);
    c.Box("PlusV", {9.f, 30.f}, {0.f, 8.f}, 4.5f, UiTheme::TextLight);
    c.Disc("Shine", 12.f, {-16.f, 26.f}, Color::FromHex(0xBFE4FF));
}

void DrawWheel(const Pen& c, const Color& tint) {
    // White or a fully transparent tint means the default orange. Any other tint is used with its
    // alpha raised to 1, so the rim stays opaque.
    const bool tinted = tint.a > 0.f && !(tint.r == 1.f && tint.g == 1.f && tint.b == 1.f);
    const Color rim = tinted ? Color(tint.r, tint.g, tint.b, 1.f) : Color::FromHex(0xFF9F1C);
    c.Ring("Rim", 88.f, 14.f, {0.f, 0.f}, rim);
    // Each bar crosses the whole wheel, so four bars make eight spokes. Their ends reach 36 units
    // from the centre, 6 past the rim's inner edge at 30, which leaves no gap.
    for (float degrees : {0.f, 45.f, 90.f, 135.f}) c.Box("Spoke", {72.f, 8.f}, {0.f, 0.f}, 4.f, Steel, degrees);
    c.Disc("Hub", 26.f, {0.f, 0.f}, SteelDark);
    c.Disc("Axle", 10.f, {0.f, 0.f}, Steel);
}

void DrawBundle(const Pen& c) {
    // A gift box with its lid, ribbon and bow.
    c.Box("Box", {70.f, 54.f}, {0.f, -18.f}, 6.f, BoxPurple);
    // The lid, drawn next, covers the top unit of this strip; the rest shows as a shadow under the
    // lid.
    c.Box("BoxShade", {70.f, 10.f}, {0.f, -4.f}, 2.f, BoxShade);
    c.Box("Lid", {84.f, 20.f}, {0.f, 10.f}, 6.f, BoxPurple);
    c.Box("RibbonBox", {14.f, 54.f}, {0.f, -18.f}, 2.f, Ribbon);
    c.Box("RibbonLid", {14.f, 20.f}, {0.f, 10.f}, 2.f, Ribbon);
    c.Ring("BowLeft", 26.f, 7.f, {-12.f, 30.f}, Ribbon);
    c.Ring("BowRight", 26.f, 7.f, {12.f, 30.f}, Ribbon);
    // Drawn last to cover the place where the two bow rings overlap.
    c.Disc("Knot", 12.f, {0.f, 24.f}, CoinEdge);
}

void DrawNoAds(const Pen& c) {
    c.Box("Sign", {74.f, 50.f}, {0.f, 0.f}, 10.f, UiTheme::TextLight);
    c.Label("Ad", "AD", {62.f, 40.f}, {0.f, 0.f}, 34.f, UiTheme::TextDark);
    c.Ring("Ring", 96.f, 10.f, {0.f, 0.f}, UiTheme::Danger);
    // The bar ends 43 units from the centre, inside the ring's band from 38 to 48, so the two join
    // up.
    c.Box("Strike", {86.f, 10.f}, {0.f, 0.f}, 5.f, UiTheme::Danger, -45.f);
}

void DrawShopBag(const Pen& c) {
    // Drawn before the bag, which hides the ring's lower part and leaves an arch above the bag's
    // top edge at 19.
    c.Ring("Handle", 40.f, 7.f, {0.f, 22.f}, Steel);
    c.Box("Bag", {72.f, 62.f}, {0.f, -12.f}, 10.f, UiTheme::Gold);
    c.Box("Fold", {72.f, 10.f}, {0.f, 14.f}, 4.f, CoinEdge);
    c.Label("Sign", "$", {34.f, 38.f}, {0.f, -14.f}, 40.f, UiTheme::TextDark);
}

} // namespace

ShopIconArt::Kind ShopIconArt::KindOf(std::string_view iconName) {
    // Matching is exact and case-sensitive on the last segment. Only the bundle test accepts a
    // free suffix, so "bundle_7" needs no entry of its own.
    const std::string_view name = LastSegment(iconName);
    if (name == "gold_pack_1" || name == "gold") return Kind::GoldSmall;
    if (name == "gold_pack_2") return Kind::GoldMedium;
    if (name == "gold_pack_3") return Kind::GoldLarge;
    if (name == "money") return Kind::Money;
    if (name == "bumper") return Kind::Bumper;
    if (name == "wheel") return Kind::Wheel;
    if (name == "bundle" || name.starts_with("bundle_")) return Kind::Bundle;
    if (name == "no_ads") return Kind::NoAds;
    if (name == "shop") return Kind::Shop;
    return Kind::Unknown;
}

void ShopIconArt::Draw(RectTransform& holder, std::string_view iconName, const Color& tint) {
    // Without this, each redraw would add its shapes on top of the previous icon.
    GenericUtilities::DestroyAllChildren(holder.GetTransform());
    const Vector2 size = holder.Size();
    float side = std::min(size.x, size.y);
    // A holder with no size yet would give a scale of zero and an invisible icon, so the theme's
    // icon size stands in. The drawing is not rescaled if the holder is resized later; that takes
    // another Draw.
    if (side <= 0.f) side = UiTheme::IconSize;
    const Pen c{holder, side / Design};
    switch (KindOf(iconName)) {
    case Kind::GoldSmall: DrawGold(c, 0); break;
    case Kind::GoldMedium: DrawGold(c, 1); break;
    case Kind::GoldLarge: DrawGold(c, 2); break;
    case Kind::Money: DrawMoney(c); break;
    case Kind::Bumper: DrawBumper(c); break;
    case Kind::Wheel: DrawWheel(c, tint); break;
    case Kind::Bundle: DrawBundle(c); break;
    case Kind::NoAds: DrawNoAds(c); break;
    case Kind::Shop: DrawShopBag(c); break;
    case Kind::Unknown: Coin(c, {0.f, 0.f}, 70.f); break;
    }
}

void ShopIconArt::DrawShopMark(RectTransform& holder) { Draw(holder, "shop"); }
