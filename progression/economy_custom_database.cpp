/*
 * Looks up the hooks of a node in a static table, so the returned pointer stays valid after the
 * call.
 */
#include "progression/economy_custom_database.h"

#include "engine/tween.h"

const std::map<std::string, EconomyCustomAction>& EconomyCustomDatabase::Table() {
  static const std::map<std::string, EconomyCustomAction> table = {
      {kFaceSkinNode, EconomyCustomAction{[](int) {}, [](int) {}, [](int) {},
                                          [] {
                                            // Copied because faceRoot may be reassigned while the
                                            // tween runs.
                                            engine::Ref<engine::Animator> face = faceRoot;
                                            if (!face) return;
                                            // Moves "Happy" from its current value to 1. Both
                                            // lambdas test the face on each call, as it may
                                            // disappear midway.
                                            engine::Tweens::To<float>(
                                                [face] { return face ? face->GetFloat("Happy") : 1.0f; },
                                                [face](float v) { if (face) face->SetFloat("Happy", v); }, 1.0f,
                                                0.5f);
                                          }}}};
  return table;
}

const EconomyCustomAction* EconomyCustomDatabase::Get(const std::string& node) {
  const auto& table = Table();
  const auto it = table.find(node);
  return it == table.end() ? nullptr : &it->second;
}
