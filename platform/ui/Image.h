#pragma once
// Image: draws a sprite (or a plain colour when it has none) in its rectangle, tinted with
// its colour. Types: Simple (the whole sprite stretched, or fitted when PreserveAspect),
// Sliced (nine pieces: the sprite's borders keep their size, in canvas units of border
// pixels / PixelsPerUnitMultiplier, the middle stretches; borders shrink when the
// rectangle is smaller than both together), Filled (a part shown: FillMethod Horizontal
// from FillOrigin 0 left / 1 right, Vertical from 0 bottom / 1 top, Radial360 around the
// centre starting at FillOrigin 0 bottom, 1 right, 2 top, 3 left, clockwise or not;
// FillAmount 0..1). Its preferred layout size is the sprite's native size.
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/Sprite.h"

namespace Platform {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic, public ILayoutElement {
public:
    PLATFORM_CLONEABLE(Image)
    static constexpr int OriginBottom = 0, OriginRight = 1, OriginTop = 2, OriginLeft = 3;  // radial
    static constexpr int OriginHorizontalLeft = 0, OriginHorizontalRight = 1;
    static constexpr int OriginVerticalBottom = 0, OriginVerticalTop = 1;

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(const Sprite& sprite);
    ImageType Type() const { return _type; }
    void SetType(ImageType type);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise);
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1; not-a-number is 0
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fill);
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier);

    // Sizes the rectangle to the sprite's native size (anchors closed on the lower one).
    void SetNativeSize();

    float MinWidth() const override { return 0.f; }
    float MinHeight() const override { return 0.f; }
    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void OnPopulateMesh(UiMesh& mesh, const Rect& rect) override;

private:
    void Sliced(UiMesh& mesh, const Rect& rect, const Rect& uv) const;
    void Radial(UiMesh& mesh, const Rect& rect, const Rect& uv) const;

    Sprite _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = OriginBottom;
    bool _fillClockwise = true;
    float _fillAmount = 1.f;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    float _pixelsPerUnitMultiplier = 1.f;
};

} // namespace Platform
