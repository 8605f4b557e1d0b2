// The top bar's strip of level nodes of the current map (its fill is the frame's, in head_menu.cpp).
#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/resource_manager.h"
#include "core/timer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "room/head_menu.h"

namespace {

constexpr float kPassLevelDelay = 0.5f;

void ShowSprite(engine::Image* image, const std::string& path) {
  GameManager* gm = GameManager::Instance();
  if (!image || !gm || !gm->ResourceManager) return;
  // A sprite that fails to load leaves the image with its previous picture.
  if (const engine::Sprite* sprite = gm->ResourceManager->LoadSprite(path)) image->sprite = *sprite;
}

}  // namespace

// Returns null when no usable node can be made, which InitMap answers with a plain node. The slot
// must be a valid index into lsPositionMapItems, as it is used unchecked for the x position.
MapItem* HeadMenu::MakeMapItem(const std::string& templatePath, int slot) {
  if (templatePath.empty() || !_content) return nullptr;
  engine::GameObject* go = engine::Engine::Current().resources().Instantiate(templatePath, _content.Get());
  if (!go) return nullptr;
  MapItem* item = go->GetComponentInChildren<MapItem>(true);
  if (!item) {
    // An instance without a MapItem is destroyed here, because no caller would hold it and it
    // would stay on the strip.
    engine::Destroy(go);
    return nullptr;
  }
  go->transform().SetLocalPosition({static_cast<float>(lsPositionMapItems[slot]), 0, 0});
  return item;
}

void HeadMenu::InitMap() {
  for (auto& [id, item] : _mapItems)
    if (item) engine::Destroy(&item->gameObject());
  _mapItems.clear();
  // Cleared together with the nodes they point to; UpdateMap sets them again after the rebuild.
  currentMapItemChecking = nullptr;
  nextMapItemChecking = nullptr;
  UpdateCharProfileLevel();
  const GameState* state = GameManager::CurrentState();
  if (!state) return;
  ShowSprite(_currentMap.Get(), "Sprites/Maps/C" + std::to_string(state->Map));
  ShowSprite(_nextMap.Get(), "Sprites/Maps/C" + std::to_string(state->Map + 1));

  const auto rows = MainDatabase::GetLevels(state->CurrentCustomer(), state->Map);
  // A map of fewer than six levels shows its levels from the first.
  const std::size_t offset = rows.size() >= 6 && rows[5] && state->Progress >= rows[5]->ID ? 5 : 0;
  // The strip shows one of two pages. For a map with levels 11 to 20 and six slots, progress 15
  // gives offset 0 and levels 11 to 16. Progress 16 gives offset 5, so 16 becomes the first node
  // and the slot after 20 gets a plain one.
  for (std::size_t slot = 0; slot < lsPositionMapItems.size(); ++slot) {
    const std::size_t r = offset + slot;
    const LevelSet* row = r < rows.size() ? rows[r].get() : nullptr;
    MapItem* item = nullptr;
    if (row) {
      // A node takes its look from the row before its own, so the fight set on level 14 decides
      // the node of level 15. The map's first row has none before it and uses itself.
      const LevelSet* previous = rows[r > 0 ? r - 1 : 0].get();
      std::string path = _mapItemDefault;
      if (previous && previous->Minigame && !previous->Minigame->Name.empty()) {
        const auto it = _mapItem.find(previous->Minigame->Name);
        path = it != _mapItem.end() ? it->second : std::string();
      } else if (previous && !previous->TransformationPart(0).empty() && _mapItem.count("Transformation") &&
                 row->ID % 10 != 1) {
        // IDs ending in 1, such as 11 or 21, do not get here and keep the plain node.
        path = _mapItem.at("Transformation");
      }
      item = MakeMapItem(path, static_cast<int>(slot));
      if (item) {
        // The conditional yields a temporary string, which this reference keeps alive to the end
        // of the block.
        const std::string& kind = previous->Minigame ? previous->Minigame->Name : std::string();
        if (kind == "Punch") item->LoadSpritePunch(previous->Minigame->ID);
        if (kind == "Boss") item->LoadSpriteBoss(previous->Minigame->ID);
        item->gameObject().SetName(std::to_string(row->ID));
        item->SetLevel(row->ID);
        // Nodes up to and including the current level start lit, so a rebuilt strip shows the
        // levels already passed.
        if (item->activeObj) item->activeObj->SetActive(state->Progress >= row->ID);
        _mapItems.emplace_back(row->ID, item);
        continue;
      }
    }
    // Past the map's last level, or a fight without a node template: a plain "?" node.
    if (MapItem* plain = MakeMapItem(_mapItemDefault, static_cast<int>(slot))) plain->SetDefaultLevel();
    if (imgBar && imgBarEndMapBG) imgBar->sprite = imgBarEndMapBG;
  }
}

void HeadMenu::UpdateMap(int progress, bool reinit, bool isPlayAnim) {
  isFinishUpdateProgressBar = false;
  // The old target is reset before the pointers move on. Its ready mark would otherwise keep
  // UpdateMapUIProcess from filling toward it if it is chosen again.
  if (MapItem* next = nextMapItemChecking.Get()) {
    next->IsReady = false;
    next->ActiveReadyEffect(false);
  }
  // Also when the level has no node yet: the strip has moved on past its last slot.
  const bool known = std::any_of(_mapItems.begin(), _mapItems.end(), [progress](const auto& e) { return e.first == progress; });
  // Reaching the last node also rebuilds, so the strip can turn to the page that starts with this
  // level.
  if (_mapItems.empty() || progress == _mapItems.back().first || reinit || !known) InitMap();
  std::size_t index = _mapItems.size();
  for (std::size_t i = 0; i < _mapItems.size(); ++i)
    if (_mapItems[i].first == progress) {
      index = i;
      break;
    }
  // These are slots, not level IDs: on a page starting at 11, progress 13 gives {2, 3}. A level
  // without a node gives the list's size, which the fill lookup clamps.
  fillRangeVector2 = {static_cast<int>(index), static_cast<int>(index) + 1};
  currentMapItemChecking = index < _mapItems.size() ? _mapItems[index].second.Get() : nullptr;
  nextMapItemChecking = index + 1 < _mapItems.size() ? _mapItems[index + 1].second.Get() : nullptr;
  MapItem* current = currentMapItemChecking.Get();
  if (!current) return;
  // An inactive bar skips the animation, and its node is lit and reported finished at once.
  if (isPlayAnim && gameObject().activeInHierarchy()) {
    ShowPassLevelEffect(current);
    return;
  }
  if (current->activeObj) {
    current->activeObj->SetActive(true);
    current->activeObj->transform().SetLocalScale({1, 1, 1});
  }
  isFinishUpdateProgressBar = true;
}

// Lights the node in two timed steps: after kPassLevelDelay it is switched on at zero scale, and
// after timerZoomMapItem it gets full size. With both at 0.5, the finished flag is set about one
// second after the call.
void HeadMenu::ShowPassLevelEffect(MapItem* item) {
  // A newer presentation replaces a running one.
  const int run = ++passLevelRun_;
  engine::Ref<HeadMenu> self(this);
  engine::Ref<MapItem> node(item);
  Timer::DelayedCall(kPassLevelDelay, [self, node, run] {
    HeadMenu* me = self.Get();
    // Older timers are not cancelled, so each step compares its run number and gives up when a
    // newer call has raised the counter.
    if (!me || run != me->passLevelRun_) return;
    if (node && node->activeObj) {
      node->activeObj->SetActive(true);
      node->activeObj->transform().SetLocalScale({0, 0, 0});
    }
    Timer::DelayedCall(me->timerZoomMapItem, [self, node, run] {
      HeadMenu* bar = self.Get();
      if (!bar || run != bar->passLevelRun_) return;
      if (node && node->activeObj) node->activeObj->transform().SetLocalScale({1, 1, 1});
      // Set even if the node was destroyed meanwhile, so whoever waits for the strip is not held
      // up by a rebuild.
      bar->isFinishUpdateProgressBar = true;
    }, me);
  }, this);
}

