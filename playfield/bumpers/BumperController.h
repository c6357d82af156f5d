#pragma once
// BumperController: the bumper that stands in a playfield socket and that balls bounce off.
// It shows one of the four bumper forms with its label, flashes on each counted hit, can spin
// in place and, as the boosts' special bumper, shows the time it has left.
#include <array>
#include <memory>
#include <string>

#include "core/config/BumperForms.h"
#include "core/config/BumperRotationType.h"
#include "playfield/bumpers/BumperBase.h"
#include "playfield/bumpers/BumperMaterialSet.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Ref.h"
#include "platform/text/TextLabel3D.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"

class SlotControllerBase;

class BumperController : public BumperBase {
public:
    PLATFORM_CLONEABLE(BumperController)

    static constexpr int FormCount = 4;
    static constexpr float DefaultGlowScale = 1.7f;
    static constexpr float HitScale = 1.5f;
    static constexpr float HitRecoverSeconds = 0.15f;
    // Half the size of every form and the radius of its collider (at BumperScale 1): large
    // enough to read its colour and number at a glance, small enough that the widest ball
    // still passes between a bumper and the wall or a neighbouring socket.
    static constexpr float Radius = 0.9f;

    // Set in the template.
    Platform::Ref<Platform::TextLabel3D> numberText;
    BumperMaterialSet::MaterialList specialBumperMaterials;
    std::array<Platform::Ref<Platform::MeshRenderer>, FormCount> bumperMeshRenderers{}; // Ngon, Sphere, Square, Triangle
    Platform::Ref<Platform::SpriteRenderer> bumperGlowSprite;
    Platform::Ref<Platform::SceneObject> Canvas;                 // world canvas of the special bumper
    std::function<void(float)> FillBarImage;                     // shows the time left (0..1)
    BumperMaterialSet defaultBumperMaterialSet;

    bool IsInitialized = false;
    std::string OperationString;
    std::string SaveString;
    bool CanWorldCanvasVisible = false;
    SlotControllerBase* ConnectedSlot = nullptr;

    BumperController() = default;
    BumperController(const BumperController& other);

    // A ready template: the four form meshes (n-gon prism, sphere, box, triangle prism), a
    // label, the glow sprite, a hidden canvas, a kinematic body with a sphere collider on the
    // "Bumper" layer. Returned as a template object (not in the live scene).
    static Platform::SceneObject* CreateTemplate(const std::string& name = "BumperController");
    // The same parts around a bumper component the caller has put on root (a kind of bumper
    // of its own, e.g. the mine's).
    static void DressTemplate(Platform::SceneObject& root, BumperController& bumper);

    void Initialize(MathOperationType operation, int level, SlotControllerBase* socket,
                    const BumperMaterialSet& materialSet);
    void OperationValuesChanged();
    void CollisionAnimation();
    void SetAsSpecialBumper();
    void InitOrUpdateRotateTweener(BumperRotationType type, float speed);

    float GetNumber() override;
    std::string GetOperationString() override;

    BumperForms Form() const { return _form; }
    Platform::MeshRenderer* VisibleMesh() const { return _visibleMesh.Get(); }
    const BumperMaterialSet::MaterialList& DefaultMaterials() const { return _defaultMaterials; }
    const BumperMaterialSet& ActiveMaterialSet() const { return _materialSet; }
    bool IsRotating() const;

    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void BumperVisualMeshRendererProcess();
    void ShowMaterials(const BumperMaterialSet::MaterialList& materials);

    BumperMaterialSet _materialSet;
    BumperMaterialSet::MaterialList _defaultMaterials;
    Platform::Ref<Platform::MeshRenderer> _visibleMesh;
    BumperForms _form = BumperForms::Sphere;
    float _bumperScale = 1.f;
    float _defaultGlowScale = DefaultGlowScale;
    Platform::TweenHandle _rotateTween;
    Platform::SequenceHandle _collisionSequence;
};
