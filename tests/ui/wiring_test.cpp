// What a click runs: scene-wired calls through the registry (and their errors), code
// listeners, and listeners that change or remove their own widget while it is being clicked.
#include <vector>

#include "platform/core/routine.h"
#include "ui_world.h"

namespace {

using namespace engine;
using uitest::Recorder;
using uitest::UiWorld;

// A listener that is a coroutine: the first line is logged when the click starts it, then
// nextFrame() suspends it, so the second line needs a further frame.
class Later : public Behaviour {
public:
    Routine Run() {
        engine().log().info("later: first step");
        co_await nextFrame();
        engine().log().info("later: next frame");
    }
};

// The log lines written since `from`.
std::vector<std::string> linesSince(const Log& log, std::size_t from) {
    // `from` is a log size taken earlier. Only the text is kept, so errors and plain lines are
    // compared alike and in order; if nothing was written since, the result is empty.
    std::vector<std::string> out;
    for (std::size_t i = from; i < log.lines().size(); ++i) out.push_back(log.lines()[i].text);
    return out;
}

// `gm` carries a Recorder and can take calls; `plain` carries none, for the case where the
// component is not found. button() has already added its own listener, which is where "Start
// clicked" in the expected lines comes from.
struct Wired {
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    Button& button = w.button("Start", canvas, {0, 0, 100, 100});
    GameObject& gm = w.engine.createObject("GM");
    GameObject& plain = w.engine.createObject("Plain");
    Wired() { gm.addComponent<Recorder>(); }

    // The names are plain strings, resolved only when the event fires, so a wrong one builds
    // without complaint and shows up as a logged error. The target may be null.
    PersistentCall call(GameObject* target, std::string component, std::string method) {
        PersistentCall c;
        c.target = target;
        c.component = std::move(component);
        c.method = std::move(method);
        return c;
    }
};

struct SceneCallCase {
    const char* name;
    // A function, since the targets exist only once a Wired is built; it may also change the
    // world, as by deactivating or destroying the target.
    std::function<std::vector<PersistentCall>(Wired&)> calls;
    std::vector<std::string> lines;  // what the click writes, in order
};

class SceneCalls : public ::testing::TestWithParam<SceneCallCase> {};

// The exact list is compared, which fixes the order: scene-wired calls run before code listeners,
// so "Start clicked" comes last in each case, even when a call before it failed.
TEST_P(SceneCalls, RunInOrderAndReportFaultsByTheButtonsName) {
    const SceneCallCase& c = GetParam();
    Wired s;
    s.button.onClickCalls = c.calls(s);
    const std::size_t from = s.w.engine.log().lines().size();
    s.w.tap(s.button);
    EXPECT_EQ(linesSince(s.w.engine.log(), from), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, SceneCalls,
    ::testing::Values(
        SceneCallCase{"no_argument",
                      [](Wired& s) { return std::vector{s.call(&s.gm, "Recorder", "Hit")}; },
                      {"GM: Hit", "Start clicked"}},
        SceneCallCase{"stored_arguments_by_the_methods_kind",
                      [](Wired& s) {
                          // Take has an int parameter, so it gets intArgument 3 and the string is
                          // ignored; Say gets the string.
                          auto take = s.call(&s.gm, "Recorder", "Take");
                          take.intArgument = 3;
                          take.stringArgument = "unused";
                          auto say = s.call(&s.gm, "Recorder", "Say");
                          say.stringArgument = "hi";
                          return std::vector{take, say};
                      },
                      {"GM: Take 3", "GM: Say hi", "Start clicked"}},
        SceneCallCase{"inactive_target_is_still_called",
                      [](Wired& s) {
                          s.gm.setActive(false);
                          return std::vector{s.call(&s.gm, "Recorder", "Hit")};
                      },
                      {"GM: Hit", "Start clicked"}},
        SceneCallCase{"missing_target_then_goes_on",
                      [](Wired& s) {
                          return std::vector{s.call(nullptr, "Recorder", "Hit"),
                                             s.call(&s.gm, "Recorder", "Hit")};
                      },
                      {"error in Button.onClick on 'Start': the target of Recorder.Hit is missing",
                       "GM: Hit", "Start clicked"}},
        SceneCallCase{"removed_target",
                      [](Wired& s) {
                          // The call is made while GM exists. After destroy and a frame the object
                          // is gone, and the stored target must then read as missing, just like a
                          // null one.
                          auto c = s.call(&s.gm, "Recorder", "Hit");
                          s.w.engine.destroy(s.gm);
                          s.w.step();
                          return std::vector{c};
                      },
                      {"error in Button.onClick on 'Start': the target of Recorder.Hit is missing",
                       "Start clicked"}},
        SceneCallCase{
            "target_without_the_component",
            [](Wired& s) { return std::vector{s.call(&s.plain, "Recorder", "Hit")}; },
            {"error in Button.onClick on 'Start': 'Plain' has no Recorder for Recorder.Hit",
             "Start clicked"}},
        SceneCallCase{"missing_method_then_goes_on",
                      [](Wired& s) {
                          return std::vector{s.call(&s.gm, "Recorder", "Jump"),
                                             s.call(&s.gm, "Recorder", "Hit")};
                      },
                      {"error in Button.onClick on 'Start': Recorder has no method 'Jump'",
                       "GM: Hit", "Start clicked"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The toggle sends a bool: Flag accepts it, Take wants an int and is refused with an error rather
// than a conversion, and Hit runs all the same, taking no argument. The drop-down sends its index,
// so setValue(2) from code gives "Take 2".
TEST(Wiring, ValueEventsPassTheirValueWhenAsked) {
    Wired s;
    GameObject& t = s.w.panel("Walk", s.canvas, {200, 0, 50, 50});
    Toggle& toggle = t.addComponent<Toggle>();
    auto flag = s.call(&s.gm, "Recorder", "Flag");
    flag.passEventValue = true;
    auto wrongKind = s.call(&s.gm, "Recorder", "Take");
    wrongKind.passEventValue = true;
    toggle.onValueChangedCalls = {flag, wrongKind, s.call(&s.gm, "Recorder", "Hit")};

    GameObject& d = s.w.panel("List", s.canvas, {300, 0, 100, 30});
    Dropdown& dropdown = d.addComponent<Dropdown>();
    dropdown.setOptions({"a", "b", "c"});
    auto take = s.call(&s.gm, "Recorder", "Take");
    take.passEventValue = true;
    dropdown.onValueChangedCalls = {take};

    const std::size_t from = s.w.engine.log().lines().size();
    s.w.tap(toggle);
    dropdown.setValue(2);
    EXPECT_EQ(linesSince(s.w.engine.log(), from),
              (std::vector<std::string>{"GM: Flag true",
                                        "error in Toggle.onValueChanged on 'Walk': Recorder.Take: "
                                        "argument is bool, the method takes int",
                                        "GM: Hit", "GM: Take 2"}));
}

TEST(Wiring, ListenerMayDeactivateRemoveAndDestroyItsOwnButton) {
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    Button& b = w.button("Start", canvas, {0, 0, 100, 100});
    // A Ref can still be tested once the object is destroyed, which the plain reference `b`
    // cannot; the later taps use coordinates for the same reason.
    const Ref<Button> self(b);
    ListenerId first;
    // The id is known only after addListener returns, so the lambda takes `first` by reference;
    // the variable has to outlive the listener.
    first = b.onClick.addListener([self, &first] {
        self->onClick.removeListener(first);
        // Runs after the listener has removed itself and still reads the captured `self`, so the
        // event must keep a running listener intact until it returns.
        self->gameObject().setActive(false);
    });
    b.onClick.addListener([self] {
        self->engine().log().info("second ran");
        // A listener added while the click runs waits for the next one.
        self->onClick.addListener([self] { self->engine().log().info("added late"); });
    });
    w.tap(b);
    EXPECT_EQ(w.clicks("Start"), 1u);
    EXPECT_TRUE(w.engine.log().contains("second ran"));
    EXPECT_FALSE(w.engine.log().contains("added late"));
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_EQ(b.onClick.listenerCount(), 3u);  // the fixture's, "second" and "added late"

    w.tap({50, 50});  // inactive now: nothing, and nothing breaks
    EXPECT_EQ(click(b), ClickResult::Inactive);
    EXPECT_EQ(w.clicks("Start"), 1u);

    b.gameObject().setActive(true);
    // The destroy takes effect after the listeners have run, so the next one can still read the
    // name; by the end of the tap `self` tests false.
    b.onClick.addListener([self] { self->engine().destroy(self->gameObject()); });
    b.onClick.addListener(
        [self] { self->engine().log().info("after destroy, still there: " + self->name()); });
    w.tap({50, 50});
    EXPECT_TRUE(w.engine.log().contains("added late"));
    EXPECT_TRUE(w.engine.log().contains("after destroy, still there: Start"));
    EXPECT_FALSE(self);
    w.tap({50, 50});
    EXPECT_EQ(w.clicks("Start"), 2u);
    EXPECT_EQ(w.errorCount(), 0u);
}

TEST(Wiring, BoundListenersEndWithTheirOwner) {
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    Button& b = w.button("Start", canvas, {0, 0, 100, 100});
    GameObject& cp = w.engine.createObject("Checkpoint");
    Recorder& r = cp.addComponent<Recorder>();
    Later& later = cp.addComponent<Later>();
    // Added once however often a checkpoint is armed.
    for (int arm = 0; arm < 2; ++arm)
        if (!b.onClick.hasListener(r, &Recorder::Hit)) b.onClick.addListener(r, &Recorder::Hit);
    b.onClick.addListener(later, &Later::Run);
    EXPECT_EQ(b.onClick.listenerCount(), 3u);

    w.tap(b);
    EXPECT_EQ(w.engine.log().count("Checkpoint: Hit"), 1u);
    EXPECT_TRUE(w.engine.log().contains("later: first step"));
    w.step();
    EXPECT_TRUE(w.engine.log().contains("later: next frame"));

    w.engine.destroy(cp);
    w.step();
    // Hit and Run left with the checkpoint; what remains is the fixture's listener, so the next
    // tap raises the click count but not the Hit count.
    EXPECT_EQ(b.onClick.listenerCount(), 1u);
    w.tap(b);
    EXPECT_EQ(w.engine.log().count("Checkpoint: Hit"), 1u);
    EXPECT_EQ(w.clicks("Start"), 2u);
    EXPECT_EQ(w.errorCount(), 0u);
}

// Using a Ref whose object is gone throws; the event catches that, logs it under the button's name
// and goes on to the next listener.
TEST(Wiring, ThrowingListenerIsReportedAndTheRestRun) {
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    Button& b = w.button("Start", canvas, {0, 0, 100, 100});
    GameObject& gone = w.engine.createObject("Gone");
    const Ref<Recorder> dead(gone.addComponent<Recorder>());
    w.engine.destroy(gone);
    w.step();
    b.onClick.addListener([dead] { dead->Hit(); });
    b.onClick.addListener([] {});
    // Clears the fixture's listener as well, so this test looks for "went on" instead of counting
    // clicks. One error at the end, not two, shows that the earlier dead listener is gone.
    b.onClick.removeAllListeners();
    b.onClick.addListener([dead] { dead->Hit(); });
    Ref<Button> self(b);
    b.onClick.addListener([self] { self->engine().log().info("went on"); });
    w.tap(b);
    ASSERT_EQ(w.errorCount(), 1u);
    EXPECT_TRUE(w.engine.log().mentions("error in Button.onClick on 'Start': "));
    EXPECT_TRUE(w.engine.log().contains("went on"));
}

TEST(Wiring, CopiesCallIntoTheCopy) {
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    GameObject& popup = w.panel("Popup", canvas, {0, 0, 400, 300});
    popup.addComponent<Recorder>();
    Button& ok = w.button("OK", popup, {10, 10, 100, 50});
    PersistentCall call;
    // The target lies inside the tree that gets copied, so the copy's call must point to the
    // copied popup, not back to the original.
    call.target = &popup;
    call.component = "Recorder";
    call.method = "Take";
    call.intArgument = 7;
    ok.onClickCalls = {call};
    GameObject& copy = w.engine.instantiate(popup, &canvas.transform());
    Button* copiedOk = copy.getComponentInChildren<Button>();
    ASSERT_NE(copiedOk, nullptr);
    // Both popups occupy the same rectangle, so the original is taken out to leave the copy's
    // button as the one under the pointer. It could still receive calls while inactive, so a call
    // wired to the wrong popup would show in the log.
    popup.setActive(false);
    w.tap(*copiedOk);
    EXPECT_TRUE(w.engine.log().contains("Popup(Clone): Take 7"));
    EXPECT_FALSE(w.engine.log().contains("Popup: Take 7"));
}

TEST(Wiring, SceneFilesFindTheTypesAndFieldsByName) {
    registerUiTypes();
    const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
        {"Canvas", {"sortingOrder"}},
        {"RectTransform", {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot"}},
        {"Text", {"color", "raycastTarget", "text", "fontSize", "alignment"}},
        {"Image", {"color", "raycastTarget", "sprite", "imageType", "fillMethod", "fillAmount"}},
        {"Button", {"interactable", "targetGraphic", "onClick"}},
        {"Toggle", {"interactable", "targetGraphic", "isOn", "graphic", "onValueChanged"}},
        {"Dropdown",
         {"interactable", "options", "value", "captionText", "itemText", "onValueChanged"}},
    };
    UiWorld w;
    GameObject& o = w.engine.createObject("Holder");
    for (const auto& [typeName, fields] : expected) {
        const TypeDesc* type = TypeRegistry::global().find(typeName);
        // Asserted, since the next lines dereference it; a missing field is only recorded as a
        // failure, so the remaining names are still checked.
        ASSERT_NE(type, nullptr) << typeName;
        ASSERT_TRUE(type->isComponent()) << typeName;
        EXPECT_EQ(type->create(o).type().name(), typeName);
        for (const char* f : fields) EXPECT_NE(type->field(f), nullptr) << typeName << "." << f;
    }
    const TypeDesc& call = typeOf<PersistentCall>();
    for (const char* f : {"target", "component", "method", "intArgument", "passEventValue"})
        EXPECT_NE(call.field(f), nullptr) << f;
    for (const char* f : {"fontSize", "textColor", "alignment", "wordWrap"})
        EXPECT_NE(typeOf<GuiStyle>().field(f), nullptr) << f;
}

}  // namespace
