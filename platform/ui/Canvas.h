#pragma once
// Canvas: the root of a tree of interface objects, drawn through the overlay.
// A screen-space canvas covers the screen: its rectangle is the screen size divided by the
// scale factor, and its Transform maps canvas units to screen pixels (origin lower-left).
// With ScaleWithScreenSize the scale factor matches the reference resolution by width,
// by height, or between them (MatchWidthOrHeight 0 = width, 1 = height, blended in
// log space); with ConstantPixelSize it is ConstantScaleFactor.
// A world-space canvas lies on its object in the 3D scene (its rectangle is its own size
// delta, its Transform places it in world units) and is seen through WorldCamera, or the
// main camera when none is set; it is drawn projected, behind every screen-space canvas.
// Canvases are drawn in increasing SortOrder (equal orders in hierarchy order). A canvas
// under another one is part of it unless OverrideSorting gives it its own sort order.
#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiBehaviour.h"

namespace Platform {

class Camera;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, WorldSpace = 1 };
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public UiBehaviour {
public:
    PLATFORM_CLONEABLE(Canvas)

    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int SortOrder = 0;
    bool OverrideSorting = false;
    CanvasScaleMode ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 ReferenceResolution{1080.f, 1920.f};
    float MatchWidthOrHeight = 0.f;
    float ConstantScaleFactor = 1.f;
    Ref<Camera> WorldCamera;

    // Screen pixels per canvas unit of a screen-space canvas (1 in world space).
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // Root canvases and those with OverrideSorting are sorted and drawn on their own.
    bool IsSortingCanvas() const { return IsRootCanvas() || OverrideSorting; }
    // The camera for pointer rays: world space, WorldCamera or the main camera; screen
    // space, none.
    Camera* EventCamera() const;
    RectTransform& GetRectTransform();

    // Every enabled canvas, in the order they were enabled.
    static const std::vector<Canvas*>& All();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneContext& context) override;

private:
    friend class RectTransform;
    friend class UiRenderer;
    uint64_t _laidRectVersion = 0;  // the root rectangle's version at the last layout
    bool DrivesRootRect() const;
    void DriveRootRect(RectTransform& rect);
};

} // namespace Platform
