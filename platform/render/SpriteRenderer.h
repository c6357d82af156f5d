#pragma once
// SpriteRenderer: a flat textured quad in the world (x-y plane of its object, facing
// -z), tinted by a colour and alpha blended. Size is in world units; the pivot (0..1)
// is the point of the quad at the object's origin.
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/Texture.h"

namespace Platform {

class SpriteRenderer : public RenderComponent {
public:
    PLATFORM_CLONEABLE(SpriteRenderer)

    SpriteRenderer() : RenderComponent(RenderKind::Sprite) {}
    explicit SpriteRenderer(std::shared_ptr<Texture> texture, const Vector2& size = Vector2::One())
        : RenderComponent(RenderKind::Sprite), _texture(std::move(texture)), _size(size) {}

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    const Vector2& Size() const { return _size; }
    void SetSize(const Vector2& size) { _size = size; }
    const Vector2& Pivot() const { return _pivot; }
    void SetPivot(const Vector2& pivot) { _pivot = pivot; }
    // The part of the texture shown (an atlas cell); uv units.
    const Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const Rect& uv) { _uvRect = uv; }
    bool FlipX = false;
    bool FlipY = false;

    // The quad's placement in the object's space (the unit quad centred on 0 scaled and
    // moved by size and pivot).
    Matrix4x4 QuadMatrix() const;
    Bounds LocalBounds() const override;
    bool CanDraw() const override { return _size.x != 0.f && _size.y != 0.f && _color.a > 0.f; }

private:
    std::shared_ptr<Texture> _texture;
    Color _color = Color::White();
    Vector2 _size = Vector2::One();
    Vector2 _pivot{0.5f, 0.5f};
    Rect _uvRect{0.f, 0.f, 1.f, 1.f};
};

} // namespace Platform
