#pragma once
// UiHierarchy: the order of objects in the scene tree (depth first, parents before their
// children, siblings in order), used to order canvases of equal sort order.
namespace Platform {

class SceneObject;

class UiHierarchy {
public:
    // True when a comes before b.
    static bool Before(const SceneObject& a, const SceneObject& b);
};

} // namespace Platform
