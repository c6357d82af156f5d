#pragma once
// TextLabel3D: text shown at a point of the 3D scene: each frame the object's world
// position (plus WorldOffset) is projected with the main camera and the text is drawn
// there in screen space, facing the viewer, with its size scaled by ReferenceDistance over
// the distance (clamped to MinScreenSize..MaxScreenSize pixels). Labels behind the camera
// are not drawn; farther labels are drawn first. Drawing happens in the frame loop's
// LateFrame phase (hook order DrawOrder, before the interface canvases), through the
// overlay; headless the placement is computed all the same and can be read back (the
// vertices are built only once the null renderer's statistics are wanted).
// For readability over a busy scene a label can have an outline around its signs and a
// rounded plate behind it (drawn first, then the outline, then the text), and MaxWidth
// keeps a long text from spreading past its object: the label is drawn smaller instead.
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/text/TextAlignment.h"
#include "platform/text/TextLabelStyle.h"
#include "platform/text/TextLayoutResult.h"

namespace Platform {

class Camera;

class TextLabel3D : public Component {
public:
    PLATFORM_CLONEABLE(TextLabel3D)
    static constexpr int DrawOrder = 900;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);

    float FontSize = 36.f;              // screen pixels at ReferenceDistance
    Color TextColor = Color::White();
    bool Bold = false;
    bool RichText = true;
    HorizontalAlignment AlignH = HorizontalAlignment::Center;
    VerticalAlignment AlignV = VerticalAlignment::Middle;  // around the projected point
    float WrapWidth = 0.f;              // wrap width at FontSize; 0: no wrapping
    Vector3 WorldOffset;
    Vector2 ScreenOffset;               // pixels, added after projection
    bool ScaleWithDistance = true;
    float ReferenceDistance = 10.f;
    float MinScreenSize = 6.f;
    float MaxScreenSize = 240.f;
    float MaxWidth = 0.f;               // widest text at FontSize (0: any); wider is drawn smaller,
                                        // even below MinScreenSize
    Color OutlineColor = Color::Clear();
    float OutlineWidth = 0.f;           // pixels at FontSize; 0: no outline
    Color BackingColor = Color::Clear(); // the plate; clear: none
    Vector2 BackingPadding;             // pixels at FontSize around the text's line box

    // Sets every field that TextLabelStyle has.
    void ApplyStyle(const TextLabelStyle& style);
    // The plate's rectangle in screen pixels as drawn in the last frame (empty without a plate).
    Rect LastBackingRect() const { return _backingRect; }

    // The layout at FontSize around the point (0, 0).
    const TextLayoutResult& Layout();
    // Where the label would be drawn for a camera: false when it is behind the camera.
    bool Project(const Camera& camera, Vector2& screenPoint, float& screenSize, float& distance) const;

    // What the last frame showed.
    bool WasVisible() const { return _visible; }
    Vector2 LastScreenPosition() const { return _screenPosition; }
    float LastScreenSize() const { return _screenSize; }

    void OnEnable() override;
    void OnDisable() override;

    // The frame's pass over every enabled label (the LateFrame hook).
    static void DrawAll();

private:
    std::string _text;
    TextLayoutResult _layout;
    uint64_t _textVersion = 0;
    // The settings the layout was made with.
    uint64_t _laidTextVersion = ~uint64_t{0};
    float _laidSize = -1.f;
    Color _laidColor;
    bool _laidBold = false, _laidRich = true;
    HorizontalAlignment _laidAlignH = HorizontalAlignment::Center;
    VerticalAlignment _laidAlignV = VerticalAlignment::Middle;
    float _laidWrap = 0.f;
    bool _visible = false;
    Vector2 _screenPosition;
    float _screenSize = 0.f;
    float _distance = 0.f;
    Rect _backingRect;
};

} // namespace Platform
