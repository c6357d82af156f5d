/*
 * Orders two objects by listing the ancestors of both up to the root, walking down from there
 * while the lists agree, and comparing sibling positions where they part.
 */
#include "platform/ui/UiHierarchy.h"

#include <array>

#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {
// Bounds the arrays on the stack; Chain stops there.
constexpr int kMaxDepth = 64;

int Chain(const SceneObject& o, std::array<const SceneObject*, kMaxDepth>& chain) {
    int n = 0;
    for (const SceneObject* p = &o; p != nullptr && n < kMaxDepth; p = p->Parent()) chain[static_cast<size_t>(n++)] = p;
    return n;  // chain[n - 1] is the root (or the 64th ancestor)
}
} // namespace

bool UiHierarchy::Before(const SceneObject& a, const SceneObject& b) {
    if (&a == &b) return false;
    std::array<const SceneObject*, kMaxDepth> ca{}, cb{};
    const int na = Chain(a, ca), nb = Chain(b, cb);
    int ia = na - 1, ib = nb - 1;
    // Different roots share no parent, so their own sibling positions decide.
    if (ca[static_cast<size_t>(ia)] != cb[static_cast<size_t>(ib)]) {
        return ca[static_cast<size_t>(ia)]->GetTransform().SiblingIndex() < cb[static_cast<size_t>(ib)]->GetTransform().SiblingIndex();
    }
    while (ia > 0 && ib > 0 && ca[static_cast<size_t>(ia - 1)] == cb[static_cast<size_t>(ib - 1)]) {
        --ia;
        --ib;
    }
    if (ia == 0) return true;   // a is an ancestor of b
    if (ib == 0) return false;  // b is an ancestor of a
    // The first differing pair are siblings. For root/P/a and root/b, P is compared with b.
    return ca[static_cast<size_t>(ia - 1)]->GetTransform().SiblingIndex() <
           cb[static_cast<size_t>(ib - 1)]->GetTransform().SiblingIndex();
}

} // namespace Platform
