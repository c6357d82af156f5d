#pragma once
// PipeExtrusionController: the bendable pipe of a pipe spout (FaucetDynamic). At each drop
// cycle the spout starts a bulge at the feed end (DoExtrusion); late in every frame each bulge
// travels towards the tip at its speed, swelling the pipe mesh as it passes, and fires
// OnExtrusionTrigger once when it comes within its trigger distance of the tip, and at the
// latest when it reaches the tip, so every bulge drops one ball. A bulge that has travelled the
// whole pipe becomes a spare for the next one (the list only grows to the most bulges under way
// at once). A pipe of no length fires each bulge's trigger at once and deforms nothing. The
// mesh is deformed in place from its undeformed copy (PipeExtrusionMesh); only a drag of the
// pipe's end rebuilds it (FaucetDynamicDragController). Debug key Home starts a bulge.
#include <memory>
#include <optional>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Spline.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SplineTube.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/spouts/FaucetPipe.h"
#include "playfield/spouts/PipeExtrusionMesh.h"

class PipeExtrusionController : public Platform::Component, public FaucetPipe {
public:
    PLATFORM_CLONEABLE(PipeExtrusionController)

    // How far forward from the pipe's start (its tip end) the tip point lies.
    static constexpr float TipPointTravel = 0.2f;
    static constexpr float DefaultSpeed = 2.f;
    // Distances this close count as equal (float sums of frame steps).
    static constexpr float DistanceTolerance = 1e-4f;

    // One bulge.
    struct Extrusion {
        bool IsActive = false;
        float Speed = 0.f;
        float Distance = 0.f; // travelled from the feed end
        bool IsTriggerActivated = false;
        float TriggerRemainingDistance = 0.f;

        Extrusion(float speed, float triggerRemainingDistance) { Reset(speed, triggerRemainingDistance); }
        void Reset(float speed, float triggerRemainingDistance);
        void Update(float speedMultiplier, float deltaSeconds);
        void SetTriggerActivated() { IsTriggerActivated = true; }
        void SetActiveState(bool active) { IsActive = active; }
    };

    // A bulge profile from its tail (0) to its head (1): up to 1 in the middle, 0 at both ends.
    static Platform::AnimationCurve DefaultCurve();

    PipeExtrusionController();
    PipeExtrusionController(const PipeExtrusionController& other);

    // --- Set in the scene.
    Platform::Ref<Platform::SplineTube> splineComputer; // the path; its start is the tip end
    Platform::Ref<Platform::MeshRenderer> meshRenderer; // draws the tube generated along it
    bool autoInitialize = true;
    float defaultTriggerRemainingDistance = 0.5f;
    float extrusionDefaultSpeed = DefaultSpeed;
    float extrusionSpeedMultiplier = 1.f;
    float extrusionScale = 2.f;  // the mesh moves out by up to extrusionScale - 1
    float extrusionLength = 1.f; // world units
    Platform::AnimationCurve extrusionCurve;

    // --- State.
    bool IsInitialized = false;
    float PipeLength = 0.f;

    void Initialize();
    void RecalculatePipeLength();
    // clamp(distance / PipeLength, 0, 1); 1 on a pipe of no length.
    float DistanceToPercent(float distance) const;
    // Every bulge inactive.
    void ResetExtrusions();
    // The tip point: the spline sample TipPointTravel forward from the start, in world space;
    // none without a spline or control points.
    std::optional<Platform::SplineSample> PipeTipPoint() const;
    // After the spline's mesh was rebuilt: the new mesh is the undeformed one.
    void RefreshMeshVertices();
    // One late frame of the given game time: the bulges move, the mesh follows, triggers fire.
    void StepExtrusions(float deltaSeconds);

    const std::vector<Extrusion>& Extrusions() const { return _extrusionsList; }
    int ActiveExtrusionCount() const;
    PipeExtrusionMesh* ExtrusionMesh() const { return _pipeExtrusionMesh.get(); }

    // FaucetPipe.
    // Before initialisation nothing; a speed at or below the float epsilon (or not a number) is
    // the default speed, a trigger distance at or below it the default trigger distance. The
    // first spare bulge is reused; with none a new one is added.
    void DoExtrusion(float speed, float triggerRemainingDistance) override;
    Platform::Event<>& OnExtrusionTrigger() override { return _onExtrusionTrigger; }
    bool TryGetTipPoint(Platform::Vector3& position, Platform::Vector3& direction) override;
    Platform::MeshRenderer* PipeRenderer() override { return meshRenderer.Get(); }

    void OnLateFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    std::vector<Extrusion> _extrusionsList;
    std::unique_ptr<PipeExtrusionMesh> _pipeExtrusionMesh;
    Platform::Event<> _onExtrusionTrigger;
};
