#pragma once
// MenuPanel: a panel kind with no behaviour of its own. The game has no menu screen: the
// Menu state shows no panel, and this kind is in no list.
#include "core/ui/panels/UIPanel.h"

class MenuPanel : public UIPanel {
public:
    PLATFORM_CLONEABLE(MenuPanel)
};
