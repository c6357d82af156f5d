#pragma once
// ClipEventReceiver: a component on the same object as a clip player that takes the
// clips' named events (e.g. a spout's "DropNumber"). Unlike handlers registered on the
// player, receivers come along when an object is copied from a template.
#include <string>

namespace Platform {

class ClipEventReceiver {
public:
    virtual ~ClipEventReceiver() = default;
    // Returns true when the event was handled.
    virtual bool OnClipEvent(const std::string& handler) = 0;
};

} // namespace Platform
