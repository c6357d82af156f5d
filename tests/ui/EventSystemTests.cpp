/*
 * Drives the interface's pointer handling by hand and checks what comes out: ray casts sorted from
 * front to back, and the enter, press, click and drag events with the buttons, toggles and scroll
 * views built on them. A test places images on canvases, states the pointer's position and press
 * with SetPointer, and lets Process or a whole Frame deliver the events. Position queries answer
 * straight after SetPointer, but handlers wait for that delivery. Positions are screen pixels with
 * y upwards, and {540, 960} is the centre to which most anchored offsets are added. The fixture
 * refills one result list for its casts, and the recorder components share one global log.
 */
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IDropHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace Platform;
using namespace UiTest;

namespace {

class EventSystemTest : public UiTestScene {
protected:
    // The object behind a result may be gone by the time the list is read; it is then named "?" so
    // that the position in the list is kept.
    std::vector<std::string> Names(const std::vector<RaycastResult>& results) {
        std::vector<std::string> names;
        for (const RaycastResult& r : results) names.push_back(r.Object ? r.Object->Name() : "?");
        return names;
    }
    // The hits stay in the fixture's list after the call, so a test can look at depth, sort order
    // or distance until the next cast overwrites them.
    std::vector<std::string> CastAt(Vector2 p) {
        UiEventSystem::RaycastAll(p, results);
        return Names(results);
    }
    // The image gives the button an area the pointer can hit, 200 by 100 around the position.
    // clicks may be null for a button whose clicks are not counted; otherwise it must outlive the
    // button, because the subscription keeps the pointer.
    Button* MakeButton(SceneObject* parent, const char* name, Vector2 position, int* clicks) {
        Image* image = MakeImage(name, parent, {0.5f, 0.5f}, position, {200, 100});
        auto* button = image->Object().AddComponent<Button>();
        if (clicks) button->OnClick.Subscribe([clicks] { ++*clicks; });
        return button;
    }
    std::vector<RaycastResult> results;
};

// A test points this at a vector on its own stack and has to set it back to null before that
// vector goes, since recorders may still be alive then. While it is null, events are dropped.
std::vector<std::string>* g_log = nullptr;

// Notes every pointer event it gets as "<object>:<event>".
class PointerRecorder : public UiBehaviour,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IDropHandler {
public:
    void Note(const char* what) {
        if (g_log) g_log->push_back(Object().Name() + ":" + what);
    }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData& e) override {
        Note("drop");
        // The dragged object is read during the drop and kept for the test to compare. The pointer
        // does not own the object.
        DroppedFrom = e.PointerDrag.Get();
    }
    SceneObject* DroppedFrom = nullptr;
};

SceneObject* AddWorldCanvas(const char* name, Vector3 at, int sortOrder = 0) {
    SceneObject* o = SceneObject::Create(name);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->RenderMode = CanvasRenderMode::WorldSpace;
    canvas->SortOrder = sortOrder;
    o->GetTransform().SetPosition(at);
    // At this scale the 400 by 200 canvas covers 4 by 2 world units.
    o->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    canvas->GetRectTransform().SetSizeDelta({400, 200});
    return o;
}

} // namespace

TEST_F(EventSystemTest, FrontMostFirstBySortOrderThenHierarchy) {
    Canvas* hud = MakeCanvas("Hud", 0);
    Canvas* popup = MakeCanvas("Popup", 5);
    Canvas* backdrop = MakeCanvas("Backdrop", -1);
    MakeImage("hud-back", &hud->Object(), {0.5f, 0.5f}, {0, 0}, {600, 600});
    Image* front = MakeImage("hud-front", &hud->Object(), {0.5f, 0.5f}, {0, 0}, {300, 300});
    MakeImage("hud-front-child", &front->Object(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    MakeImage("popup", &popup->Object(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    MakeImage("backdrop", &backdrop->Object(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // The label would be the frontmost hit, being the last child of the canvas with the highest
    // order. With RaycastTarget off it is missing from the results below.
    Image* label = MakeImage("label", &popup->Object(), {0.5f, 0.5f}, {0, 0}, {50, 50});
    label->RaycastTarget = false;

    const Vector2 centre{540, 960};
    // The canvas order decides first: 5, then 0, then -1. Within the hud, what is drawn later
    // comes first, so the child precedes its parent and that parent precedes the older sibling.
    EXPECT_EQ(CastAt(centre),
              (std::vector<std::string>{"popup", "hud-front-child", "hud-front", "hud-back", "backdrop"}));
    for (size_t i = 1; i < results.size(); ++i) {
        EXPECT_EQ(results[i].Index, static_cast<int>(i));
        EXPECT_GT(results[i - 1].Depth, results[i].Depth);
    }
    EXPECT_EQ(results[0].SortOrder, 5);
    EXPECT_EQ(results[0].SortingCanvas.Get(), popup);

    popup->SortOrder = -5;  // now behind the hud, before the backdrop
    front->GetTransform().SetAsFirstSibling();  // now drawn before hud-back
    // An order of -5 is lower than the backdrop's -1, so popup is now last. hud-back has become
    // the later sibling and covers hud-front together with its child.
    EXPECT_EQ(CastAt(centre), (std::vector<std::string>{"hud-back", "hud-front-child", "hud-front", "backdrop", "popup"}));
    // Away from the small ones only the big ones are hit.
    EXPECT_EQ(CastAt({540 + 250, 960}), (std::vector<std::string>{"hud-back", "backdrop"}));

    // A group that does not block rays lets them through its whole branch.
    hud->Object().AddComponent<CanvasGroup>()->BlocksRaycasts = false;
    // The group sits on the hud's root, so the images on that canvas vanish from the results while
    // the other two canvases are still hit.
    EXPECT_EQ(CastAt(centre), (std::vector<std::string>{"backdrop", "popup"}));
}

TEST_F(EventSystemTest, NestedCanvasWithItsOwnSortOrder) {
    Canvas* hud = MakeCanvas("Hud", 0);
    Canvas* shop = MakeCanvas("Shop", 5);
    MakeImage("shop-panel", &shop->Object(), {0.5f, 0.5f}, {0, 0}, {500, 500});
    RectTransform* holder = MakeRect("particles", &hud->Object(), {0.5f, 0.5f}, {0, 0}, {300, 300});
    // Until OverrideSorting is set, the nested canvas sorts as an ordinary part of the hud. coin
    // then lies under hud-panel, whose object is a later sibling of the holder.
    auto* nested = holder->Object().AddComponent<Canvas>();
    MakeImage("coin", &holder->Object(), {0.5f, 0.5f}, {0, 0}, {50, 50});
    MakeImage("hud-panel", &hud->Object(), {0.5f, 0.5f}, {0, 0}, {600, 600});
    // Part of the hud: under the shop.
    EXPECT_EQ(CastAt({540, 960}), (std::vector<std::string>{"shop-panel", "hud-panel", "coin"}));
    nested->OverrideSorting = true;
    // The nested canvas now competes on its own order, 10 against the shop's 5 and the hud's 0, so
    // coin moves to the front while hud-panel stays behind the shop.
    nested->SortOrder = 10;
    EXPECT_EQ(CastAt({540, 960}), (std::vector<std::string>{"coin", "shop-panel", "hud-panel"}));
    EXPECT_FALSE(nested->IsRootCanvas());
    // Sorting on its own does not change the layout: the holder is still placed by the hud, at 540
    // - 150 = 390 and 960 - 150 = 810.
    ExpectRectNear(RectTransform::Of(holder->Object()).ScreenRect(), Rect(390, 810, 300, 300));
}

TEST_F(EventSystemTest, ResultsAreCappedAndTheListIsReused) {
    Canvas* canvas = MakeCanvas();
    SceneObject* parent = &canvas->Object();
    for (int i = 0; i < 40; ++i) MakeImage("layer", parent, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The space is reserved before the address is taken, so the address can change only if
    // RaycastAll swaps or regrows the list's storage. The 40 stacked images are more than the
    // limit lets through.
    results.reserve(UiEventSystem::MaxRaycastResults);
    const RaycastResult* storage = results.data();
    UiEventSystem::RaycastAll({540, 960}, results);
    EXPECT_EQ(results.size(), static_cast<size_t>(UiEventSystem::MaxRaycastResults));
    EXPECT_EQ(results.data(), storage) << "no new storage for a list of 32";
    // A cast that hits nothing must still clear what the cast before it left in the list.
    UiEventSystem::RaycastAll({10, 10}, results);
    EXPECT_TRUE(results.empty());
}

TEST_F(EventSystemTest, PointerOverInterfaceSeesWorldSpaceCanvases) {
    SceneObject* cam = SceneObject::Create("Main Camera");
    // World-space canvases are hit through the camera with this tag. It stays where it was created
    // while the board stands at z = 10, which gives the distance of 10 checked below.
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    SceneObject* board = AddWorldCanvas("Board", {0, 0, 10});
    MakeImage("slot", board, {0.5f, 0.5f}, {0, 0}, {100, 100});
    const Vector2 centre{540, 960};
    EXPECT_TRUE(UiEventSystem::IsPointerOverUIObject(centre));
    EXPECT_FALSE(UiEventSystem::IsPointerOverUIObject({50, 50}));
    // No Process call is needed here: the query without an argument uses the position just set,
    // and hovering over the interface without a press is enough to block the pointer.
    UiEventSystem::SetPointer(centre, false);
    EXPECT_TRUE(UiEventSystem::IsPointerOverUIObject());
    EXPECT_TRUE(UiEventSystem::BlocksPointer());
    UiEventSystem::RaycastAll(centre, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0].Distance, 10.f, 0.01f);
    EXPECT_NEAR(results[0].WorldPosition.z, 10.f, 0.01f);

    // A screen-space canvas is always in front of world-space ones.
    Canvas* hud = MakeCanvas("Hud", -100);
    MakeImage("hud", &hud->Object(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    EXPECT_EQ(CastAt(centre), (std::vector<std::string>{"hud", "slot"}));

    // Without a camera a world-space canvas cannot be hit.
    cam->SetActive(false);
    EXPECT_EQ(CastAt(centre), (std::vector<std::string>{"hud"}));
}

TEST_F(EventSystemTest, RectMaskClipsHitsOutsideIt) {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeRect("view", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    view->Object().AddComponent<RectMask>();
    // The row covers x from 240 to 840 and the view from 440 to 640. A point at x = 740 is thus
    // inside the row but outside the mask.
    MakeImage("row", &view->Object(), {0.5f, 0.5f}, {0, 0}, {600, 50});
    EXPECT_EQ(CastAt({540, 960}), (std::vector<std::string>{"row"}));
    EXPECT_TRUE(CastAt({540 + 200, 960}).empty()) << "the row sticks out of the view there";
}

TEST_F(EventSystemTest, ButtonClicksOnDownThenUpOverIt) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton(&canvas->Object(), "Play", {0, 0}, &clicks);
    const Vector2 on{540, 960}, off{100, 100};

    Tap(on);
    EXPECT_EQ(clicks, 1);

    // Released somewhere else: no click.
    UiEventSystem::SetPointer(on, true);
    UiEventSystem::Process();
    // The button reaches from 440 to 640 across, so a release at {100, 100} is well off it.
    UiEventSystem::SetPointer(off, false);
    UiEventSystem::Process();
    EXPECT_EQ(clicks, 1);

    // A quick tap between two frames is not lost.
    UiEventSystem::SetPointer(on, true);
    // Both states are set before one frame is played. The press must not be overwritten by the
    // release that follows it, or the click would be lost.
    UiEventSystem::SetPointer(on, false);
    Frame();
    EXPECT_EQ(clicks, 2);

    button->SetInteractable(false);
    Tap(on);
    EXPECT_EQ(clicks, 2) << "not interactable";
    button->SetInteractable(true);

    auto* group = canvas->Object().AddComponent<CanvasGroup>();
    group->Interactable = false;
    Tap(on);
    EXPECT_EQ(clicks, 2) << "a group above is not interactable";
    EXPECT_FALSE(button->IsInteractable());
    group->Interactable = true;
    // Interactable is switched back on first, so this checks the other setting alone: the pointer
    // no longer hits the button at all, where before it was hit but did not respond.
    group->BlocksRaycasts = false;
    Tap(on);
    EXPECT_EQ(clicks, 2) << "a group above lets the pointer through";
    group->BlocksRaycasts = true;

    // A panel in front takes the pointer.
    MakeImage("Blocker", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // The blocker was added last and so lies in front. It has no handler of its own, and the tap
    // must still not fall through to the button behind it.
    Tap(on);
    EXPECT_EQ(clicks, 2);
    button->GetTransform().SetAsLastSibling();
    Tap(on);
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, PointerEventsReachHandlersInOrder) {
    std::vector<std::string> log;
    g_log = &log;
    Canvas* canvas = MakeCanvas();
    Image* panel = MakeImage("panel", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {800, 800});
    Image* item = MakeImage("item", &panel->Object(), {0.5f, 0.5f}, {-200, 0}, {100, 100});
    Image* target = MakeImage("target", &panel->Object(), {0.5f, 0.5f}, {200, 0}, {100, 100});
    // The panel records too, which shows which events a parent shares. It gets enter and exit
    // along with its child, while down, up and click stop at the item.
    panel->Object().AddComponent<PointerRecorder>();
    item->Object().AddComponent<PointerRecorder>();
    auto* drop = target->Object().AddComponent<PointerRecorder>();

    Tap({340, 960});
    // Entering runs from the outer object to the inner one and leaving runs the other way. The
    // exits come right after the click because a touch pointer leaves the interface when it is
    // lifted.
    EXPECT_EQ(log, (std::vector<std::string>{"panel:enter", "item:enter", "item:down", "item:up", "item:click",
                                             "item:exit", "panel:exit"}));

    // Drag the item onto the target.
    log.clear();
    // The drag starts on the item, whose centre is at 540 - 200 = 340. The move to 345 logs
    // nothing. At 500 the pointer has left the item, and the drag begins and moves in the same
    // pass. At 740 it enters the target while the item goes on getting the drag events.
    UiEventSystem::SetPointer({340, 960}, true);
    UiEventSystem::Process();
    UiEventSystem::SetPointer({345, 960}, true);  // under the threshold
    UiEventSystem::Process();
    UiEventSystem::SetPointer({500, 960}, true);
    UiEventSystem::Process();
    UiEventSystem::SetPointer({740, 960}, true);
    UiEventSystem::Process();
    // The release sends up to the item, then drop to the target, then end to the item, and no
    // click. The drop comes before the end, so the target can still ask what was being dragged.
    UiEventSystem::SetPointer({740, 960}, false);
    UiEventSystem::Process();
    EXPECT_EQ(log, (std::vector<std::string>{"panel:enter", "item:enter", "item:down", "item:exit", "item:begin",
                                             "item:drag", "target:enter", "item:drag", "item:up", "target:drop",
                                             "item:end", "target:exit", "panel:exit"}));
    EXPECT_EQ(drop->DroppedFrom, &item->Object());
    g_log = nullptr;
}

TEST_F(EventSystemTest, MouseModeHoversWithoutAPressAndAPressedObjectMayGo) {
    std::vector<std::string> log;
    g_log = &log;
    Canvas* canvas = MakeCanvas();
    Image* item = MakeImage("item", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    item->Object().AddComponent<PointerRecorder>();
    // In mouse mode a pointer that is not pressed still enters and leaves objects; in touch mode,
    // entering goes with a press.
    UiEventSystem::SetTouchMode(false);
    UiEventSystem::SetPointer({540, 960}, false);
    UiEventSystem::Process();
    UiEventSystem::SetPointer({100, 100}, false);
    UiEventSystem::Process();
    EXPECT_EQ(log, (std::vector<std::string>{"item:enter", "item:exit"}));

    // Pressed, then the object is destroyed before the release: nothing is delivered to it.
    log.clear();
    UiEventSystem::SetPointer({540, 960}, true);
    UiEventSystem::Process();
    // Destroy only asks for removal, so a frame has to pass before the release. After that the
    // event system must have let go of the pressed object, with neither an up nor an exit sent to
    // it.
    item->Object().Destroy();
    Frame();  // carried out at the end of the frame
    UiEventSystem::SetPointer({540, 960}, false);
    UiEventSystem::Process();
    EXPECT_EQ(log, (std::vector<std::string>{"item:enter", "item:down"}));
    EXPECT_FALSE(UiEventSystem::Pointer().PointerPress);
    g_log = nullptr;
}

TEST_F(EventSystemTest, BlocksPointerWhileAPressThatBeganOnTheInterfaceIsHeld) {
    Canvas* canvas = MakeCanvas();
    MakeButton(&canvas->Object(), "Shop", {0, 0}, nullptr);
    UiEventSystem::SetPointer({100, 100}, false);
    EXPECT_FALSE(UiEventSystem::BlocksPointer());
    UiEventSystem::SetPointer({540, 960}, true);
    UiEventSystem::Process();
    // The finger slides off the button while still held. No interface lies under it now, but the
    // press began on the button, so the pointer stays blocked until the release. A game that asked
    // only about the current position would take this as input of its own.
    UiEventSystem::SetPointer({100, 100}, true);
    UiEventSystem::Process();
    EXPECT_FALSE(UiEventSystem::IsPointerOverUIObject());
    EXPECT_TRUE(UiEventSystem::BlocksPointer());
    UiEventSystem::SetPointer({100, 100}, false);
    UiEventSystem::Process();
    EXPECT_FALSE(UiEventSystem::BlocksPointer());
}

TEST_F(EventSystemTest, StateTransitionHookSeesPressedAndDisabled) {
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(&canvas->Object(), "Buy", {0, 0}, nullptr);
    std::vector<SelectionState> states;
    // The hook takes the place of the default tint and records the states in order; the test does
    // not use its second argument.
    button->StateTransition = [&](SelectionState s, bool) { states.push_back(s); };
    UiEventSystem::SetPointer({540, 960}, true);
    UiEventSystem::Process();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    UiEventSystem::SetPointer({540, 960}, false);
    UiEventSystem::Process();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);
    auto* group = canvas->Object().AddComponent<CanvasGroup>();
    group->Interactable = false;
    // Changing the group does not notify the button. The new state is picked up when a frame is
    // played, so the check has to come after one.
    Frame();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled) << "seen in the frame's pass";
    // Touch: entered and pressed at the press; released, then left.
    EXPECT_EQ(states, (std::vector<SelectionState>{SelectionState::Highlighted, SelectionState::Pressed,
                                                   SelectionState::Highlighted, SelectionState::Normal,
                                                   SelectionState::Disabled}));

    // Without a hook the default tint fades the target graphic (the colour stays as set).
    button->StateTransition = nullptr;
    auto* image = button->GetComponent<Image>();
    image->SetColor(Color(0.2f, 0.4f, 0.6f, 1.f));
    // The button must be usable again before the press, or it would stay in the disabled state and
    // not take the pressed tint.
    group->Interactable = true;
    UiEventSystem::SetPointer({540, 960}, true);
    UiEventSystem::Process();
    for (int i = 0; i < 12; ++i) Frame();  // longer than the 0.1 s fade
    EXPECT_EQ(image->TransitionTint(), button->Colors.PressedColor);
    EXPECT_EQ(image->GetColor(), Color(0.2f, 0.4f, 0.6f, 1.f));
}

TEST_F(EventSystemTest, ToggleFiresWhenSetInCodeButNotWithoutNotify) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage("Sound", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {120, 60});
    Image* check = MakeImage("Check", &back->Object(), {0.5f, 0.5f}, {0, 0}, {40, 40});
    auto* toggle = back->Object().AddComponent<Toggle>();
    toggle->Checkmark = Ref<Graphic>(check);
    // Without the fade the checkmark's alpha changes at once, so it can be checked without playing
    // frames.
    toggle->CheckmarkFade = false;
    std::vector<bool> changes;
    toggle->OnValueChanged.Subscribe([&](bool on) { changes.push_back(on); });

    toggle->SetIsOn(true);
    toggle->SetIsOn(true);  // no change, no event
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(check->TransitionTint().a, 1.f);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(check->TransitionTint().a, 0.f) << "the checkmark follows even without the event";
    Tap({540, 960});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
    toggle->SetInteractable(false);
    // A toggle that is not interactable ignores the tap and stays on, which the group checks below
    // rely on.
    Tap({540, 960});
    EXPECT_TRUE(toggle->IsOn());

    // In a group one stays on.
    auto* group = canvas->Object().AddComponent<ToggleGroup>();
    auto* other = MakeImage("Music", &canvas->Object(), {0.5f, 0.5f}, {0, 300}, {120, 60})->Object().AddComponent<Toggle>();
    toggle->SetGroup(group);
    other->SetGroup(group);
    // Switching the second toggle on makes the group switch the first one off, and that change is
    // reported to the first toggle's subscribers like one made directly.
    other->SetIsOn(true);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(changes.back(), false);
    // This would leave the group with no toggle on, so it is refused and the toggle stays on. The
    // same call goes through once AllowSwitchOff is set.
    other->SetIsOn(false);
    EXPECT_TRUE(other->IsOn()) << "the group does not allow none";
    group->AllowSwitchOff = true;
    other->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(EventSystemTest, ScrollViewDragsWithInertiaAndCancelsTheClickBelow) {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeRect("view", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {400, 600});
    view->Object().AddComponent<Image>();
    // The content hangs from the top edge of the view with its pivot at its own top, so an
    // anchored y of 0 shows the first row and a larger y scrolls towards the last one.
    RectTransform* content = MakeRect("content", &view->Object(), {0.5f, 1}, {0, 0}, {400, 0}, {0.5f, 1});
    auto* list = content->Object().AddComponent<VerticalLayoutGroup>();
    list->ChildForceExpandHeight = false;
    // The content's height of 0 is replaced by what its rows need: 10 rows of 150 make 1500. The
    // rows are not stretched, so they keep the height set on them.
    content->Object().AddComponent<ContentSizeFitter>()->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        Button* b = MakeButton(&content->Object(), "row", {0, 0}, &clicks);
        RectTransform::Of(b->Object()).SetSizeDelta({400, 150});
    }
    auto* scroll = view->Object().AddComponent<ScrollRect>();
    scroll->Content = Ref<RectTransform>(content);
    scroll->Horizontal = false;
    // A frame has to run the layout first, because the scroll range comes from the content's final
    // height: 1500 - 600 = 900 pixels.
    Frame();
    EXPECT_FLOAT_EQ(content->Rect().height, 1500.f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.f, 1e-4f) << "starts at the top";

    // Drag up by 300 pixels over a row: the content follows from where the drag began
    // (50 pixels in, past the threshold), and the row is not clicked.
    UiEventSystem::SetPointer({540, 900}, true);
    Frame();
    // The first step goes to 950, passes the threshold and begins the drag there. The other five
    // move the content by 5 * 50 = 250, which is why it trails the finger's 300.
    for (int step = 1; step <= 6; ++step) {
        UiEventSystem::SetPointer({540, 900.f + 50.f * step}, true);
        Frame();
    }
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(content->AnchoredPosition().y, 250.f, 0.01f);
    // The release comes at the position of the last drag step, so the fling uses the velocity
    // gathered during the drag. The row under the press must not count a click.
    UiEventSystem::SetPointer({540, 1200}, false);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(scroll->Velocity().y, 100.f) << "flung upwards";
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_GT(content->AnchoredPosition().y, 300.f) << "it kept moving";
    // The content may scroll 900 pixels at most; the extra half pixel leaves room for the settling
    // at the edge.
    EXPECT_LE(content->AnchoredPosition().y, 900.5f) << "not past the end";
    EXPECT_EQ(scroll->Velocity(), Vector2::Zero()) << "and came to rest";

    // Past the end it springs back to the last row's edge.
    scroll->SetVerticalNormalizedPosition(0.f);
    // The normalized position runs from 1 at the top to 0 at the bottom, so 0 is the full 900
    // pixels.
    EXPECT_NEAR(content->AnchoredPosition().y, 900.f, 0.01f);
    // This puts the content 200 pixels past its end with no drag in progress, and the frames that
    // follow must pull it back to 900.
    content->SetAnchoredPosition({0, 1100});
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, 900.f, 0.5f);
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(content->AnchoredPosition().y, 0.f, 0.01f);

    // A tap without a drag still clicks a row.
    Tap({540, 960 + 300 - 75});
    // The tap was at y = 1185. The view's top edge is at 960 + 300 = 1260, and 75 below it is the
    // middle of the first row, which is 150 high.
    EXPECT_EQ(clicks, 1);
}
