/*
 * Supplies test versions of the NumboLinks functions, so that balls run against plain test
 * components instead of the game's bumpers, grinders and slots. The Find functions look for such a
 * component on the touched object and copy its fields into the caller's result. Feedback, lookups
 * and damage leave counts behind, either in one process-wide record or on the component that was
 * hit. The record outlives a test, so it has to be reset or earlier counts carry over.
 */
#include "NumboLinksDouble.h"

#include "core/utilities/GenericUtilities.h"
#include "platform/scene/SceneObject.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboLinks.h"

NumboLinksRecord& NumboLinksRecord::Get() {
    static NumboLinksRecord record;
    return record;
}

// Clears the counts only. Units and Thousands stay, so a material fetched before the reset still
// equals one fetched after it.
void NumboLinksRecord::Reset() {
    Feedbacks = 0;
    MaterialLookups = 0;
    SlotBumperDestroys = 0;
    BrickDamage.clear();
}

void NumboLinks::PlayBumperHitFeedback() { ++NumboLinksRecord::Get().Feedbacks; }

std::string NumboLinks::KiloFormatNumber(float number) { return GenericUtilities::KiloFormatNumber(number); }

std::shared_ptr<Platform::Material> NumboLinks::MaterialForNumber(int number) {
    NumboLinksRecord& r = NumboLinksRecord::Get();
    ++r.MaterialLookups;
    // The switch is at exactly 1000: 999 gets Units, 1000 gets Thousands.
    return number >= 1000 ? r.Thousands : r.Units;
}

bool NumboLinks::FindBumper(Platform::SceneObject& other, NumboBumperHit& hit) {
    TestBumper* bumper = other.GetComponentInParent<TestBumper>();
    // On a miss the hit keeps what it held, so only the return value tells.
    if (bumper == nullptr) return false;
    hit.Bumper = bumper;
    hit.Operation = bumper->Operation;
    hit.Number = bumper->Number;
    hit.Slot = Platform::Ref<Platform::Component>(bumper->Slot);
    return true;
}

void NumboLinks::PlayBumperCollisionAnimation(Platform::Component& bumper) {
    if (auto* b = dynamic_cast<TestBumper*>(&bumper)) ++b->Animations;
}

void NumboLinks::DestroySlotBumper(Platform::Component& slot) {
    ++NumboLinksRecord::Get().SlotBumperDestroys;
    if (auto* s = dynamic_cast<TestSlot*>(&slot)) ++s->BumperDestroys;
}

bool NumboLinks::FindGrinder(Platform::SceneObject& other, NumboGrinderHit& hit) {
    // Looks on the object itself, not on its parents as FindBumper does.
    TestGrinder* grinder = other.GetComponent<TestGrinder>();
    if (grinder == nullptr) return false;
    hit.Grinder = grinder;
    hit.Side = grinder->Side;
    return true;
}

void NumboLinks::GrindComplete(Platform::Component& grinder, NumboControllerBase&) {
    if (auto* g = dynamic_cast<TestGrinder*>(&grinder)) ++g->GrindCompletes;
}

bool NumboLinks::HitGiftBox(Platform::SceneObject&, NumboControllerBase&) { return false; }
bool NumboLinks::HitObstacle(Platform::SceneObject&, const Platform::Vector3&, NumboControllerBase&) { return false; }
bool NumboLinks::HitBrick(Platform::SceneObject&, int damage, const Platform::Vector3&) {
    // Accepts whatever object is passed as a brick and keeps the damages in call order.
    NumboLinksRecord::Get().BrickDamage.push_back(damage);
    return true;
}

bool NumboLinks::FindPlinkoMultiplier(Platform::SceneObject& other, float& multiplier) {
    TestPlinkoSlot* slot = other.GetComponentInParent<TestPlinkoSlot>();
    if (slot == nullptr) return false;
    multiplier = slot->Multiplier;
    return true;
}
