// Component lifecycle, activation through the hierarchy, builds, handles and templates.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"

using namespace engine;

namespace {

using Log_ = std::vector<std::string>;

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
  Destroy(a);
  EXPECT_EQ(Take(), (Log_{"a:disable", "a:destroy"}));
  Frame();
  EXPECT_EQ(Take(), (Log_{"b:update", "b:late"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    Log_* log;
    bool done = false;
    explicit Spawner(Log_* l) : log(l) {}
    void Update() override {
      if (done) return;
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
  off->SetActive(true);
  EXPECT_EQ(Take(), (Log_{"off:awake", "off:enable"}));
}

// Switching an object off walks its components and children as they stood when the switch began,
// whatever a callback on the way does to those lists, with few components or many.
TEST_F(LifecycleTest, ASwitchWalksTheListsAsTheyStoodWhenItBegan) {
  struct Actor : Component {
    std::function<void()> act;
    void OnDisable() override {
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
      auto* actor = w.go->AddComponent<Actor>();
      for (int i = 0; i < n; ++i) w.probes.push_back(AddProbe(w.go, "p" + std::to_string(i)));
      w.c = GameObject::Create("c", w.go);
      AddProbe(w.c, "c");
      w.d = GameObject::Create("d", w.go);
      AddProbe(w.d, "d");
      actor->act = [&] { base.act(w); };
      Take();
      w.go->SetActive(false);
      EXPECT_EQ(Take(), base.want(n));
      Frame();
      Destroy(w.go);
      Destroy(w.elsewhere);
      Frame();
      Take();
    }
}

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

TEST_F(LifecycleTest, TemplatesInstantiateAsClonesAfterTheirBuild) {
  engine.resources().RegisterTemplate("Prefabs/Popup/ShopPopup", [this](GameObject& root) {
    AddProbe(&root, "popup");
    GameObject::Create("Title", &root);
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

TEST(EngineCurrent, EnginesMayEndInAnyOrder) {
  auto first = std::make_unique<Engine>();
  auto second = std::make_unique<Engine>();
  EXPECT_EQ(&Engine::Current(), second.get());
  first.reset();
  EXPECT_EQ(&Engine::Current(), second.get());
  second.reset();
  EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
}

}  // namespace
