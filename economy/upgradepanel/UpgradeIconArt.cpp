/*
 * Draws upgrade icons out of plain UI shapes and picks the colours of the plates behind them, both
 * from names. A name is reduced to its last path segment and matched to a kind, which selects the
 * drawing and, when the background name settles nothing, the plate colour. Shapes become children
 * of the holder, placed in design units around its centre with y pointing up, then multiplied by
 * one scale. Later shapes cover earlier ones, so the order of calls within a kind is its layering.
 * Holes and gaps are shapes painted in the plate colour, so Draw must be given the colour that
 * really lies behind the icon.
 */
#include "economy/upgradepanel/UpgradeIconArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// Returns what follows the last slash: "Icons/RateOfFireIcon" gives "RateOfFireIcon", a name
// without a slash comes back whole, and one ending in a slash gives an empty view. The result
// points into the caller's characters and must not outlive them.
std::string_view LastSegment(std::string_view name) {
    const size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The icons are laid out on a 100-unit square and scaled to the holder.
constexpr float Design = 100.f;

// Common base of the drawing helpers: size and position are in design units and are scaled here,
// so callers must not scale them beforehand. Positive degrees turn counter-clockwise.
RectTransform& Shape(RectTransform& holder, const char* name, Vector2 size, Vector2 at, float scale, float degrees = 0.f) {
    RectTransform& rect = UiTheme::MakeRect(holder, name);
    UiTheme::AnchorCenter(rect, {size.x * scale, size.y * scale}, {at.x * scale, at.y * scale});
    if (degrees != 0.f) rect.SetLocalRotation(degrees);
    return rect;
}

void Bar(RectTransform& holder, const char* name, Vector2 size, Vector2 at, float scale, float degrees,
         const Color& color) {
    RectTransform& rect = Shape(holder, name, size, at, scale, degrees);
    // The corner radius is half the height, so a 40 by 13 bar lying along x gets round ends of 6.5
    // units.
    UiTheme::MakePanel(rect, "Image", color, size.y * scale * 0.5f)->RaycastTarget = false;
}

void Disc(RectTransform& holder, const char* name, float diameter, Vector2 at, float scale, const Color& color) {
    RectTransform& rect = Shape(holder, name, {diameter, diameter}, at, scale);
    Image* image = UiTheme::MakeImage(rect, "Image", Sprites::Circle(128), color);
    UiTheme::Stretch(image->GetRectTransform());
}

// A rounded rectangle of the given corner radius (design units), turned by degrees.
void Box(RectTransform& holder, const char* name, Vector2 size, Vector2 at, float scale, float radius,
         const Color& color, float degrees = 0.f) {
    RectTransform& rect = Shape(holder, name, size, at, scale, degrees);
    Image* image = UiTheme::MakePanel(rect, "Image", color, std::max(radius * scale, 0.f));
    image->RaycastTarget = false;
}

// A bar with fully round ends, whichever way it is longer.
void Pill(RectTransform& holder, const char* name, Vector2 size, Vector2 at, float scale, float degrees,
          const Color& color) {
    Box(holder, name, size, at, scale, std::min(size.x, size.y) * 0.5f, color, degrees);
}

// A square turned on its corner (its half diagonal is side / sqrt 2).
void Diamond(RectTransform& holder, const char* name, float side, Vector2 at, float scale, const Color& color) {
    RectTransform& rect = Shape(holder, name, {side, side}, at, scale, 45.f);
    UiTheme::MakePanel(rect, "Image", color, 0.f)->RaycastTarget = false;
}

// A ring of the outer diameter and line thickness (design units).
void Ring(RectTransform& holder, const char* name, float diameter, float thickness, Vector2 at, float scale,
          const Color& color) {
    constexpr int SpriteDiameter = 128;
    // The sprite is made at a fixed 128 and stretched, so the line thickness is converted in
    // proportion: 17 of 66 units becomes about 33 of 128. The clamp keeps at least a one-pixel
    // line and at most the radius, which is a full disc.
    const float spriteThickness = std::clamp(thickness / diameter * SpriteDiameter, 1.f, SpriteDiameter * 0.5f);
    RectTransform& rect = Shape(holder, name, {diameter, diameter}, at, scale);
    Image* image = UiTheme::MakeImage(rect, "Image", Sprites::Ring(SpriteDiameter, spriteThickness), color);
    UiTheme::Stretch(image->GetRectTransform());
}

// A ">" whose point is at tipX: two rounded bars meeting there.
void Chevron(RectTransform& holder, const char* name, float tipX, float length, float thickness, float scale,
             const Color& color) {
    // Half a bar's length projected on either axis at 45 degrees: a length of 40 gives about 14.1,
    // the distance from the bar's centre to its end in x and in y.
    const float half = length * 0.5f * 0.70710678f;
    // The bars overlap a little at the point so the joint has no notch.
    const float inset = thickness * 0.35f;
    // The upper bar falls to the right and the lower one mirrors it. Moving both centres towards
    // the axis by inset makes the ends cross it, and the same shift to the left keeps the joint
    // behind tipX.
    Bar(holder, name, {length, thickness}, {tipX - half - inset, half - inset}, scale, -45.f, color);
    Bar(holder, name, {length, thickness}, {tipX - half - inset, -half + inset}, scale, 45.f, color);
}

} // namespace

// Matching is exact and case-sensitive on the last segment, so a renamed icon falls through to
// Unknown and is drawn as a plain dot. The mine and mine event names share one kind.
UpgradeIconArt::Kind UpgradeIconArt::KindOf(std::string_view iconName) {
    const std::string_view name = LastSegment(iconName);
    if (name == "RateOfFireIcon") return Kind::Speed;
    if (name == "NumberLevelIcon") return Kind::StartCount;
    if (name == "OfflineIncomeIcon") return Kind::OfflineIncome;
    if (name == "MineRateOfFireIcon" || name == "MineEventRateOfFireIcon") return Kind::MineSpeed;
    if (name == "MultiplyChance") return Kind::Abacus;
    if (name == "SideRewardedMoney") return Kind::Briefcase;
    if (name == "GoldOreChance") return Kind::Pickaxe;
    if (name == "AddNumberValue") return Kind::HorseShoe;
    if (name == "OfflineEarningHour") return Kind::Hourglass;
    if (name == "AddWheelValue") return Kind::Wrench;
    if (name == "SideRewardedAutoTap") return Kind::Finger;
    if (name == "SideRewardedStartCount") return Kind::RisingChart;
    if (name == "OfflineEarningAmount") return Kind::Calculator;
    if (name == "SideRewardedSpeed") return Kind::Speedometer;
    return Kind::Unknown;
}

Color UpgradeIconArt::BackgroundColor(std::string_view backgroundName) {
    const std::string_view name = LastSegment(backgroundName);
    if (name == "RateOfFireBackground") return UiTheme::Accent;
    if (name == "NumberLevelBackground") return UiTheme::Premium;
    if (name == "OfflineIncomeBackground") return Color::FromHex(0x2BB3A3);
    if (name == "MineRateOfFireBackground" || name == "MineEventRateOfFireBackground") return Color::FromHex(0xC07A3A);
    // This fallback doubles as the "name not known" answer that PlateColor tests for, so a
    // background meant to win there needs a colour other than PanelLight.
    return UiTheme::PanelLight;
}

// A recognised background name wins over the icon. An empty or unrecognised one lets the icon's
// kind decide; kinds not listed in the switch, such as Speed or MineSpeed, then get PanelLight.
Color UpgradeIconArt::PlateColor(std::string_view backgroundName, std::string_view iconName) {
    const std::string_view background = LastSegment(backgroundName);
    if (!background.empty() && !(BackgroundColor(background) == UiTheme::PanelLight)) return BackgroundColor(background);
    switch (KindOf(iconName)) {
    case Kind::Abacus: return Color::FromHex(0x7E57C2);
    case Kind::Briefcase: return Color::FromHex(0x2E9E5B);
    case Kind::Pickaxe: return Color::FromHex(0x5D6D8C);
    case Kind::HorseShoe: return UiTheme::Accent;
    case Kind::Hourglass: return Color::FromHex(0x2BB3A3);
    case Kind::Wrench: return Color::FromHex(0xE57A3C);
    case Kind::Finger: return Color::FromHex(0xEC5F8B);
    case Kind::RisingChart: return Color::FromHex(0x4A5BD4);
    case Kind::Calculator: return Color::FromHex(0xF2B134);
    case Kind::Speedometer: return Color::FromHex(0x546E7A);
    default: return UiTheme::PanelLight;
    }
}

void UpgradeIconArt::Draw(RectTransform& holder, std::string_view iconName, const Color& plate) {
    // Old shapes are removed first, so drawing again into the same holder replaces the icon
    // instead of stacking a second one on it.
    GenericUtilities::DestroyAllChildren(holder.GetTransform());
    const Vector2 size = holder.Size();
    // The shorter side sets the scale, so the icon stays square and fits: a 140 by 200 holder
    // gives 1.4. The holder needs its final size before this call, since the shapes are not
    // rescaled later; the floor of 1 keeps the scale above zero for an empty holder.
    const float scale = std::max(std::min(size.x, size.y), 1.f) / Design;
    const Color white = UiTheme::TextLight;
    switch (KindOf(iconName)) {
    case Kind::Speed:
        // Fast forward: two chevrons.
        Chevron(holder, "ChevronBack", 4.f, 40.f, 13.f, scale, white);
        Chevron(holder, "ChevronFront", 30.f, 40.f, 13.f, scale, white);
        break;
    case Kind::StartCount: {
        // A ball with its start number.
        Disc(holder, "Ball", 66.f, {0.f, 0.f}, scale, white);
        RectTransform& label = Shape(holder, "Number", {60.f, 44.f}, {0.f, 0.f}, scale);
        // Font sizes are not scaled by Shape, so they are multiplied here to keep pace with the
        // ball.
        UiTheme::MakeLineLabel(label, "Text", "+1", 34.f * scale, UiTheme::TextDark);
        break;
    }
    case Kind::OfflineIncome:
        // A crescent moon: a gold disc under a disc of the plate's colour.
        Disc(holder, "Moon", 62.f, {-4.f, 0.f}, scale, UiTheme::Gold);
        // The covering disc reaches beyond the moon at the upper right, about 14.6 units past its
        // edge, and therefore shows against the plate unless the two colours match.
        Disc(holder, "Shadow", 50.f, {14.f, 10.f}, scale, plate);
        Disc(holder, "Star", 12.f, {24.f, -20.f}, scale, white);
        break;
    case Kind::MineSpeed: {
        // A gem with a chevron of speed.
        RectTransform& gem = Shape(holder, "Gem", {46.f, 46.f}, {-8.f, 4.f}, scale, 45.f);
        UiTheme::MakePanel(gem, "Image", Color::FromHex(0x5CE1E6), 6.f * scale)->RaycastTarget = false;
        // The facet sits up and to the left of the gem's centre by 6 units each way, which reads
        // as a highlight.
        RectTransform& facet = Shape(holder, "Facet", {20.f, 20.f}, {-14.f, 10.f}, scale, 45.f);
        UiTheme::MakePanel(facet, "Image", Color::FromHex(0xD8FBFF), 3.f * scale)->RaycastTarget = false;
        Chevron(holder, "Chevron", 40.f, 26.f, 10.f, scale, white);
        break;
    }
    case Kind::Abacus: {
        // A wooden frame with three wires of beads.
        const Color wood = Color::FromHex(0xB9773A);
        Pill(holder, "PostLeft", {10.f, 84.f}, {-34.f, 0.f}, scale, 0.f, wood);
        Pill(holder, "PostRight", {10.f, 84.f}, {34.f, 0.f}, scale, 0.f, wood);
        const float wires[] = {18.f, 0.f, -18.f};
        // The wires are 62 long and reach x = 31 on either side, past the posts' inner edges at
        // 29, so no gap shows at the joints.
        for (float y : wires) Bar(holder, "Wire", {62.f, 3.f}, {0.f, y}, scale, 0.f, Color::FromHex(0xEFE3CF));
        Box(holder, "BeamTop", {80.f, 11.f}, {0.f, 36.f}, scale, 4.f, wood);
        Box(holder, "BeamBottom", {80.f, 11.f}, {0.f, -36.f}, scale, 4.f, wood);
        // Beads are 13 units wide, so centres 13 apart touch, as at -22 and -9. The wider jumps
        // are the empty stretches of wire; y has to match one of the wires above.
        const struct { float X, Y; Color Tint; } beads[] = {
            {-22.f, 18.f, UiTheme::Danger}, {-9.f, 18.f, UiTheme::Danger},    {18.f, 18.f, UiTheme::Danger},
            {-22.f, 0.f, UiTheme::Gold},    {10.f, 0.f, UiTheme::Gold},       {23.f, 0.f, UiTheme::Gold},
            {-22.f, -18.f, white},          {-9.f, -18.f, white},             {4.f, -18.f, white},
            {22.f, -18.f, white},
        };
        for (const auto& bead : beads) Disc(holder, "Bead", 13.f, {bead.X, bead.Y}, scale, bead.Tint);
        break;
    }
    case Kind::Briefcase: {
        // A leather case with its handle, flap and clasp, and a dollar on the front.
        const Color leather = Color::FromHex(0x9C6432);
        const Color dark = Color::FromHex(0x5A3A1E);
        Box(holder, "HandleTop", {32.f, 8.f}, {0.f, 32.f}, scale, 3.f, dark);
        Box(holder, "HandleLeft", {8.f, 16.f}, {-13.f, 26.f}, scale, 3.f, dark);
        Box(holder, "HandleRight", {8.f, 16.f}, {13.f, 26.f}, scale, 3.f, dark);
        // The body's top edge is at y = 24 and the handle's sides go down to 18, so drawing the
        // body afterwards hides their lower ends.
        Box(holder, "Body", {84.f, 56.f}, {0.f, -4.f}, scale, 9.f, leather);
        Bar(holder, "Flap", {84.f, 4.f}, {0.f, 8.f}, scale, 0.f, dark);
        Box(holder, "Clasp", {16.f, 11.f}, {0.f, 8.f}, scale, 3.f, UiTheme::Gold);
        RectTransform& label = Shape(holder, "Dollar", {40.f, 30.f}, {0.f, -15.f}, scale);
        UiTheme::MakeLineLabel(label, "Text", "$", 28.f * scale, UiTheme::Gold);
        break;
    }
    case Kind::Pickaxe: {
        // A steel head on a wooden handle, and a gold nugget.
        const Color steel = Color::FromHex(0xD7DEEA);
        Pill(holder, "Handle", {11.f, 80.f}, {6.f, -6.f}, scale, 45.f, Color::FromHex(0xB9773A));
        // The head's middle lies on the handle's line: from the handle's centre (6, -6) it is 24
        // left and 24 up, along the 45 degree lean.
        const Vector2 head{-18.f, 18.f};
        constexpr float Reach = 17.f;
        const float rightAngle = 30.f * 3.14159265f / 180.f;
        const float leftAngle = 240.f * 3.14159265f / 180.f;
        // The two halves leave the middle at 30 and 240 degrees, each 105 degrees from the
        // handle's direction of 135, which makes them mirror images. Each is 40 long but centred
        // only 17 out, so both run 3 units past the middle and overlap there. The left half's
        // rotation of 60 is 240 less a half turn.
        Pill(holder, "HeadRight", {40.f, 12.f},
             {head.x + Reach * std::cos(rightAngle), head.y + Reach * std::sin(rightAngle)}, scale, 30.f, steel);
        Pill(holder, "HeadLeft", {40.f, 12.f},
             {head.x + Reach * std::cos(leftAngle), head.y + Reach * std::sin(leftAngle)}, scale, 60.f, steel);
        Disc(holder, "Nugget", 26.f, {-26.f, -26.f}, scale, UiTheme::Gold);
        Disc(holder, "Shine", 8.f, {-30.f, -21.f}, scale, Color::FromHex(0xFFF1B8));
        break;
    }
    case Kind::HorseShoe: {
        // A gold horse shoe, open at the bottom, with its nail holes.
        const Vector2 centre{0.f, 8.f};
        constexpr float Diameter = 66.f;
        constexpr float Thickness = 17.f;
        Ring(holder, "Arch", Diameter, Thickness, centre, scale, UiTheme::Gold);
        // Hides the lower part of the ring, from y = 6 down to -28, beyond the ring's bottom at
        // -25. It must come after the arch and before the legs, which are drawn over it.
        Box(holder, "Cover", {Diameter + 8.f, 34.f}, {0.f, centre.y - 19.f}, scale, 0.f, plate);
        // The middle of the ring's line: 33 - 8.5 = 24.5. Legs centred there are as wide as the
        // line and start at the ring's centre height, so they continue the arch without a step.
        const float legX = Diameter * 0.5f - Thickness * 0.5f;
        Box(holder, "LegLeft", {Thickness, 40.f}, {-legX, centre.y - 20.f}, scale, 4.f, UiTheme::Gold);
        Box(holder, "LegRight", {Thickness, 40.f}, {legX, centre.y - 20.f}, scale, 4.f, UiTheme::Gold);
        const float holeRadius = Diameter * 0.5f - Thickness * 0.5f;
        const float angles[] = {150.f, 115.f, 65.f, 30.f};
        // Four holes follow the middle of the arch at angles mirrored about 90 degrees; the loop
        // after this one adds two on each leg.
        for (float degrees : angles) {
            const float a = degrees * 3.14159265f / 180.f;
            Disc(holder, "Hole", 5.f, {centre.x + holeRadius * std::cos(a), centre.y + holeRadius * std::sin(a)}, scale,
                 plate);
        }
        for (float y : {centre.y - 12.f, centre.y - 26.f}) {
            Disc(holder, "Hole", 5.f, {-legX, y}, scale, plate);
            Disc(holder, "Hole", 5.f, {legX, y}, scale, plate);
        }
        break;
    }
    case Kind::Hourglass: {
        // Two glass bulbs between wooden caps, the sand run mostly down.
        const Color wood = Color::FromHex(0xB9773A);
        const Color glass = Color::FromHex(0xD6F3FF);
        constexpr float Side = 30.f;
        // Half the diagonal of a turned square of side 30, about 21.2. Centres that far above and
        // below zero make the two bulbs meet tip to tip at the neck.
        const float half = Side * 0.70710678f;
        Pill(holder, "PostLeft", {5.f, 74.f}, {-27.f, 0.f}, scale, 0.f, Color::FromHex(0x8A5526));
        Pill(holder, "PostRight", {5.f, 74.f}, {27.f, 0.f}, scale, 0.f, Color::FromHex(0x8A5526));
        Diamond(holder, "GlassTop", Side, {0.f, half}, scale, glass);
        Diamond(holder, "GlassBottom", Side, {0.f, -half}, scale, glass);
        // The sand has to stay inside the glass: this piece spans about 6.4 units to each side at
        // y = 9, where the bulb is 9 wide on each side.
        Diamond(holder, "SandTop", 9.f, {0.f, 9.f}, scale, UiTheme::Gold);
        Diamond(holder, "SandBottom", 18.f, {0.f, -27.f}, scale, UiTheme::Gold);
        // Drawn last, the caps cover the bulbs' outer tips, which reach about 42.4, and the lower
        // tip of the bottom sand.
        Box(holder, "CapTop", {64.f, 12.f}, {0.f, 38.f}, scale, 4.f, wood);
        Box(holder, "CapBottom", {64.f, 12.f}, {0.f, -38.f}, scale, 4.f, wood);
        break;
    }
    case Kind::Wrench: {
        // A steel wrench across the plate: an open jaw at the top right, a ring at the other end.
        const Color steel = Color::FromHex(0xE3E8F0);
        Pill(holder, "Handle", {14.f, 72.f}, {-3.f, -3.f}, scale, -45.f, steel);
        Disc(holder, "Head", 36.f, {20.f, 20.f}, scale, steel);
        // The jaw is a slot in the plate colour along the same diagonal as the handle. It starts
        // about 2 units beyond the head's centre and runs out past its rim, leaving 11 units of
        // steel on either side.
        Box(holder, "Jaw", {14.f, 24.f}, {30.f, 30.f}, scale, 2.f, plate, -45.f);
        Disc(holder, "Tail", 24.f, {-26.f, -26.f}, scale, steel);
        Disc(holder, "TailHole", 10.f, {-26.f, -26.f}, scale, plate);
        break;
    }
    case Kind::Finger: {
        // A hand pointing up with a tap ripple at its fingertip.
        const Color skin = Color::FromHex(0xFFD3A1);
        const Color shade = Color::FromHex(0xEDB27C);
        // The ripple goes first so that the finger, whose tip is at y = 35, covers its middle at
        // 32.
        Ring(holder, "Ripple", 42.f, 6.f, {-6.f, 32.f}, scale, white);
        Pill(holder, "Finger", {18.f, 50.f}, {-6.f, 10.f}, scale, 0.f, skin);
        // The finger's lower end at y = -15 lies inside the fist, and both have the same colour,
        // so they join without a seam.
        Box(holder, "Fist", {46.f, 38.f}, {4.f, -20.f}, scale, 13.f, skin);
        Pill(holder, "FoldTop", {22.f, 8.f}, {14.f, -10.f}, scale, 0.f, shade);
        Pill(holder, "FoldBottom", {22.f, 8.f}, {14.f, -22.f}, scale, 0.f, shade);
        Pill(holder, "Thumb", {12.f, 26.f}, {-20.f, -20.f}, scale, 25.f, shade);
        Box(holder, "Cuff", {50.f, 12.f}, {4.f, -43.f}, scale, 4.f, UiTheme::Accent);
        break;
    }
    case Kind::RisingChart: {
        // Bars that grow to the right under an arrow going up.
        Bar(holder, "AxisY", {6.f, 72.f}, {-36.f, 0.f}, scale, 0.f, white);
        Bar(holder, "AxisX", {78.f, 6.f}, {0.f, -34.f}, scale, 0.f, white);
        const struct { float X, Height; } bars[] = {{-21.f, 16.f}, {-5.f, 30.f}, {11.f, 46.f}, {27.f, 60.f}};
        // Half the height is added to -31, the upper edge of the horizontal axis, so the bars
        // share one base: a height of 16 is centred at -23 and ends at -15.
        for (const auto& bar : bars)
            Box(holder, "Bar", {12.f, bar.Height}, {bar.X, -31.f + bar.Height * 0.5f}, scale, 2.f, UiTheme::Money);
        constexpr float Degrees = 38.f;
        const float a = Degrees * 3.14159265f / 180.f;
        const Vector2 tip{28.f, 38.f};
        constexpr float Length = 62.f;
        // The shaft is placed by its tip: going back half the length along 38 degrees puts its
        // centre near (3.6, 18.9).
        Pill(holder, "Arrow", {Length, 8.f}, {tip.x - std::cos(a) * Length * 0.5f, tip.y - std::sin(a) * Length * 0.5f},
             scale, Degrees, UiTheme::Gold);
        // The arrowhead's arms point back along the shaft, 40 degrees to either side, at 178 and
        // 258 degrees. Their centres are 8 from the tip and their half length is 10, so they cross
        // 2 units beyond it.
        for (float arm : {Degrees + 180.f - 40.f, Degrees + 180.f + 40.f}) {
            const float b = arm * 3.14159265f / 180.f;
            Pill(holder, "Head", {20.f, 8.f}, {tip.x + std::cos(b) * 8.f, tip.y + std::sin(b) * 8.f}, scale, arm,
                 UiTheme::Gold);
        }
        break;
    }
    case Kind::Calculator: {
        // A dark calculator with its display and keys.
        Box(holder, "Body", {62.f, 84.f}, {0.f, 0.f}, scale, 10.f, Color::FromHex(0x2F3445));
        Box(holder, "Display", {48.f, 20.f}, {0.f, 24.f}, scale, 4.f, Color::FromHex(0xA8E6A1));
        Bar(holder, "Digits", {24.f, 6.f}, {8.f, 24.f}, scale, 0.f, Color::FromHex(0x3F6B3A));
        const float columns[] = {-15.f, 0.f, 15.f};
        const float rows[] = {3.f, -11.f, -25.f};
        for (float y : rows)
            for (float x : columns) {
                // True for the bottom right key alone (x = 15, y = -25). The limits depend on the
                // columns and rows above and need checking when those change.
                const bool equals = x > 0.f && y < -20.f;
                Box(holder, "Key", {11.f, 10.f}, {x, y}, scale, 2.f,
                    equals ? UiTheme::ButtonRewarded : Color::FromHex(0xE8ECF5));
            }
        break;
    }
    case Kind::Speedometer: {
        // A gauge's arc with its needle swung far to the right.
        const Vector2 hub{0.f, -6.f};
        constexpr float Diameter = 78.f;
        Ring(holder, "Arc", Diameter, 11.f, hub, scale, white);
        // Cuts the ring off below y = -18, 12 units under the hub, leaving an arc open at the
        // bottom. The needle and hub come later and stay uncovered.
        Box(holder, "Cover", {Diameter + 8.f, 34.f}, {0.f, hub.y - 29.f}, scale, 0.f, plate);
        // The offset (28, 17) lies at about 31 degrees and 32.8 units from the hub, near the
        // middle of the arc's line at 33.5. Turning the upright pill by the same angle lays it
        // along the arc.
        Pill(holder, "RedZone", {8.f, 14.f}, {hub.x + 28.f, hub.y + 17.f}, scale, 31.f, UiTheme::Danger);
        constexpr float Degrees = -50.f;
        const float a = Degrees * 3.14159265f / 180.f;
        constexpr float Length = 34.f;
        // An upright pill turned by a points along (-sin a, cos a), so at -50 degrees it leans
        // right. Its centre is half a length out from the hub, which keeps one end on the hub
        // while the other reaches the arc.
        Pill(holder, "Needle", {6.f, Length}, {hub.x - std::sin(a) * Length * 0.5f, hub.y + std::cos(a) * Length * 0.5f},
             scale, Degrees, UiTheme::Danger);
        Disc(holder, "Hub", 14.f, hub, scale, white);
        Disc(holder, "HubCap", 6.f, hub, scale, UiTheme::Danger);
        break;
    }
    case Kind::Unknown:
        // An unmatched name still leaves a visible mark instead of an empty plate.
        Disc(holder, "Dot", 40.f, {0.f, 0.f}, scale, white);
        break;
    }
}
