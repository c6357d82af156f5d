#pragma once
// RaycastResult: one interface graphic under a screen point: its object, the graphic, the
// canvas it is sorted with, that canvas's sort order, its drawing depth (higher is nearer
// the front), the distance from the camera (world-space canvases; 0 on screen-space ones)
// and the point on its rectangle.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

namespace Platform {

class Canvas;
class Graphic;
class SceneObject;

struct RaycastResult {
    Ref<SceneObject> Object;
    Ref<Graphic> Target;
    Ref<Canvas> SortingCanvas;
    int SortOrder = 0;
    int Depth = 0;
    float Distance = 0.f;
    Vector2 ScreenPosition;
    Vector3 WorldPosition;
    int Index = 0;  // place in the list, 0 the front-most

    bool IsValid() const { return Object.Get() != nullptr; }
};

} // namespace Platform
