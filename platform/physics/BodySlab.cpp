/*
 * Hands out aligned slots for rigid bodies and takes them back through the deleter of the Body
 * pointer. Make adds a block when no slot is free, then constructs in the lowest one; Release
 * destroys the body and returns its slot. Blocks are kept for reuse, and the shared state has no
 * lock.
 */
#include "platform/physics/BodySlab.h"

#include <algorithm>
#include <functional>
#include <new>
#include <vector>

namespace Platform {
namespace {

constexpr size_t LineBytes = 64;
constexpr size_t SlotsPerBlock = 256;
// Rounded up to whole lines: a body of 700 bytes would take 704.
constexpr size_t Slot = (sizeof(btRigidBody) + LineBytes - 1) / LineBytes * LineBytes;

struct SlabState {
    std::vector<char*> Blocks;
    std::vector<char*> Free; // a heap with the lowest place on top
    size_t InUse = 0;
};

// Never destroyed: bodies may still be given back while the program ends.
SlabState& S() {
    static SlabState* state = new SlabState;
    return *state;
}

} // namespace

BodySlab::Body BodySlab::Make(const btRigidBody::btRigidBodyConstructionInfo& info) {
    SlabState& s = S();
    if (s.Free.empty()) {
        auto* block = static_cast<char*>(::operator new(Slot * SlotsPerBlock, std::align_val_t{LineBytes}));
        s.Blocks.push_back(block);
        // Room for every slot made so far, so the push in Release never has to reallocate.
        s.Free.reserve(s.Blocks.size() * SlotsPerBlock);
        for (size_t i = 0; i < SlotsPerBlock; ++i) {
            s.Free.push_back(block + i * Slot);
            std::push_heap(s.Free.begin(), s.Free.end(), std::greater<>{});
        }
    }
    std::pop_heap(s.Free.begin(), s.Free.end(), std::greater<>{});
    char* slot = s.Free.back();
    s.Free.pop_back();
    ++s.InUse;
    return Body(::new (slot) btRigidBody(info));
}

void BodySlab::Release::operator()(btRigidBody* body) const {
    if (body == nullptr) return;
    body->~btRigidBody();
    SlabState& s = S();
    s.Free.push_back(reinterpret_cast<char*>(body));
    std::push_heap(s.Free.begin(), s.Free.end(), std::greater<>{});
    --s.InUse;
}

size_t BodySlab::SlotsInUse() { return S().InUse; }

} // namespace Platform
