#include "core/save_manager.h"

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/save_file_format.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

SaveManager* SaveManager::Instance() {
  if (s_instance) return s_instance;
  engine::GameObject* go = engine::GameObject::Create("SaveManager");
  engine::DontDestroyOnLoad(go);
  SaveManager* manager = go->AddComponent<SaveManager>();
  s_instance = manager;  // also when the engine defers Awake (inside a scene build)
  manager->Init();
  return manager;
}

void SaveManager::Awake() {
  if (s_instance && s_instance != this) {
    engine::Destroy(&gameObject());
    return;
  }
  s_instance = this;
}

void SaveManager::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

std::string SaveManager::SavePath() {
  const std::string& folder = engine::Engine::Current().application().persistentDataPath;
  return folder.empty() ? std::string() : folder + "/" + FileName;
}

std::string SaveManager::BackupPath() {
  const std::string path = SavePath();
  return path.empty() ? path : path + BackupSuffix;
}

SaveManager::StateFile SaveManager::ReadStateFile(const std::string& path) {
  StateFile file;
  if (!engine::files::Exists(path)) return file;
  const auto text = engine::files::ReadFile(path);
  std::string error = "the file cannot be read";
  std::string invalid;
  if (text) {
    file.state = SaveFileFormat::Read(*text, &error, &invalid, &file.fallbacks);
    file.text = *text;
  }
  if (!file.state) {
    file.status = StateFile::Unreadable;
    engine::Log::Error("[SaveManager] {} is unreadable ({}).", path, error);
    return file;
  }
  file.status = invalid.empty() ? StateFile::Good : StateFile::Invalid;
  if (!invalid.empty()) engine::Log::Error("[SaveManager] {} fails validation: {}.", path, invalid);
  Repair(*file.state, path);
  return file;
}

void SaveManager::Repair(GameState& state, const std::string& path) {
  const int repaired = state.RepairWalletMoney();
  if (repaired > 0) engine::Log::Warning("[SaveManager] Repaired the money of {} wallet(s) in {}.", repaired, path);
  if (state.RepairLevelAndMap() > 0) engine::Log::Warning("[SaveManager] Repaired the level or map in {}.", path);
  state.RepairTasks();
}

// The save, else a good backup, else whatever the damaged files still hold; a file that failed is
// kept aside so no rotation ever puts it over the backup.
GameState* SaveManager::Init() {
  if (_gameState) return _gameState.get();
  const std::string path = SavePath();
  if (!path.empty()) {
    StateFile main = ReadStateFile(path);
    if (main.status == StateFile::Good && !main.fallbacks.empty()) {
      _gameState = MendFromBackup(path, main);
    } else if (main.status == StateFile::Good) {
      _gameState = std::move(main.state);
    } else {
      if (main.status != StateFile::Missing) {
        const std::string aside = engine::files::KeepAside(path);
        engine::Log::Error("[SaveManager] Kept the damaged save as {}; trying the backup.", aside);
      }
      const std::string backupPath = BackupPath();
      StateFile backup = ReadStateFile(backupPath);
      if (backup.status == StateFile::Good) {
        _gameState = std::move(backup.state);
        engine::Log::Warning("[SaveManager] Restored the state from the backup {}.", backupPath);
      } else {
        if (backup.status != StateFile::Missing)
          engine::Log::Error("[SaveManager] Kept the damaged backup as {}.", engine::files::KeepAside(backupPath));
        // Neither passes: keep what the damaged save (or backup) still holds over a new game.
        _gameState = main.state ? std::move(main.state) : std::move(backup.state);
        if (_gameState) engine::Log::Warning("[SaveManager] Loaded what the damaged save still holds.");
      }
    }
  }
  if (!_gameState) _gameState = std::make_unique<GameState>();
  if (GameManager* gm = GameManager::Instance()) gm->GameState = _gameState.get();
  return _gameState.get();
}

// A save that reads but lost members to their defaults: each such member is taken from a backup
// that reads cleanly, and the damaged file is kept aside, so the next save never rotates it over
// the backup.
std::unique_ptr<GameState> SaveManager::MendFromBackup(const std::string& path, StateFile& main) {
  std::unique_ptr<GameState> state = std::move(main.state);
  StateFile backup = ReadStateFile(BackupPath());
  if (backup.status == StateFile::Good && backup.fallbacks.empty()) {
    std::vector<std::string> taken;
    if (auto mended = SaveFileFormat::Mend(main.text, backup.text, main.fallbacks, taken)) {
      for (const std::string& place : taken)
        engine::Log::Warning("[SaveManager] Save member {} was damaged; took the backup's value.", place);
      if (!taken.empty()) {
        state = std::move(mended);
        Repair(*state, path);
      }
    }
  }
  const std::size_t kept = main.fallbacks.size();
  engine::Log::Warning("[SaveManager] {} member(s) of {} could not be read; kept the file aside as {}.", kept, path,
                       engine::files::KeepAside(path));
  return state;
}

GameState* SaveManager::LoadGame() {
  GameState* state = Init();
  state->Init(engine::Engine::Current().application().version);
  return state;
}

bool SaveManager::SaveGame() {
  if (!_gameState) return false;
  const std::string path = SavePath();
  if (path.empty()) {
    engine::Log::Debug("[SaveManager] No writable folder; the state is kept in memory only.");
    return false;
  }
  const std::string& text = SaveFileFormat::Write(*_gameState, savedLists_);
  // The save being replaced becomes the backup; the write itself is atomic, so at every moment a
  // complete save is on disk.
  const double now = engine::Time::unscaledTime();
  if ((!backupKept_ || now - backupKeptAt_ >= BackupIntervalSeconds) && engine::files::Exists(path)) {
    if (engine::files::Rename(path, BackupPath())) {
      backupKept_ = true;
      backupKeptAt_ = now;
    } else {
      engine::Log::Warning("[SaveManager] Could not keep the previous save as {}.", BackupPath());
    }
  }
  // The bytes are synced before the rename and the folder after it, so a power cut never takes
  // back a save the game went on from (a purchase granted, a reward claimed).
  if (!engine::files::WriteFileAtomic(path, text)) {
    lastSaveFailed_ = true;
    engine::Log::Error("[SaveManager] Saving to {} failed; it is retried at the next save.", path);
    return false;
  }
  if (lastSaveFailed_) engine::Log::Info("[SaveManager] Saved to {} after an earlier failure.", path);
  lastSaveFailed_ = false;
  return true;
}

engine::Routine SaveManager::C_SaveGame() {
  co_await engine::WaitSeconds{DelayedSaveSeconds};
  pendingSave_ = {};
  SaveGame();
}

void SaveManager::SaveGameRoutine() {
  if (pendingSave_.Valid()) StopRoutine(pendingSave_);
  pendingSave_ = StartRoutine(C_SaveGame());
}

bool SaveManager::HasPendingDelayedSave() const { return pendingSave_.Valid() && IsRoutineRunning(pendingSave_); }

void SaveManager::Update() {
  if (GameManager::Instance() && _gameState) _gameState->Update();
}

void SaveManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (ads && ads->isAdShowing) return;
  SaveGame();
}

void SaveManager::UpdateComponentDependence() {
  if (!_gameState) return;
  // The haptics and sound managers listen to the state's setting event.
  _gameState->SettingChanged.Invoke(PlayerSetting::Vibration, _gameState->_vibrationSetting);
  _gameState->SettingChanged.Invoke(PlayerSetting::Music, _gameState->_musicSetting);
  _gameState->SettingChanged.Invoke(PlayerSetting::Sound, _gameState->_soundSetting);
}

void SaveManager::SetIntToSettings(const std::string& key, int value) {
  engine::Engine::Current().settings().SetInt(key, value);
}

int SaveManager::GetIntFromSettings(const std::string& key) { return engine::Engine::Current().settings().GetInt(key, 0); }
