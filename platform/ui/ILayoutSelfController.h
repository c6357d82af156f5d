#pragma once
// ILayoutSelfController: a layout controller that sets its own object's rectangle (e.g. a
// content size fitter); it runs before the layout groups of the same object.
#include "platform/ui/ILayoutController.h"

namespace Platform {

class ILayoutSelfController : public ILayoutController {};

} // namespace Platform
