/*
 * Draws one leaderboard row and builds the template it is created from. OnSetupItem fills in the
 * profile and hands over to ChangeRank, which can also be called alone when a row moves, because
 * it resets the medal, rank text and colours together. The animation and the two effect objects
 * are separate: they stay as they are until PlayAnimation, PlayEffectNoChangeRank or DisableEffect
 * changes them.
 */
#include "fights/leader_board_item.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/animation_clip.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace {
std::string Upper(std::string text) {
  // The character is taken as unsigned because std::toupper is undefined for negative values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}
}  // namespace

void LeaderBoardItem::ShowFlag(const engine::Sprite* flag) {
  if (!imgFlag) return;
  // A null flag clears the sprite, so a reused row cannot keep the previous profile's flag.
  imgFlag->sprite = flag ? std::optional<engine::Sprite>(*flag) : std::nullopt;
  imgFlag->SetNativeSize();
}

void LeaderBoardItem::OnSetupItem(const LeaderBoardProfile& profile, bool isMine, int indexRank,
                                  const engine::Sprite* flag) {
  ShowFlag(flag);
  if (txtName) txtName->SetText(Upper(profile.name));
  if (txtScore) txtScore->SetText(std::to_string(profile.score));
  ChangeRank(isMine, indexRank);
}

void LeaderBoardItem::ChangeRank(bool isMine, int indexRank) {
  if (goHighLight) goHighLight->SetActive(isMine);
  // Only the remembered medal is switched off, so the medals have to start inactive, as the
  // template leaves them. Without this step a row moving from first to second would show two.
  if (curMedal_) curMedal_->SetActive(false);
  curMedal_ = nullptr;
  // indexRank counts from 0. With three medals, 0 to 2 show a medal and hide the rank text, while
  // 3 shows "4.". An empty medal slot falls back to the text.
  const bool medal = indexRank >= 0 && indexRank < static_cast<int>(lsMedals.size()) && lsMedals[indexRank];
  if (medal) {
    curMedal_ = lsMedals[indexRank];
    curMedal_->SetActive(true);
  }
  if (txtRank) {
    txtRank->gameObject().SetActive(!medal);
    txtRank->SetText(std::to_string(indexRank + 1) + ".");
  }
  const engine::Color white = engine::Color::White();
  if (imgBG) imgBG->color = isMine ? colorBG : white;
  for (engine::Text* text : {txtName.Get(), txtRank.Get(), txtScore.Get()})
    if (text) text->color = isMine ? white : colorText;
}

void LeaderBoardItem::PlayAnimation(bool isMine) {
  if (animation) animation->Play(isMine ? "SlotPlayer" : "SlotRank");
  // Only the player's row gets the new-rank effect, and it stays on until DisableEffect.
  if (isMine && goNewRank) goNewRank->SetActive(true);
}

void LeaderBoardItem::DisableAnimmation() {
  if (animation) animation->Stop();
}

void LeaderBoardItem::PlayEffectNoChangeRank() {
  if (goNoRank) goNoRank->SetActive(true);
}

void LeaderBoardItem::UpdateName(const std::string& name, const engine::Sprite* flag) {
  if (txtName) txtName->SetText(Upper(name));
  ShowFlag(flag);
}

void LeaderBoardItem::DisableEffect() {
  if (goNoRank) goNoRank->SetActive(false);
  if (goNewRank) goNewRank->SetActive(false);
}

void LeaderBoardItem::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    auto* item = root.AddComponent<LeaderBoardItem>();
    item->imgBG = root.AddComponent<engine::Image>();
    item->goHighLight = GameObject::Create("HighLight", &root);
    item->txtRank = GameObject::Create("Rank", &root)->AddComponent<engine::Text>();
    // Creation order matters: lsMedals is indexed by rank, so "Medal1" must be at index 0.
    for (int i = 0; i < kMedals; ++i) {
      item->lsMedals.emplace_back(GameObject::Create("Medal" + std::to_string(i + 1), &root));
      item->lsMedals.back()->SetActive(false);
    }
    item->imgFlag = GameObject::Create("Flag", &root)->AddComponent<engine::Image>();
    item->txtName = GameObject::Create("Name", &root)->AddComponent<engine::Text>();
    item->txtScore = GameObject::Create("Score", &root)->AddComponent<engine::Text>();
    item->goNewRank = GameObject::Create("NewRank", &root);
    item->goNoRank = GameObject::Create("NoRank", &root);
    item->goNewRank->SetActive(false);
    item->goNoRank->SetActive(false);
    GameObject* container = GameObject::Create("Container", &root);
    item->animation = container->AddComponent<engine::Animation>();
    // Keeps the clips from starting with the object; PlayAnimation picks one by the names added
    // below.
    item->animation->playAutomatically = false;
    item->animation->AddClip(engine::AnimationClip::Create("SlotPlayer", 0.5));
    item->animation->AddClip(engine::AnimationClip::Create("SlotRank", 0.3));
  });
}
