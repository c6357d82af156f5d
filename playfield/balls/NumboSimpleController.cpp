/*
 * Turns a ball's number into label text, a currency sign followed by the shortened number. Both
 * the start and later changes go through OnNumboNumberChanged, which skips work when nothing
 * visible would change.
 */
#include "playfield/balls/NumboSimpleController.h"

#include <string>

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/scene/CloneContext.h"
#include "playfield/balls/NumboLinks.h"

using namespace Platform;

namespace {
const std::shared_ptr<Material>& SplashMaterial() {
    static const std::shared_ptr<Material> material =
        Material::Create(ShaderKind::Unlit, NumboSimpleController::DefaultSplashColor, "NumboSimpleSplash");
    return material;
}
} // namespace

NumboSimpleController::NumboSimpleController() { _numberDefaultMaterial = SplashMaterial(); }

NumboSimpleController::NumboSimpleController(const NumboSimpleController& other)
    : NumboControllerBase(other), valueText(other.valueText) {
    // Fills in the splash material only when the base copy left none, so one already carried over
    // is kept.
    if (!_numberDefaultMaterial) _numberDefaultMaterial = SplashMaterial();
}

void NumboSimpleController::OnCloned(const CloneContext& context) {
    NumboControllerBase::OnCloned(context);
    // The copy constructor took the source's label reference, so it is remapped here for the
    // clone.
    context.Remap(valueText);
}

void NumboSimpleController::OnInitialize(float startNumber) {
    // Without this reset, a ball started again with the number it last showed would return early.
    _hasShownNumber = false;
    OnNumboNumberChanged(startNumber);
}

void NumboSimpleController::OnNumboNumberChanged(float number) {
    if (_hasShownNumber && number == _lastShownNumber) return;
    _lastShownNumber = number;
    _hasShownNumber = true;
    TextLabel3D* label = valueText.Get();
    if (label == nullptr) return;
    std::string text(GenericUtilities::CurrencyType(Configs().CurrencyType));
    text += NumboLinks::KiloFormatNumber(number);
    // Different numbers can shorten to the same text, and the label is then left untouched.
    if (text != label->GetText()) label->SetText(std::move(text));
}
