#pragma once
// DraggableNumber: a number piece on a merge-board or storage cell: an operation item shown
// as an interface element (a rounded background coloured by its operation and its number
// label). The cell instantiates it from a template (CreateTemplate) and places it.
#include <string>

#include "playfield/bumpers/BumperBase.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Ref.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

class DraggableNumber : public BumperBase {
public:
    PLATFORM_CLONEABLE(DraggableNumber)

    static constexpr float RevealSeconds = 0.4f;
    // Canvas units between the piece's edge and its label.
    static constexpr float LabelInset = 6.f;

    // Set in the template.
    Platform::Ref<Platform::Text> numberText;
    Platform::Ref<Platform::Image> BackgroundImage;
    Platform::Ref<Platform::RectTransform> rectTransform;
    Platform::Ref<Platform::CanvasGroup> canvasGroup; // its object is scaled by the reveal

    bool IsInitialized = false;
    std::string OperationString;

    DraggableNumber() = default;
    DraggableNumber(const DraggableNumber& other);

    // A ready template (not in the live scene): a rectangle stretched over its parent cell
    // with a small inset, a canvas group, the rounded background and the centred label.
    static Platform::SceneObject* CreateTemplate(const std::string& name = "DraggableNumber");
    // The same parts around a piece component the caller has put on root (a kind of piece of
    // its own, e.g. the mine's).
    static void DressTemplate(Platform::SceneObject& root, DraggableNumber& piece);

    // The background colour of a piece: addition and multiplication have their own, their
    // negative forms (subtraction, division) theirs; anything else is grey.
    static Platform::Color BackgroundColorFor(MathOperationType operation, bool negative);

    // Stores operation and level, OperationValuesChanged, moves to the attach point (world).
    void Initialize(MathOperationType operation, int level, const Platform::Vector3& attachPoint);
    // Number and label (and the background colour) from the operation and level.
    void OperationValuesChanged();
    // Only when a background image is set: the sprite changes, the colour keeps its red,
    // green and blue and takes the opacity as alpha.
    void SetBackgroundImageSprite(const Platform::Sprite& sprite, float opacity);
    void SetVisibilityOfVisualLabel(bool visible);
    // Kills a running reveal; scale 0 to 1 in RevealSeconds with back-out easing.
    void StartRevealTween();
    bool IsRevealing() const { return _revealTween.IsPlaying(); }

    float GetNumber() override;
    std::string GetOperationString() override;

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    Platform::TweenHandle _revealTween;
};
