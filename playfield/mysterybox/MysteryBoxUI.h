#pragma once
// MysteryBoxUI: the look of a closed mystery box on its board cell: a gold box with a "?"
// behind two slowly turning rays and a countdown ring of the time it has left. When the box
// opens its burst leaves the box (so it outlives it) and plays.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class MysteryBoxUI : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MysteryBoxUI)

    // One full turn of the rays takes this long (the second ray turns twice as fast, back).
    static constexpr float RaysSeconds = 20.f;
    static constexpr float BurstSeconds = 0.45f;

    MysteryBoxUI() = default;
    MysteryBoxUI(const MysteryBoxUI& other);

    // --- Set in the template.
    Platform::Ref<Platform::Image> fillImage;
    Platform::Ref<Platform::RectTransform> chineseSun1;
    Platform::Ref<Platform::RectTransform> chineseSun2;
    Platform::Ref<Platform::Image> openedParticle;

    // A ready template (outside the live scene), made to be put under a piece of the size
    // of a board cell; it does not catch the pointer, so presses reach the cell.
    static Platform::SceneObject* CreateTemplate();

    // The ring's share of a full circle (0..1).
    void SetFillAmount(float fraction);
    float FillAmount() const;
    // The burst leaves the box for the box's parent and plays once, then goes.
    void BoxOpened();
    bool AreRaysTurning() const { return _rays.IsPlaying(); }

    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void StartRays();

    bool _started = false;
    Platform::SequenceHandle _rays;
};
