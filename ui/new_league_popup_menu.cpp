/*
 * Shows a promotion from one league to another and records the new league in the player's board
 * profile. OnSetup turns both league numbers into names with LeagueName, shows them through
 * DisplayName and stores the unaltered name. Storing comes last, so the popup is filled even when
 * there is no game state to write to.
 */
#include "ui/new_league_popup_menu.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui.h"

namespace {
constexpr int kLastLeague = static_cast<int>(LeagueIndex::Diamond_V);

std::string LeagueName(int index) {
  // The clamp comes before the cast because index plus step may pass the end: from the last league
  // with a step of 1, both labels show the last league. A negative index gives league 0.
  return std::string(ToString(static_cast<LeagueIndex>(std::clamp(index, 0, kLastLeague))));
}
}  // namespace

std::string NewLeaguePopupMenu::DisplayName(const std::string& leagueName) {
  std::string text = leagueName;
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

void NewLeaguePopupMenu::OnSetup(int titleIndex, int leagueIndex, const engine::Sprite* spriteCurLeague,
                                 const engine::Sprite* spriteNextLeague, int stepIncrease, std::function<void()> back) {
  // Shows the title at titleIndex and hides the others; an index out of range hides them all.
  for (std::size_t i = 0; i < lsTitles.size(); ++i)
    if (lsTitles[i]) lsTitles[i]->SetActive(static_cast<int>(i) == titleIndex);
  const std::string current = LeagueName(leagueIndex);
  const std::string next = LeagueName(leagueIndex + stepIncrease);
  if (txtCurLeague) txtCurLeague->SetText(DisplayName(current));
  if (txtNextLeague) txtNextLeague->SetText(DisplayName(next));
  // A null sprite leaves the image as it was.
  if (imgCurLeague && spriteCurLeague) imgCurLeague->sprite = *spriteCurLeague;
  if (imgNextLeague && spriteNextLeague) imgNextLeague->sprite = *spriteNextLeague;
  // Set before the early returns below, so the back action is in place even when nothing can be
  // stored.
  Set(nullptr, std::move(back));
  GameManager* gm = GameManager::Instance();
  GameState* state = gm ? gm->GameState : nullptr;
  if (!state) return;
  // The negative test must precede the cast to size_t below, which would turn -1 into a huge
  // index.
  if (titleIndex < 0 || titleIndex >= static_cast<int>(state->lsLeaderBoardProfile.size())) {
    engine::Log::Warning("[NewLeaguePopupMenu] No board profile {}; the league is not stored", titleIndex);
    return;
  }
  // The stored form keeps its underscores, as in "Silver_II"; the spaced form is for the labels
  // only.
  state->lsLeaderBoardProfile[static_cast<std::size_t>(titleIndex)].league = next;
}

void NewLeaguePopupMenu::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<NewLeaguePopupMenu>();
    // The order matters: a title's position here is the titleIndex that shows it, so 0 shows
    // TitlePunch, and the same index picks the board profile.
    for (const char* name : {"TitlePunch", "TitleHammer", "TitleTrivia", "TitleSubmain"})
      popup->lsTitles.emplace_back(engine::GameObject::Create(name, &root));
    popup->txtCurLeague = engine::GameObject::Create("CurLeague", &root)->AddComponent<engine::Text>();
    popup->txtNextLeague = engine::GameObject::Create("NextLeague", &root)->AddComponent<engine::Text>();
    popup->imgCurLeague = engine::GameObject::Create("CurLeagueIcon", &root)->AddComponent<engine::Image>();
    popup->imgNextLeague = engine::GameObject::Create("NextLeagueIcon", &root)->AddComponent<engine::Image>();
    auto* close = engine::GameObject::Create("Close", &root)->AddComponent<engine::Button>();
    engine::Ref<NewLeaguePopupMenu> ref(popup);
    close->onClick.Add([ref] {
      if (ref) ref->OnBack();
    });
  });
}
