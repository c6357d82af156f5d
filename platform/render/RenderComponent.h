#pragma once
// RenderComponent: the base of everything the renderer draws (MeshRenderer,
// SpriteRenderer, LineRenderer). It has local and world bounds and a sorting order, and
// is drawn while active and enabled, for every camera whose culling mask has its
// object's layer. Active-and-enabled renderers are kept in a list so that a frame does
// not search the scene.
#include <cstdint>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/scene/Component.h"

namespace Platform {

enum class RenderKind { Mesh, Sprite, Line };

class RenderComponent : public Component {
public:
    RenderComponent(const RenderComponent& other);
    ~RenderComponent() override;

    RenderKind Kind() const { return _kind; }

    // Within the transparent pass (and sprites and lines), lower orders draw first.
    int SortingOrder = 0;

    // Bounds in the object's own space, and in the world (the local box moved by the
    // transform, so rotations grow it; kept until the transform's version or the local
    // box changes).
    virtual Bounds LocalBounds() const = 0;
    virtual Bounds WorldBounds() const;
    // Whether there is anything to draw (a mesh, at least two line points, ...).
    virtual bool CanDraw() const = 0;

    // Every renderer that is active and enabled now.
    static const std::vector<RenderComponent*>& ActiveRenderers();

    // Subclasses do not override these: they keep the renderer list.
    void OnEnable() final;
    void OnDisable() final;

    // The box `local` moved by a matrix (an axis-aligned box around the moved box).
    static Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix);

protected:
    explicit RenderComponent(RenderKind kind) : _kind(kind) {}

private:
    void Unlist();

    RenderKind _kind;
    int _listIndex = -1;
    // The last world bounds, for the transform version and local box they were made from.
    mutable Bounds _worldBounds;
    mutable Bounds _worldBoundsLocal;
    mutable uint64_t _worldBoundsVersion = 0;
};

} // namespace Platform
