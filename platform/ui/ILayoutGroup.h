#pragma once
// ILayoutGroup: a layout controller that sets its children's rectangles.
#include "platform/ui/ILayoutController.h"

namespace Platform {

class ILayoutGroup : public ILayoutController {};

} // namespace Platform
