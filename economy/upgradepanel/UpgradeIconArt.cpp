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

std::string_view LastSegment(std::string_view name) {
    const size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The icons are laid out on a 100-unit square and scaled to the holder.
constexpr float Design = 100.f;

RectTransform& Shape(RectTransform& holder, const char* name, Vector2 size, Vector2 at, float scale, float degrees = 0.f) {
    RectTransform& rect = UiTheme::MakeRect(holder, name);
    UiTheme::AnchorCenter(rect, {size.x * scale, size.y * scale}, {at.x * scale, at.y * scale});
    if (degrees != 0.f) rect.SetLocalRotation(degrees);
    return rect;
}

void Bar(RectTransform& holder, const char* name, Vector2 size, Vector2 at, float scale, float degrees,
         const Color& color) {
    RectTransform& rect = Shape(holder, name, size, at, scale, degrees);
    UiTheme::MakePanel(rect, "Image", color, size.y * scale * 0.5f)->RaycastTarget = false;
}

void Disc(RectTransform& holder, const char* name, float diameter, Vector2 at, float scale, const Color& color) {
    RectTransform& rect = Shape(holder, name, {diameter, diameter}, at, scale);
    Image* image = UiTheme::MakeImage(rect, "Image", Sprites::Circle(128), color);
    UiTheme::Stretch(image->GetRectTransform());
}

// A ">" whose point is at tipX: two rounded bars meeting there.
void Chevron(RectTransform& holder, const char* name, float tipX, float length, float thickness, float scale,
             const Color& color) {
    const float half = length * 0.5f * 0.70710678f;
    // The bars overlap a little at the point so the joint has no notch.
    const float inset = thickness * 0.35f;
    Bar(holder, name, {length, thickness}, {tipX - half - inset, half - inset}, scale, -45.f, color);
    Bar(holder, name, {length, thickness}, {tipX - half - inset, -half + inset}, scale, 45.f, color);
}

} // namespace

UpgradeIconArt::Kind UpgradeIconArt::KindOf(std::string_view iconName) {
    const std::string_view name = LastSegment(iconName);
    if (name == "RateOfFireIcon") return Kind::Speed;
    if (name == "NumberLevelIcon") return Kind::StartCount;
    if (name == "OfflineIncomeIcon") return Kind::OfflineIncome;
    if (name == "MineRateOfFireIcon" || name == "MineEventRateOfFireIcon") return Kind::MineSpeed;
    return Kind::Unknown;
}

Color UpgradeIconArt::BackgroundColor(std::string_view backgroundName) {
    const std::string_view name = LastSegment(backgroundName);
    if (name == "RateOfFireBackground") return UiTheme::Accent;
    if (name == "NumberLevelBackground") return UiTheme::Premium;
    if (name == "OfflineIncomeBackground") return Color::FromHex(0x2BB3A3);
    if (name == "MineRateOfFireBackground" || name == "MineEventRateOfFireBackground") return Color::FromHex(0xC07A3A);
    return UiTheme::PanelLight;
}

void UpgradeIconArt::Draw(RectTransform& holder, std::string_view iconName, const Color& plate) {
    GenericUtilities::DestroyAllChildren(holder.GetTransform());
    const Vector2 size = holder.Size();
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
        UiTheme::MakeLineLabel(label, "Text", "+1", 34.f * scale, UiTheme::TextDark);
        break;
    }
    case Kind::OfflineIncome:
        // A crescent moon: a gold disc under a disc of the plate's colour.
        Disc(holder, "Moon", 62.f, {-4.f, 0.f}, scale, UiTheme::Gold);
        Disc(holder, "Shadow", 50.f, {14.f, 10.f}, scale, plate);
        Disc(holder, "Star", 12.f, {24.f, -20.f}, scale, white);
        break;
    case Kind::MineSpeed: {
        // A gem with a chevron of speed.
        RectTransform& gem = Shape(holder, "Gem", {46.f, 46.f}, {-8.f, 4.f}, scale, 45.f);
        UiTheme::MakePanel(gem, "Image", Color::FromHex(0x5CE1E6), 6.f * scale)->RaycastTarget = false;
        RectTransform& facet = Shape(holder, "Facet", {20.f, 20.f}, {-14.f, 10.f}, scale, 45.f);
        UiTheme::MakePanel(facet, "Image", Color::FromHex(0xD8FBFF), 3.f * scale)->RaycastTarget = false;
        Chevron(holder, "Chevron", 40.f, 26.f, 10.f, scale, white);
        break;
    }
    case Kind::Unknown:
        Disc(holder, "Dot", 40.f, {0.f, 0.f}, scale, white);
        break;
    }
}
