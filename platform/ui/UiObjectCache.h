#pragma once
// UiObjectCache: the interface components of each object, found once by type and kept
// until the object's components change (one is added, or one is gone), so the frame's
// layout, drawing and pointer passes do not search every object's components each time.
// An entry is checked on every lookup (the object's lifetime token and the version of its
// component list), so it never hands out a component that no longer exists. A lookup may
// rebuild an entry in place (its lists change, the entry stays where it is until Prune),
// so callers that run other code while walking a list walk it by index. Each object keeps the
// place of its entry, so a lookup is an index, not a search.
#include <cstddef>

#include "platform/ui/UiObjectInfo.h"

namespace Platform {

class SceneObject;

class UiObjectCache {
public:
    static const UiObjectInfo& Get(const SceneObject& object);
    // Drops the entries of objects that are gone (run between the frame's passes).
    static void Prune();
    static size_t EntryCount();
};

} // namespace Platform
