/*
 * Turns the visible UI into text lines and finds UI objects by name. Reading walks down from the
 * scene roots, carrying the canvas-group alpha and the current group, and collects lines per group
 * before sorting by canvas order. The finders start from the same roots in the same order, but go
 * by active flags, the component's enabled state and a condition chosen by each finder.
 */
#include "engine/ui/screen_readout.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

// Keeps an entry on a single line: a newline becomes a backslash and an n, and carriage returns
// are dropped.
std::string OneLine(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

std::string Number(float v) {
  // Three decimals, then trailing zeros go: 0.5 is "0.500" and ends as "0.5", while 2 is "2.000",
  // then "2.", then "2". The point stops the loop, so 100 keeps its own zeros.
  std::string s = fmt::format("{:.3f}", v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// The entries an object adds to its group.
void Describe(GameObject& go, ScreenGroup& group) {
  const std::string path = go.Path();
  for (auto* t : go.GetComponents<engine::Text>())
    if (t->isActiveAndEnabled()) group.lines.push_back(path + ": " + OneLine(t->PlainText()));
  for (auto* b : go.GetComponents<Button>())
    if (b->isActiveAndEnabled()) {
      group.lines.push_back("[button] " + path + (b->IsInteractable() ? "" : " (not interactable)"));
      // A button's look is its image's sprite (affordable, offer, off ...).
      if (const auto* image = go.GetComponent<Image>(); image && image->isActiveAndEnabled() && image->sprite)
        group.lines.push_back("[look] " + path + ": " + image->spriteName());
    }
  for (auto* t : go.GetComponents<Toggle>())
    if (t->isActiveAndEnabled()) group.lines.push_back("[toggle] " + path + (t->isOn() ? ": on" : ": off"));
  for (auto* s : go.GetComponents<Slider>())
    if (s->isActiveAndEnabled()) group.lines.push_back("[slider] " + path + ": " + Number(s->value()));
  for (auto* f : go.GetComponents<InputField>())
    if (f->isActiveAndEnabled()) group.lines.push_back("[input] " + path + ": " + OneLine(f->text()));
}

// Groups hold indices, not pointers: the vector grows while the tree is walked.
struct Walker {
  std::vector<ScreenGroup> groups;

  // A group of -1 means no canvas has been met yet; depth counts levels below the root canvas. The
  // canvas opens a group for itself, each visible direct child at depth 1 opens its own, and
  // deeper objects add to that child's group. So Canvas/Popup/Close, at depth 2, is listed under
  // Canvas/Popup.
  void Visit(GameObject& go, float alpha, int group, int depth) {
    if (!go.IsAlive() || !go.activeInHierarchy()) return;
    bool canvasHere = false;
    for (Canvas* c : go.GetComponents<Canvas>()) {
      // A disabled canvas hides its whole subtree, so the walk doesn't go below it.
      if (!c->enabled()) return;
      canvasHere = true;
    }
    // Alphas multiply on the way down: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
    // starts again from its own value.
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>())
      if (g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (alpha <= 0) return;
    if (group < 0 && canvasHere) {
      group = Add(go);
      depth = 0;
    } else if (group >= 0 && depth == 1) {
      group = Add(go);
    }
    // The reference lasts only for this call, which adds no groups; the visits to children below
    // may make the vector reallocate.
    if (group >= 0) Describe(go, groups[static_cast<std::size_t>(group)]);
    for (const auto& child : go.children())
      if (child) Visit(*child, alpha, group, group >= 0 ? depth + 1 : 0);
  }

  int Add(GameObject& go) {
    Canvas* canvas = CanvasOf(go);
    groups.push_back({go.Path(), canvas ? canvas->EffectiveSortingOrder() : 0, {}});
    return static_cast<int>(groups.size() - 1);
  }
};

std::vector<GameObject*> Roots() {
  std::vector<GameObject*> roots;
  auto& scenes = Engine::Current().scenes();
  for (const auto& s : scenes.scenes())
    if (s->isLoaded())
      for (const auto& r : s->roots())
        if (r) roots.push_back(r.get());
  // Persistent objects come last, so a match in a loaded scene is found before one here.
  for (const auto& r : scenes.persistentScene().roots())
    if (r) roots.push_back(r.get());
  return roots;
}

// Looks at the object itself before its children, in sibling order, and skips inactive subtrees. A
// component that is refused doesn't end the search: a later object of the same name can still
// match.
template <typename T, typename P>
T* FindFirst(GameObject& go, std::string_view name, P&& accept) {
  if (!go.IsAlive() || !go.activeInHierarchy()) return nullptr;
  if (ScreenReadout::Matches(go, name))
    for (T* c : go.GetComponents<T>())
      if (c->isActiveAndEnabled() && accept(*c)) return c;
  for (const auto& child : go.children())
    if (child)
      if (T* found = FindFirst<T>(*child, name, accept)) return found;
  return nullptr;
}

template <typename T, typename P>
T* FindInScenes(std::string_view name, P&& accept) {
  for (GameObject* root : Roots())
    if (T* found = FindFirst<T>(*root, name, accept)) return found;
  return nullptr;
}

}  // namespace

std::vector<ScreenGroup> ScreenReadout::Read() {
  Walker walker;
  for (GameObject* root : Roots()) walker.Visit(*root, 1, -1, 0);
  std::vector<ScreenGroup> out;
  // A group can end up without lines, such as a canvas whose texts all sit in its children's
  // groups.
  for (auto& g : walker.groups)
    if (!g.lines.empty()) out.push_back(std::move(g));
  // Stable, so groups with equal sorting order stay in walk order, with later siblings after
  // earlier ones.
  std::stable_sort(out.begin(), out.end(),
                   [](const ScreenGroup& a, const ScreenGroup& b) { return a.sortingOrder < b.sortingOrder; });
  return out;
}

std::string ScreenReadout::Format(const std::vector<ScreenGroup>& groups) {
  if (groups.empty()) return "(nothing on screen)\n";
  std::string out;
  for (const auto& g : groups) {
    out += "== " + g.name + "\n";
    for (const auto& line : g.lines) out += "  " + line + "\n";
  }
  return out;
}

bool ScreenReadout::Matches(const GameObject& go, std::string_view name) {
  if (name.empty()) return false;
  if (go.name() == name) return true;
  // Without a slash the name could only match a last path part, so the path isn't built.
  if (name.find('/') == std::string_view::npos) return false;
  const std::string path = go.Path();
  if (path == name) return true;
  // The character before the matched end must be a slash, so only whole path parts count. For
  // "Canvas/Popup/Close", "Popup/Close" matches from index 7 with a slash at 6, while "up/Close"
  // has a "p" before it and fails. The size test keeps the subtraction from wrapping.
  return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
         path[path.size() - name.size() - 1] == '/';
}

Button* ScreenReadout::FindButton(std::string_view name) {
  return FindInScenes<Button>(name, [](const Button& b) { return b.IsInteractable(); });
}

Button* ScreenReadout::FindAnyButton(std::string_view name) {
  return FindInScenes<Button>(name, [](const Button&) { return true; });
}

InputField* ScreenReadout::FindInputField(std::string_view name) {
  return FindInScenes<InputField>(name, [](const InputField& f) { return f.IsInteractable() && !f.readOnly; });
}

engine::Text* ScreenReadout::FindText(std::string_view name) {
  return FindInScenes<engine::Text>(name, [](const engine::Text&) { return true; });
}

GameObject* ScreenReadout::FindObject(std::string_view name) {
  for (GameObject* root : Roots()) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      if (!go->IsAlive() || !go->activeInHierarchy()) continue;
      if (Matches(*go, name)) return go;
      // Pushed in reverse so that the first child is popped first, giving the same order as
      // FindFirst.
      for (auto it = go->children().rbegin(); it != go->children().rend(); ++it)
        if (*it) stack.push_back(it->get());
    }
  }
  return nullptr;
}

}  // namespace engine
