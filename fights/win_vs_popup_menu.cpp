/*
 * Builds the victory popup's template: a title and two buttons that pass their presses to the
 * confirm popup's OnOK and OnBack.
 */
#include "fights/win_vs_popup_menu.h"

#include "engine/engine.h"
#include "engine/ui/ui.h"

void WinVSPopupMenu::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<WinVSPopupMenu>();
    GameObject::Create("Title", &root)->AddComponent<engine::Text>()->SetText("VICTORY!");
    engine::Ref<WinVSPopupMenu> ref(popup);
    // The helper borrows root only while the template is built; the presses fire later, so they
    // hold a Ref and check it.
    auto button = [&root](const char* name, const char* caption, std::function<void()> press) {
      GameObject* go = GameObject::Create(name, &root);
      GameObject::Create("Label", go)->AddComponent<engine::Text>()->SetText(caption);
      go->AddComponent<engine::Button>()->onClick.Add(std::move(press));
    };
    button("WinVSContinue", "CONTINUE", [ref] {
      if (ref) ref->OnOK();
    });
    button("WinVSClose", "X", [ref] {
      if (ref) ref->OnBack();
    });
  });
}
