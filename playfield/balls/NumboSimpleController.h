#pragma once
// NumboSimpleController: the ball kind that writes its number into one 3D text label. It has
// no number material, so its splash takes a fixed default colour.
#include "platform/scene/Ref.h"
#include "platform/text/TextLabel3D.h"
#include "playfield/balls/NumboControllerBase.h"

class NumboSimpleController : public NumboControllerBase {
public:
    PLATFORM_CLONEABLE(NumboSimpleController)

    // The splash colour of this kind (a warm white).
    static constexpr Platform::Color DefaultSplashColor{1.f, 0.85f, 0.55f, 1.f};

    NumboSimpleController();
    NumboSimpleController(const NumboSimpleController& other);

    Platform::Ref<Platform::TextLabel3D> valueText;

    void OnCloned(const Platform::CloneContext& context) override;

protected:
    void OnInitialize(float startNumber) override;
    void OnNumboNumberChanged(float number) override;
    void OnBumperCollision() override {}

private:
    float _lastShownNumber = 0.f;
    bool _hasShownNumber = false;
};
