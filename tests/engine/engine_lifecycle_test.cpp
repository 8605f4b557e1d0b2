// Component lifecycle, activation through the hierarchy, builds, handles and templates.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"

using namespace engine;

namespace {

using Log_ = std::vector<std::string>;

// Writes "tag:callback" into a log shared by all probes of a test, so one list shows the order
// across objects. The log is only pointed to and must outlive the component.
struct Probe : Component {
  Log_* log;
  std::string tag;
  Probe(Log_* l, std::string t) : log(l), tag(std::move(t)) {}
  void Awake() override { log->push_back(tag + ":awake"); }
  void OnEnable() override { log->push_back(tag + ":enable"); }
  void Start() override { log->push_back(tag + ":start"); }
  void Update() override { log->push_back(tag + ":update"); }
  void LateUpdate() override { log->push_back(tag + ":late"); }
  void OnDisable() override { log->push_back(tag + ":disable"); }
  void OnDestroy() override { log->push_back(tag + ":destroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void Frame() { engine.Step(1.0 / 60); }
  // Hands over the entries and leaves the log empty, so each check sees just what happened since
  // the last Take.
  Log_ Take() { return std::exchange(log, {}); }
  Probe* AddProbe(GameObject* go, std::string tag) { return go->AddComponent<Probe>(&log, std::move(tag)); }

  Log_ log;  // before the engine: components write to it while the engine ends
  Engine engine;
};

TEST_F(LifecycleTest, OrderFromCreationToDestruction) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  auto* pa = AddProbe(a, "a");
  AddProbe(b, "b");
  // Awake and OnEnable run inside AddComponent, before any frame, so the entries come object by
  // object.
  EXPECT_EQ(Take(), (Log_{"a:awake", "a:enable", "b:awake", "b:enable"}));
  Frame();
  // Every start before the first update, every late update after all updates.
  EXPECT_EQ(Take(), (Log_{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));
  pa->SetEnabled(false);
  EXPECT_EQ(Take(), (Log_{"a:disable"}));
  Frame();
  EXPECT_EQ(Take(), (Log_{"b:update", "b:late"}));
  pa->SetEnabled(true);
  Frame();  // no second start
  EXPECT_EQ(Take(), (Log_{"a:enable", "a:update", "b:update", "a:late", "b:late"}));
  // OnDisable and OnDestroy are called inside Destroy, without waiting for a frame.
  Destroy(a);
  EXPECT_EQ(Take(), (Log_{"a:disable", "a:destroy"}));
  Frame();
  EXPECT_EQ(Take(), (Log_{"b:update", "b:late"}));
}

// A component added in mid-frame wakes at once but gets no start, update or late update in that
// frame. All three come in the next one, so Start still precedes its first update.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    Log_* log;
    bool done = false;
    explicit Spawner(Log_* l) : log(l) {}
    void Update() override {
      if (done) return;
      // Without this flag a further probe would be added in every frame and the second check would
      // see its entries too.
      done = true;
      gameObject().AddComponent<Probe>(log, "new");
    }
  };
  auto* go = GameObject::Create("s");
  go->AddComponent<Spawner>(&log);
  Frame();
  EXPECT_EQ(Take(), (Log_{"new:awake", "new:enable"}));
  Frame();
  EXPECT_EQ(Take(), (Log_{"new:start", "new:update", "new:late"}));
}

// A start that is due is neither run nor lost while the component is off: two frames pass, and it
// comes in the first frame after the component is enabled, before its update.
TEST_F(LifecycleTest, DisabledBeforeStartStartsWhenEnabled) {
  auto* p = AddProbe(GameObject::Create("a"), "a");
  p->SetEnabled(false);
  Frame();
  Frame();
  Take();
  p->SetEnabled(true);
  Frame();
  EXPECT_EQ(Take(), (Log_{"a:enable", "a:start", "a:update", "a:late"}));
}

// activeSelf is the object's own flag, while activeInHierarchy also needs every parent to be on.
// Switching the parent changes only the second for its children, so "on" comes back with the
// parent and "off" does not.
TEST_F(LifecycleTest, ParentOffDeactivatesChildrenAndKeepsTheirOwnFlags) {
  auto* parent = GameObject::Create("parent");
  auto* on = GameObject::Create("on", parent);
  auto* off = GameObject::Create("off", parent);
  AddProbe(on, "on");
  off->SetActive(false);
  AddProbe(off, "off");  // on an inactive object: no awake yet
  EXPECT_EQ(Take(), (Log_{"on:awake", "on:enable"}));

  parent->SetActive(false);
  EXPECT_EQ(Take(), (Log_{"on:disable"}));
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(on->activeInHierarchy());
  Frame();
  EXPECT_TRUE(Take().empty());

  parent->SetActive(true);
  EXPECT_EQ(Take(), (Log_{"on:enable"}));
  EXPECT_FALSE(off->activeInHierarchy());
  // This is the first time the object is active in the hierarchy, so the awake held back since
  // AddComponent comes now, followed by the enable.
  off->SetActive(true);
  EXPECT_EQ(Take(), (Log_{"off:awake", "off:enable"}));
}

// Switching an object off walks its components and children as they stood when the switch began,
// whatever a callback on the way does to those lists, with few components or many.
TEST_F(LifecycleTest, ASwitchWalksTheListsAsTheyStoodWhenItBegan) {
  struct Actor : Component {
    std::function<void()> act;
    void OnDisable() override {
      // The action is taken out before it is called, so it runs once even if it leads to another
      // OnDisable of this component.
      if (act) std::exchange(act, nullptr)();
    }
  };
  struct World {
    GameObject* go;
    std::vector<Probe*> probes;
    GameObject *c, *d, *elsewhere;
  };
  struct Case {
    const char* name;
    std::function<void(World&)> act;  // from the first component's OnDisable
    // Builds the expected log for a given number of probes, so one row serves both the short and
    // the long list.
    std::function<Log_(int)> want;
  };
  auto disables = [](int n) {
    Log_ out;
    for (int i = 0; i < n; ++i) out.push_back("p" + std::to_string(i) + ":disable");
    return out;
  };
  auto join = [](Log_ a, const Log_& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // With 3 probes, destroying the last gives p2:disable, p2:destroy, p0:disable, p1:disable,
  // c:disable, d:disable: p2 is not told twice. Destroying child c puts its two entries first,
  // then p0 to p2 and d. The child moved elsewhere gets no entry, since its new parent is on and
  // it stays active.
  const Case cases[] = {
      {"destroys the last component", [](World& w) { Destroy(w.probes.back()); },
       [&](int n) {
         const std::string last = "p" + std::to_string(n - 1);
         return join(join({last + ":disable", last + ":destroy"}, disables(n - 1)), {"c:disable", "d:disable"});
       }},
      {"destroys the first child", [](World& w) { Destroy(w.c); },
       [&](int n) { return join(join({"c:disable", "c:destroy"}, disables(n)), {"d:disable"}); }},
      {"moves the first child elsewhere", [](World& w) { w.c->transform().SetParent(&w.elsewhere->transform()); },
       [&](int n) { return join(disables(n), {"d:disable"}); }},
  };
  for (const Case& base : cases)
    for (int n : {3, 12}) {  // on the stack, and past it
      SCOPED_TRACE(std::string(base.name) + ", " + std::to_string(n) + " components");
      World w;
      w.go = GameObject::Create("go");
      w.elsewhere = GameObject::Create("elsewhere");
      // Added before the probes, so its OnDisable comes first and changes the lists while all of
      // them are still to be visited.
      auto* actor = w.go->AddComponent<Actor>();
      for (int i = 0; i < n; ++i) w.probes.push_back(AddProbe(w.go, "p" + std::to_string(i)));
      w.c = GameObject::Create("c", w.go);
      AddProbe(w.c, "c");
      w.d = GameObject::Create("d", w.go);
      AddProbe(w.d, "d");
      // Set only once the object is complete. It refers to w and base, which live through this
      // pass, and the switch below uses it up.
      actor->act = [&] { base.act(w); };
      Take();
      w.go->SetActive(false);
      EXPECT_EQ(Take(), base.want(n));
      // A frame after the switch lets the engine free what was destroyed and run over the changed
      // lists. Its entries are dropped by the last Take.
      Frame();
      Destroy(w.go);
      Destroy(w.elsewhere);
      Frame();
      Take();
    }
}

// An object switched off and on again from an update, as pools do: its components with each
// kind of frame call (both, update only, late update only, none) hear their switches in their
// order, are called in that frame only if on at their turn, and a stopped routine stays stopped.
TEST_F(LifecycleTest, APooledObjectSwitchedInsideAnUpdate) {
  // Its object is created before the pooled one, so its update comes first and the switches are
  // made before any pooled component has had its turn.
  struct Driver : Component {
    std::function<void()> act;
    void Update() override {
      if (act) std::exchange(act, nullptr)();
    }
  };
  // Logs only the switches; each derived kind adds its own frame call or routine, so the log shows
  // which kinds are still called.
  struct Switches : Component {
    Log_* log;
    std::string tag;
    Switches(Log_* l, std::string t) : log(l), tag(std::move(t)) {}
    void OnEnable() override { log->push_back(tag + ":enable"); }
    void OnDisable() override { log->push_back(tag + ":disable"); }
  };
  struct UpdateOnly : Switches {
    using Switches::Switches;
    void Update() override { log->push_back(tag + ":update"); }
  };
  struct LateOnly : Switches {
    using Switches::Switches;
    void LateUpdate() override { log->push_back(tag + ":late"); }
  };
  // Overrides neither Update nor LateUpdate, so only its routine shows that it is running. Its
  // tick falls after the updates and before the late updates.
  struct Ticking : Switches {
    using Switches::Switches;
    void Start() override { StartRoutine(Tick()); }
    // The loop has no end of its own; switching the object off stops it. Start does not run a
    // second time, so nothing starts it again when the object comes back on.
    Routine Tick() {
      for (;;) {
        co_await NextFrame{};
        log->push_back(tag + ":tick");
      }
    }
  };
  struct Case {
    const char* name;
    bool startOn;
    std::vector<bool> switches;  // made from the driver's update, in turn
    Log_ frame, next;
  };
  const Log_ offs{"b:disable", "u:disable", "l:disable", "n:disable"};
  const Log_ ons{"b:enable", "u:enable", "l:enable", "n:enable"};
  // There is no n:tick here, because in every row that uses this list the object has been off at
  // least once and the routine is gone.
  const Log_ calls{"b:update", "u:update", "b:late", "l:late"};
  auto join = [](std::initializer_list<Log_> parts) {
    Log_ out;
    for (const Log_& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // For "off and on" the frame logs four disables, four enables, then b:update, u:update, b:late
  // and l:late; the next frame logs just those last four. Where the final switch is off, no calls
  // follow in either frame.
  const Case cases[] = {
      {"off", true, {false}, offs, {}},
      {"off and on", true, {false, true}, join({offs, ons, calls}), calls},
      {"on", false, {true}, join({ons, calls}), calls},
      {"on and off", false, {true, false}, join({ons, offs}), {}},
      {"off, on and off", true, {false, true, false}, join({offs, ons, offs}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* driver = GameObject::Create("driver")->AddComponent<Driver>();
    auto* pooled = GameObject::Create("pooled");
    pooled->AddComponent<Probe>(&log, "b");
    pooled->AddComponent<UpdateOnly>(&log, "u");
    pooled->AddComponent<LateOnly>(&log, "l");
    pooled->AddComponent<Ticking>(&log, "n");
    // The first frame holds the starts and is thrown away; the second shows the steady state that
    // the switches then disturb.
    Frame();
    Take();
    Frame();
    EXPECT_EQ(Take(), (Log_{"b:update", "u:update", "n:tick", "b:late", "l:late"}));
    if (!c.startOn) {
      pooled->SetActive(false);
      Frame();
    }
    Take();
    driver->act = [&] {
      for (bool on : c.switches) pooled->SetActive(on);
    };
    Frame();
    EXPECT_EQ(Take(), c.frame);
    Frame();
    EXPECT_EQ(Take(), c.next);
    // Update and late update count separately, so b counts twice: 1 + 4 = 5 when the object ends
    // on, and 1 + 0 = 1 when it ends off.
    EXPECT_EQ(engine.UpdateCallCount(), 1 + c.next.size());  // the driver's update and the pooled calls
    // Both objects go before the next row, or their calls would show up in its log and its call
    // count.
    Destroy(&driver->gameObject());
    Destroy(pooled);
    Frame();
    Take();
  }
}

// A child made under an inactive parent is inactive in the hierarchy from the start, though its
// own flag is on. Its components therefore wait, and wake inside the parent's SetActive(true).
TEST_F(LifecycleTest, ObjectCreatedUnderInactiveParentWakesWithIt) {
  auto* parent = GameObject::Create("parent");
  parent->SetActive(false);
  auto* child = GameObject::Create("child", parent);
  AddProbe(child, "c");
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Log_{"c:awake", "c:enable"}));
}

TEST_F(LifecycleTest, ComponentsAddedInABuildGetTheirLifecycleAfterIt) {
  struct NeedsSibling : Component {
    bool sawSibling = false;
    void Awake() override { sawSibling = GetComponent<Probe>() != nullptr; }
  };
  GameObject* go;
  NeedsSibling* first;
  {
    // While this scope is open, Awake and OnEnable are held back; they run when it closes. That is
    // how the first component can find in its Awake a sibling added after it. The probe on the
    // hidden child still gets nothing, as its object is off.
    BuildScope build;
    go = GameObject::Create("built");
    first = go->AddComponent<NeedsSibling>();
    AddProbe(go, "p");
    auto* hidden = GameObject::Create("hidden", go);
    hidden->SetActive(false);
    AddProbe(hidden, "hidden");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_TRUE(first->sawSibling);
  EXPECT_EQ(Take(), (Log_{"p:awake", "p:enable"}));
}

TEST_F(LifecycleTest, DestroyInsideUpdateIsSafeAndSkipsLaterUpdates) {
  struct Killer : Component {
    // The handle reads as empty once the victim is destroyed, so the second frame does not destroy
    // it again. A raw pointer would by then refer to a freed object.
    Ref<GameObject> victim;
    void Update() override {
      if (victim) Destroy(victim.Get());
    }
  };
  auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
  auto* victim = GameObject::Create("victim");
  AddProbe(victim, "v");
  killer->victim = victim;
  Frame();
  // The victim starts, then dies in the killer's update before its own.
  EXPECT_EQ(Take(), (Log_{"v:awake", "v:enable", "v:start", "v:disable", "v:destroy"}));
  Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, RefsReadAsGoneAfterDestroy) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent);
  Ref<GameObject> refParent(parent), refChild(child);
  Ref<Probe> refProbe(AddProbe(child, "c"));
  Ref<Component> asBase = refProbe;
  EXPECT_TRUE(refProbe && asBase && refChild);
  // Destroying the parent takes the child and the child's component with it, and every handle to
  // them reads as empty at once, before the frame that frees them. This holds for the handle
  // converted to the base type too.
  Destroy(parent);
  EXPECT_FALSE(refParent);
  EXPECT_FALSE(refChild);
  EXPECT_FALSE(refProbe);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(refProbe.Get(), nullptr);
  Frame();  // freed now; the handles stay safe
  EXPECT_FALSE(refChild);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
}

// Here the component alone goes: lookups miss it at once, the count drops to zero by the end of
// the next frame, and the object stays alive.
TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  auto* go = GameObject::Create("a");
  auto* p = AddProbe(go, "p");
  Ref<Probe> ref(p);
  Destroy(p);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  Frame();
  EXPECT_TRUE(go->IsAlive());
  EXPECT_EQ(engine.ComponentCount(), 0u);
}

TEST_F(LifecycleTest, ComponentAddedToADestroyedObjectNeverRuns) {
  struct AddsInDestroy : Component {
    Log_* log;
    explicit AddsInDestroy(Log_* l) : log(l) {}
    // The object is already being destroyed, so the new probe gets no awake and logs nothing.
    void OnDestroy() override { gameObject().AddComponent<Probe>(log, "late"); }
  };
  auto* go = GameObject::Create("a");
  go->AddComponent<AddsInDestroy>(&log);
  Destroy(go);
  Frame();
  Frame();  // the late component was freed with its object: no update may reach it
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(engine.ComponentCount(), 0u);
}

// The clone is named after the last part of its path plus "(Clone)". Without a parent argument it
// becomes a root, and a path nobody registered gives null.
TEST_F(LifecycleTest, TemplatesInstantiateAsClonesAfterTheirBuild) {
  engine.resources().RegisterTemplate("Prefabs/Popup/ShopPopup", [this](GameObject& root) {
    AddProbe(&root, "popup");
    GameObject::Create("Title", &root);
    // The builder runs inside a build, so the probe just added has not woken yet. It runs again
    // for the second clone, where this holds because the first clone's entries have been taken.
    EXPECT_TRUE(log.empty());
  });
  auto* canvas = GameObject::Create("Canvas");
  GameObject* popup = engine.resources().Instantiate("Prefabs/Popup/ShopPopup", canvas);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->name(), "ShopPopup(Clone)");
  EXPECT_EQ(popup->parent(), canvas);
  EXPECT_NE(popup->transform().Find("Title"), nullptr);
  EXPECT_EQ(Take(), (Log_{"popup:awake", "popup:enable"}));
  GameObject* second = engine.resources().Instantiate("Prefabs/Popup/ShopPopup");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->parent(), nullptr);
  EXPECT_EQ(engine.resources().Instantiate("Prefabs/Popup/Missing"), nullptr);
}

// The newest engine is the current one. Ending an older one leaves it current, and after the last
// has ended there is none, which CurrentOrNull reports as null.
TEST(EngineCurrent, EnginesMayEndInAnyOrder) {
  auto first = std::make_unique<Engine>();
  auto second = std::make_unique<Engine>();
  EXPECT_EQ(&Engine::Current(), second.get());
  first.reset();
  EXPECT_EQ(&Engine::Current(), second.get());
  second.reset();
  EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
}

// The frame time and each engine's own state (here the listener's volume) are those of the
// current engine, as engines come and go; a new one starts from nothing, wherever it sits.
TEST(EngineCurrent, TimeAndPerEngineStateFollowTheCurrentEngine) {
  auto first = std::make_unique<Engine>();
  AudioListener::SetVolume(0.25f);
  first->Step(1.0 / 60);
  auto second = std::make_unique<Engine>();
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::SetVolume(0.5f);
  second->RunFrames(3);
  // Ending the second engine makes the first current again, with its own values: frame count 1 in
  // spite of the second's three frames, and volume 0.25 rather than 0.5.
  second.reset();
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
  first.reset();
  auto third = std::make_unique<Engine>();
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

// A handle to nothing, reset, or moved from reads as empty; a copy or a move keeps the object.
TEST_F(LifecycleTest, EmptyResetAndMovedFromHandlesReadAsEmpty) {
  auto* go = GameObject::Create("go");
  Ref<GameObject> none, null(nullptr), fromNull(static_cast<GameObject*>(nullptr)), live(go);
  EXPECT_FALSE(none || null || fromNull);
  EXPECT_EQ(none, null);
  Ref<GameObject> copy = live, moved = std::move(copy);
  EXPECT_EQ(moved.Get(), go);
  EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): moved from reads as empty
  copy = moved;
  Ref<GameObject> target;
  target = std::move(moved);
  EXPECT_EQ(target.Get(), go);
  EXPECT_FALSE(moved);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(copy.Get(), go);
  copy.Reset();
  EXPECT_FALSE(copy);
  // The handle that got the object through two moves still follows its destruction.
  Destroy(go);
  EXPECT_FALSE(target);
}

}  // namespace
