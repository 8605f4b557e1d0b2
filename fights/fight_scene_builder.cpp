/*
 * Builds in code the objects the fights run on. RegisterTemplates supplies the timing bar, the
 * punch item and the result popups; BuildFightPanels makes one hidden UI panel per fight and ties
 * its buttons to the _Minigame methods; BuildFightArea lays out the cameras, targets and special
 * moves of a 3D area. Fights look up many of these objects by name or by template path, so a name
 * changed here must change in the code that searches for it.
 */
#include "fights/fight_scene_builder.h"

#include <memory>
#include <set>
#include <string>

#include "core/hb_asset_loader.h"
#include "core/main_database.h"
#include "core/minigame_database.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/timeline.h"
#include "engine/ui/ui.h"
#include "fights/battle_pass_scene_builder.h"
#include "fights/booster.h"
#include "fights/boss.h"
#include "fights/boss_battle_pass.h"
#include "fights/check_free_ads_ui.h"
#include "fights/fight_event_relay.h"
#include "fights/fighting_popup_menu.h"
#include "fights/game_mini_manager.h"
#include "fights/punch.h"
#include "fights/timing_bar_swing.h"
#include "room/exercise.h"
#include "ui/ads_popup_menu.h"
#include "ui/button_handler.h"
#include "ui/menu_manager.h"

namespace fight_scene {

namespace {

using engine::GameObject;

GameObject* Child(GameObject& parent, const std::string& name) { return GameObject::Create(name, &parent); }


// Built on the first call and then shared, so a change to it reaches every opponent. "Idle" is
// added before the attacks because their exit transitions need a state to return to.
std::shared_ptr<const engine::AnimatorController> OpponentController() {
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle");
    AddAttackStates(*c);
    return c;
  }();
  return controller;
}


// Makes a special move with a timeline of the given length and one animation track that has no
// clips yet. The object starts inactive, so the move stays out of sight until a fight plays it.
engine::PlayableDirector* Move(GameObject& moves, const std::string& name, double seconds) {
  GameObject* move = Child(moves, name);
  auto asset = engine::TimelineAsset::Create(name, seconds);
  asset->AddTrack("Animation Track (1)", engine::TrackKind::Animation);
  auto* director = move->AddComponent<engine::PlayableDirector>();
  director->SetPlayableAsset(asset);
  move->SetActive(false);
  return director;
}

// A fighter's avatar: the fight animator, its event relay and its effect point.
void Opponent(GameObject& holder) {
  // The avatar is a child of the holder, so the holder carries the place in the arena and the
  // avatar can move within it.
  GameObject* avatar = Child(holder, "Avatar");
  auto* animator = avatar->AddComponent<engine::Animator>();
  animator->SetController(OpponentController());
  avatar->AddComponent<FightEventRelay>();
  Child(*avatar, "FXHit");
}

// The battle-pass bosses and the arena, built by the fight on first use.
void RegisterArenaTemplates(engine::Engine& engine) {
  auto& resources = engine.resources();
  for (const auto& row : MinigameDatabase::BattlePassBosses()) {
    // An empty target would register the bare folder path, and InitBoss refuses an empty name
    // anyway.
    if (!row || row->Target.empty()) continue;
    const std::string path = std::string(BossBattlePass::kArenaFolder) + row->Target;
    // Several rows may share one boss, and building the area again comes through here too; the
    // first registration stands.
    if (resources.HasTemplate(path)) continue;
    resources.RegisterTemplate(path, [](GameObject& root) {
      // The components go on the root itself, because InitBoss makes its own holder and renames
      // this instance to "Avatar". The result has the same shape as a story boss built by
      // Opponent.
      auto* animator = root.AddComponent<engine::Animator>();
      animator->SetController(OpponentController());
      root.AddComponent<FightEventRelay>();
      Child(root, "FXHit");
    });
  }
  // The path is put together from the same constants that LoadFullArena uses, and the "Crowded"
  // child is the one it searches for after building the arena.
  const std::string arena = std::string(BossBattlePass::kArenaFolder) + BossBattlePass::FullArenaObjName;
  if (!resources.HasTemplate(arena))
    resources.RegisterTemplate(arena, [](GameObject& root) { Child(root, BossBattlePass::CrowdedObjName); });
}

// The two fight cameras under "Stage", the bar's place under the player's.
void BuildStage(GameObject& area) {
  GameObject* stage = Child(area, "Stage");
  GameObject* me = Child(*stage, "CM CamP1");
  me->AddComponent<engine::VirtualCamera>();
  Child(*me, "TimingBarOffset");
  Child(*stage, "CM CamP2")->AddComponent<engine::VirtualCamera>();
}

void BuildBattleArea(GameObject& area) {
  BuildStage(area);
  GameObject* targets = Child(area, "Target");
  GameObject* dummy = Child(*targets, "BossDummy");
  // The boss stands 3 units along z, turned half a circle about y to face back towards the area's
  // origin. InitBoss copies this pose onto each boss holder.
  dummy->transform().SetLocalPosition({0, 0, 3});
  dummy->transform().SetLocalEulerAngles({0, 180, 0});
  Child(area, "LookingTarget");
  // Stays empty until LoadFullArena puts the arena instance under it.
  Child(area, "ArenaLoader");
  GameObject* moves = Child(area, "SpecialMove");
  Move(*moves, "OutroWin", 2.0);
  RegisterArenaTemplates(engine::Engine::Current());
}

void RegisterPunchTargets(engine::Engine& engine) {
  for (const auto& row : MinigameDatabase::Punches()) {
    if (!row || row->Target.empty()) continue;
    const std::string path = std::string(HBAssetLoader::kPunchTargetFolder) + row->Target;
    if (engine.resources().HasTemplate(path)) continue;
    // One model for each entry in Destroy and at least one in total: three entries give Model_0 to
    // Model_2, an empty list gives Model_0 alone. The builder runs later, so it captures this
    // count by value and does not depend on the row.
    const std::size_t stages = std::max<std::size_t>(row->Destroy.size(), 1);
    engine.resources().RegisterTemplate(path, [stages](GameObject& root) {
      auto* animator = root.AddComponent<engine::Animator>();
      animator->SetController(OpponentController());
      Child(root, "FXHit");
      for (std::size_t i = 0; i < stages; ++i) Child(root, "Model_" + std::to_string(i));
    });
  }
}

}  // namespace

engine::Text* Label(GameObject& parent, const std::string& name, const std::string& text) {
  GameObject* go = Child(parent, name);
  engine::RectOf(*go);
  auto* label = go->AddComponent<engine::Text>();
  // With no text given the label keeps the component's own default, as for values the fight fills
  // in later.
  if (!text.empty()) label->SetText(text);
  return label;
}

// The caption is a child label named "Text"; the button object itself carries the image and the
// click handler.
engine::Button* ButtonOn(GameObject& parent, const std::string& name, const std::string& caption) {
  GameObject* go = Child(parent, name);
  engine::RectOf(*go);
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  Label(*go, "Text", caption);
  return button;
}

// Built once and shared by the timing bars made from the template. The "Speed" parameter starts at
// 1.
std::shared_ptr<const engine::AnimatorController> BarController() {
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddFloat("Speed", 1);
    c->AddState("Swing", engine::AnimationClip::Create("TimingSwing", 2.0f, true));
    return c;
  }();
  return controller;
}

// Adds the fight parameters and the five attack states to a controller. Parameters already present
// are left alone, so it can extend a controller that has states and parameters of its own.
void AddAttackStates(engine::AnimatorController& c) {
  for (const char* f : {"Style2", "Hit", "HPState", "Speed"})
    if (!c.FindParameter(f)) c.AddFloat(f, 0);
  if (!c.FindParameter("Combo")) c.AddInt("Combo", 0);
  for (const char* t : {"Hited", "isDodgeLeft", "isDodgeRight"})
    if (!c.FindParameter(t)) c.AddTrigger(t);
  for (const char* b : {"isWin", "isLose"})
    if (!c.FindParameter(b)) c.AddBool(b);
  // Attacks return to the controller's own default state; "Idle" is used when it has none, and
  // must then exist in the controller.
  const std::string home = c.defaultState().empty() ? "Idle" : c.defaultState();
  for (int combo = 1; combo <= 5; ++combo) {
    const std::string name = "Attack_" + std::to_string(combo);
    // The clip grows with the combo. Combo 3 lasts three blow spacings plus the tail and sends
    // "Attack.Target" after one, two and three spacings, so each blow lands as its own hit.
    auto clip = engine::AnimationClip::Create(name, kBlowSpacing * static_cast<float>(combo) + kAttackTail);
    for (int blow = 1; blow <= combo; ++blow)
      clip->AddEvent(kBlowSpacing * static_cast<float>(blow), "AlertObservers", "Attack.Target");
    // Sent just before the end so that it still falls inside the clip. kAttackTail has to be
    // longer than 0.05, or this would come before the last blow.
    clip->AddEvent(clip->length - 0.05f, "AlertObservers", "Attack.Finished");
    c.AddState(name, clip);
    // Setting Combo to a number from 1 to 5 starts that attack from any state. The initial value 0
    // matches none of them, so the fighter rests.
    c.AddAnyStateTransition(name, {{"Combo", engine::AnimatorConditionMode::Equals, static_cast<float>(combo)}});
    c.AddExitTransition(name, home);
  }
}

void RegisterTemplates(engine::Engine& engine) {
  auto& resources = engine.resources();
  resources.RegisterTemplate(GameMiniManager::kTimingBarTemplate, [](GameObject& root) {
    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(BarController());
    GameObject* offset = Child(root, "Offset");
    GameObject* arrow = Child(*offset, "TimingArrow");
    Label(root, "Damage");
    // The swing drives the animator and the arrow made above, so both must exist before they are
    // assigned. The bar starts hidden.
    auto* swing = root.AddComponent<TimingBarSwing>();
    swing->bar = animator;
    swing->arrow = arrow;
    root.SetActive(false);
  });
  resources.RegisterTemplate(kPunchItem, [](GameObject& root) {
    // The handler gets one child for each look of the item, "Full" while it can be used and "Used"
    // afterwards.
    auto* handler = root.AddComponent<ButtonHandler>();
    handler->m_active = Child(root, "Full");
    handler->m_deactive = Child(root, "Used");
  });
  // The fight results: the claim is the popup's back, the ad its OK. The machine's win carries the
  // lucky spin, whose button reads "SPIN" while the spin is on.
  auto result = [&resources](const char* name, const char* title, const char* okName, const char* okCaption,
                             const char* backName, const char* backCaption, bool withSpin = false) {
    // The builder runs long after this function has returned, so it copies its captures. The names
    // and captions are plain pointers, which stay valid because the callers pass string literals.
    resources.RegisterTemplate(std::string(HBAssetLoader::kPopupFolder) + name,
                               [=](GameObject& root) {
                                 engine::RectOf(root).Stretch();
                                 auto* popup = root.AddComponent<AdsPopupMenu>();
                                 Label(root, "Title", title);
                                 popup->m_rewardValue = Label(root, "Reward");
                                 popup->m_rewardExtraValue = Label(root, "RewardX");
                                 // The click handlers hold a weak reference, so a click that
                                 // arrives after the popup is destroyed does nothing.
                                 engine::Ref<AdsPopupMenu> ref(popup);
                                 engine::Button* ok = ButtonOn(root, okName, okCaption);
                                 ok->onClick.Add([ref] {
                                   if (ref) ref->OnOK();
                                 });
                                 popup->reward = ok;
                                 // The badge sits on the button that offers the ad, so a player
                                 // with free ads sees the tag and the ticket count there instead
                                 // of the ad icon.
                                 auto* badge = ok->gameObject().AddComponent<CheckFreeAdsUI>();
                                 badge->adsImg = Child(ok->gameObject(), "AdIcon");
                                 badge->adsTagFreeImg = Child(ok->gameObject(), "FreeTag");
                                 badge->adsSkipTicketAmountTxt = Label(ok->gameObject(), "Tickets");
                                 popup->checkFreeAdsUI = badge;
                                 ButtonOn(root, backName, backCaption)->onClick.Add([ref] {
                                   if (ref) ref->OnBack();
                                 });
                                 if (!withSpin) return;
                                 // Must come after ButtonOn, which creates the caption label this
                                 // search is meant to find. The search includes inactive children.
                                 popup->defaultAdsContextTxt = ok->gameObject().GetComponentInChildren<engine::Text>(true);
                                 LuckySpin2D::Create(root, *popup, LuckySpinType::MINIGAME, &ok->gameObject());
                               });
  };
  result("winPopup", "YOU WIN!", "WatchAd", "GET X2", "Claim", "CLAIM");
  result("LosePopup", "YOU LOSE", "Continue", "ONE MORE TURN", "NoThanks", "NO THANKS");
  result("LoseEventPopup", "YOU LOSE", "Continue", "ONE MORE TURN", "NoThanks", "NO THANKS");
  battle_pass_scene::RegisterTemplates(engine);
  result("miniGameWinPopup", "NEW SCORE!", "WatchAd", "GET X2", "Claim", "CLAIM", /*withSpin=*/true);
}

void BuildFightPanels(MenuManager& hub, GameObject& layer) {
  for (Exercise exercise : {Exercise::Punch, Exercise::Boss, Exercise::Battle}) {
    // True for both the story boss and the battle pass; only the punch game differs, in its items
    // at the end of the loop.
    const bool boss = exercise != Exercise::Punch;
    GameObject* panel = Child(layer, exercise == Exercise::Battle ? "BattleFight" : boss ? "BossFight" : "PunchFight");
    engine::RectOf(*panel).Stretch();
    // The cast gives the two inner branches a common type, as Boss and Punch pointers do not
    // convert to each other.
    _Minigame* fight = exercise == Exercise::Battle ? panel->AddComponent<BossBattlePass>()
                       : boss                       ? static_cast<_Minigame*>(panel->AddComponent<Boss>())
                                                    : panel->AddComponent<Punch>();

    // The tap area lies under the HUD and the boosters.
    GameObject* tap = Child(*panel, kTapZone);
    engine::RectOf(*tap).Stretch();
    tap->AddComponent<engine::Image>();
    // Held as the base type, so a single handler serves the three fights and the virtual Clicked
    // picks the right action. The booster buttons below share this reference.
    engine::Ref<_Minigame> ref(fight);
    tap->AddComponent<engine::Button>()->onClick.Add([ref] {
      if (ref) ref->Clicked();
    });

    GameObject* hudObject = Child(*panel, "FightHUD");
    engine::RectOf(*hudObject);
    auto* hud = hudObject->AddComponent<FightingPopupMenu>();
    hud->isIgnoreCalculation = true;
    hud->m_Avatar = Child(*hudObject, "Avatar")->AddComponent<engine::Image>();
    hud->m_AvatarTarget = Child(*hudObject, "AvatarTarget")->AddComponent<engine::Image>();
    hud->m_HP = Label(*hudObject, "HP");
    hud->m_HPTarget = Label(*hudObject, "HPTarget");
    // Builds one health bar and stores its parts through the reference parameters, so the same
    // code fills the player's fields and the opponent's. The live and the trailing slider are
    // separate, which lets the two show different values.
    auto bar = [&](const char* name, engine::Ref<engine::Slider>& live, engine::Ref<engine::Image>& fill,
                   engine::Ref<engine::Slider>& trailing, engine::Ref<engine::Animator>& animator) {
      GameObject* go = Child(*hudObject, name);
      animator = go->AddComponent<engine::Animator>();
      live = Child(*go, "Live")->AddComponent<engine::Slider>();
      fill = Child(live->gameObject(), "Fill")->AddComponent<engine::Image>();
      trailing = Child(*go, "Trailing")->AddComponent<engine::Slider>();
    };
    bar("Bar", hud->m_HPRemainingLive, hud->m_HPImage, hud->m_HPRemaining, hud->m_Bar);
    bar("BarTarget", hud->m_HPRemainingTargetLive, hud->m_HPTargetImage, hud->m_HPRemainingTarget, hud->m_BarTarget);
    GameObject* coin = Child(*hudObject, "Coin");
    hud->m_CoinIcon = &engine::RectOf(*coin);
    hud->m_CoinText = Label(*hudObject, "Coins");
    hud->m_Level = Label(*hudObject, "Level");
    GameObject* hit = Child(*hudObject, "HitCounter");
    auto* clips = hit->AddComponent<engine::Animation>();
    // The hit counter must not play when its object is shown; it waits for an explicit call.
    clips->playAutomatically = false;
    clips->SetClip(engine::AnimationClip::Create("HitCount", 0.3f));
    hud->m_Hit = clips;
    hud->m_HitCount = Label(*hit, "Count");
    hud->m_HitLable = Label(*hit, "Label");
    hit->SetActive(false);
    hudObject->SetActive(false);
    // The fight reaches its HUD only through this reference; BossBattlePass::NewGameSetup skips
    // the opponent's display when it is not set.
    fight->m_fightingPopup = hud;

    GameObject* boosters = Child(*panel, "Boosters");
    auto* booster = boosters->AddComponent<Booster>();
    // The name serves as both object name and caption, and press is the _Minigame method called on
    // a click. The button comes back hidden, with its "Offline" mark off.
    auto button = [&](const char* name, void (_Minigame::*press)()) {
      engine::Button* b = ButtonOn(*boosters, name, name);
      b->onClick.Add([ref, press] {
        if (ref) (ref.Get()->*press)();
      });
      Child(b->gameObject(), "Offline")->SetActive(false);
      auto* badge = b->gameObject().AddComponent<CheckFreeAdsUI>();
      badge->adsImg = Child(b->gameObject(), "AdIcon");
      badge->adsTagFreeImg = Child(b->gameObject(), "FreeTag");
      badge->adsSkipTicketAmountTxt = Label(b->gameObject(), "Tickets");
      b->gameObject().SetActive(false);
      return &b->gameObject();
    };
    booster->m_health = button("HealthBooster", &_Minigame::HealthClicked);
    booster->m_damage = button("DamageBooster", &_Minigame::DamageClicked);
    fight->m_booster = booster;

    if (!boss) {
      GameObject* items = Child(*panel, "PunchItems");
      engine::RectOf(*items);
      // The cast holds because an exercise that is not a boss fight was given a Punch component
      // above.
      static_cast<Punch*>(fight)->m_content = items;
    }
    // Panels start hidden and are found through the hub's map by exercise, so each exercise needs
    // its own entry.
    panel->SetActive(false);
    hub.m_minigames[exercise] = panel;
  }
}

void BuildFightArea(GameObject& area, bool boss) {
  engine::Engine& engine = engine::Engine::Current();
  // The battle-pass area is known by its name, and the boss flag plays no part in it. It returns
  // early because BuildBattleArea makes its own stage and targets, which would otherwise exist
  // twice.
  if (area.name() == "Battle") {
    BuildBattleArea(area);
    return;
  }
  BuildStage(area);
  GameObject* targets = Child(area, "Target");
  GameObject* moves = Child(area, "SpecialMove");
  Move(*moves, "Intro", 1.0);
  // The punch game needs only the stage and the intro here; its targets are registered as
  // templates instead of being placed in the area.
  if (!boss) {
    RegisterPunchTargets(engine);
    return;
  }
  // Left at the origin, unlike the battle pass's dummy, since each holder below is given its pose
  // directly.
  Child(*targets, "BossDummy");
  Child(area, "LookingTarget");
  Move(*moves, "OutroWin", 2.0);
  Move(*moves, "LastHit", 1.5);
  // A set, because story and tutorial rows can name the same boss and each name should get a
  // single holder.
  std::set<std::string> names;
  for (const auto& row : MinigameDatabase::Bosses())
    if (row) names.insert(row->Target);
  for (const auto& row : MainDatabase::GetAllTutorialBosses())
    if (row) names.insert(row->Target);
  for (const std::string& name : names) {
    if (name.empty()) continue;
    GameObject* holder = Child(*targets, name);
    holder->transform().SetLocalPosition({0, 0, 3});
    holder->transform().SetLocalEulerAngles({0, 180, 0});
    Opponent(*holder);
    // Every boss is built up front but hidden, so the area shows none until a fight switches one
    // on.
    holder->SetActive(false);
  }
}

}  // namespace fight_scene
