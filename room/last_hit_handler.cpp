/*
 * Puts the fighter and the boss under the cutscene's parents, each pair on its own, so a missing
 * boss does not hold back the fighter.
 */
#include "room/last_hit_handler.h"

void LastHitHandler::SetLastHitTimeline(engine::GameObject* character, engine::GameObject* boss) {
  if (character && characterParent) {
    character->transform().SetParent(&characterParent->transform(), true);
    character->transform().SetLocalRotation(engine::Quat::Identity());
  }
  if (boss && bossParent) {
    boss->transform().SetParent(&bossParent->transform(), true);
    boss->transform().SetLocalRotation(engine::Quat::Identity());
  }
}
