#pragma once
// The tests' stand-in for NumboLinks: test bumpers, grinders and plinko slots are plain
// components found on the touched object; feedback and lookups are counted.
#include <memory>
#include <string>
#include <vector>

#include "core/maps/MapDescription.h"
#include "core/savedata/MathOperationType.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class NumboControllerBase;

// A bumper with an operation, a number and an optional socket identity.
class TestBumper : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TestBumper)
    MathOperationType Operation = MathOperationType::Addition;
    float Number = 1.f;
    // Socket identity: any component standing in for a SlotControllerBase.
    Platform::Component* Slot = nullptr;
    int Animations = 0;
};

class TestGrinder : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TestGrinder)
    GrinderSide Side = GrinderSide::Bottom;
    int GrindCompletes = 0;
};

class TestPlinkoSlot : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TestPlinkoSlot)
    float Multiplier = 1.f;
};

// A stand-in socket: a component whose address is the socket identity.
class TestSlot : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TestSlot)
    int BumperDestroys = 0;
};

struct NumboLinksRecord {
    int Feedbacks = 0;
    int MaterialLookups = 0;
    int SlotBumperDestroys = 0;
    std::vector<int> BrickDamage;
    std::shared_ptr<Platform::Material> Units = Platform::Material::Create(Platform::ShaderKind::Lit, Platform::Color::White(), "Units");
    std::shared_ptr<Platform::Material> Thousands = Platform::Material::Create(Platform::ShaderKind::Lit, Platform::Color::Green(), "Thousands");
    static NumboLinksRecord& Get();
    void Reset();
};
