/*
 * Builds the upgrades strip inside the board's upgrades area, adds a separate offline-income card
 * cloned from the strip's own template, and stores both on the board. The strip comes first
 * because its Create makes that template. The existing screen links are handed over together with
 * the strip and replaced by the result.
 */
#include "economy/upgradepanel/UpgradesInstaller.h"

#include "core/ui/panels/GameplayPanel.h"
#include "economy/upgradepanel/UpgradeItemWidget.h"
#include "economy/upgradepanel/UpgradesPanel.h"
#include "economy/upgradepanel/UpgradesScreenLinks.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "playfield/boardpanel/BoardPanel.h"

using namespace Platform;

UpgradesPanel* UpgradesInstaller::Install(GameplayPanel& gameplay) {
    BoardPanel* board = gameplay.boardPanel.Get();
    RectTransform* area = board != nullptr ? board->upgradesArea.Get() : nullptr;
    if (area == nullptr) {
        Log::Error("The gameplay screen has no upgrades area beside the merge board; upgrades cannot be bought");
        return nullptr;
    }
    UpgradesPanel* panel = UpgradesPanel::Create(*area);
    // A found area implies a board, so board needs no further test from here on.
    board->upgradesPanel = Ref<SceneObject>(&panel->Object());

    // The offline-income card at the top of the same area (the board shows it only while the
    // strip is hidden).
    if (const SceneObject* card = panel->upgradeItemWidgetTemplate) {
        SceneObject* object = Scene::Instantiate(*card, &area->Object());
        object->SetName("OfflineIncomeUpgradeWidget");
        // The template's layout settings suit a column of cards; this copy is placed by its own
        // anchors instead.
        if (auto* layout = object->GetComponent<LayoutElement>()) layout->SetIgnoreLayout(true);
        RectTransform& rect = RectTransform::Of(*object);
        rect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
        rect.SetPivot({0.5f, 1.f});
        // Full width at the top of the area, from its upper edge down 124 units.
        rect.SetOffsetMin({0.f, -UpgradeItemWidget::CardHeight});
        rect.SetOffsetMax({0.f, 0.f});
        object->SetActive(false);
        board->offlineUpgradeItemWidget = Ref<Component>(object->GetComponent<UpgradeItemWidget>());
    }
    gameplay.screenLinks = UpgradesScreenLinks::Install(gameplay.screenLinks, panel);
    return panel;
}
