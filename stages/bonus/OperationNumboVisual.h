#pragma once
// OperationNumboVisual: the visual of an operation object: its sign and number ("+1.5k",
// "x3") as a text label standing on a bumper-shaped mesh. One mesh renderer per bumper
// form (Ngon, Sphere, Square, Triangle); the configured form (CurrentBonusLevelBumperForm)
// is shown, a form outside them falls back to Sphere with an error line.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/BumperForms.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/TextLabel3D.h"

class OperationNumboVisual : public Platform::Component {
public:
    PLATFORM_CLONEABLE(OperationNumboVisual)

    static constexpr int FormCount = 4;

    Platform::Ref<Platform::TextLabel3D> visualText;
    std::array<Platform::Ref<Platform::MeshRenderer>, FormCount> operationBumperVisualMeshRenderers{};
    std::string Operation;
    Platform::Ref<Platform::MeshRenderer> VisualMeshRenderer;
    bool IsInitialized = false;

    // The shared template (made once, outside the live scene).
    static Platform::SceneObject* Template();

    // The label reads the operation sign and the number ("x" and the plain integer, "+" and
    // the abbreviated number); the configured form is shown painted with the materials.
    void Initialize(std::string_view operation, int number, std::vector<std::shared_ptr<Platform::Material>> materials);
    // The form's index when it is 0 to 3, else -1.
    int BumperVisualIndex() const;
    BumperForms CurrentFormType() const { return _currentFormType; }
    // The label text for an operation and a number.
    static std::string LabelText(std::string_view operation, int number);

    void OnCloned(const Platform::CloneContext& context) override;

private:
    BumperForms _currentFormType = BumperForms::Sphere;
    std::vector<std::shared_ptr<Platform::Material>> _defaultMaterials;
};
