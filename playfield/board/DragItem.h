#pragma once
// DragItem: the ghost of a lifted piece that follows the pointer over the drag layer: an
// outer and an inner shape in the configured bumper form, coloured by the piece's operation,
// with the piece's label. It never catches the pointer.
#include <array>
#include <string>
#include <utility>

#include "core/config/BumperForms.h"
#include "core/savedata/MathOperationType.h"
#include "platform/math/Color.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

class DragItem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DragItem)

    // Inner and outer colour for addition, multiplication, subtraction and division, in that order.
    using ColorSet = std::array<Platform::Color, 8>;
    // Inner and outer sprite for Ngon, Sphere, Square and Triangle, in that order.
    using SpriteSet = std::array<Platform::Sprite, 8>;

    // Set in the scene.
    Platform::Ref<Platform::Image> innerImage;
    Platform::Ref<Platform::Image> outerImage;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Text> infoText;
    SpriteSet sprites;

    bool IsInitialized = false;
    bool IsVisible = false;
    ColorSet colors;

    DragItem();
    DragItem(const DragItem& other);

    // The ghost under parent (the drag layer): a rectangle of the given size, the two shapes
    // (sprites made in code for the four forms), the label and a group; hidden.
    static DragItem* Create(Platform::RectTransform& parent, Platform::Vector2 size = {200.f, 200.f});
    // The colours used until a map hands over its own.
    static ColorSet DefaultColors();

    // Reads GameConfigs::BumperFormType, puts its sprites on the images (an unknown form is an
    // error line and keeps the sphere), makes the ghost ignore the pointer and hides it.
    void Initialize();
    // Colours the images, sets the label, shows the ghost.
    void ShowItem(MathOperationType operation, const std::string& info, bool negative);
    // IsVisible and alpha 1 or 0.
    void SetVisibility(bool visible);
    void AssignLevelDataColorHarmony(const ColorSet& harmony);
    // Replaces the addition pair only.
    void ModifyAdditionColorSet(const Platform::Color& inner, const Platform::Color& outer);
    void ModifyAdditionColorSet(float innerR, float innerG, float innerB, float innerA, float outerR, float outerG,
                                float outerB, float outerA);
    // Addition: the addition pair (subtraction when negative); Multiplication: the
    // multiplication pair (division when negative); anything else leaves the colours.
    void UpdateInnerAndOuterImageColor(MathOperationType operation, bool negative);
    // The inner and outer sprite of a form; false for a form outside the four.
    bool GetSprites(BumperForms form, Platform::Sprite& inner, Platform::Sprite& outer) const;

    BumperForms Form() const { return _form; }
    Platform::RectTransform* Rect() const;

    void OnCloned(const Platform::CloneContext& context) override;

private:
    BumperForms _form = BumperForms::Sphere;
    mutable Platform::Ref<Platform::RectTransform> _rect;
};
