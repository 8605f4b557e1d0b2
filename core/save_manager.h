#pragma once
// Owns the player state: reads it from "game-save.json" once per run, advances it every frame and
// writes it back at the save moments and when the application goes to the background.
//
// Every write goes to a temporary file that is flushed and renamed over the save. The save being
// replaced is kept as "game-save.json.bak" at the first save of a run and then at most every
// BackupIntervalSeconds, so the backup is a complete earlier save without a second rename on every
// save of a burst. A save that cannot be read, or that lacks the
// members a game cannot do without, is moved aside (never written over nor rotated over the
// backup) and a good backup is loaded instead; a save with members that could not be read takes
// those members from a backup that reads cleanly, and is moved aside too. A failed write is logged and done again at the
// next save moment. Saving never waits on the network.
#include <memory>
#include <string>
#include <vector>

#include "core/save_file_format.h"
#include "engine/game_object.h"
#include "engine/routine.h"

class GameState;

class SaveManager : public engine::Component {
 public:
  static constexpr const char* FileName = "game-save.json";
  static constexpr const char* BackupSuffix = ".bak";
  static constexpr double DelayedSaveSeconds = 5;
  static constexpr double BackupIntervalSeconds = 10;  // unscaled

  // The single instance; on first use a persistent object "SaveManager" is created and Init runs.
  static SaveManager* Instance();
  static SaveManager* InstanceOrNull() { return s_instance; }

  // Reads the file once; later calls return the state already held.
  GameState* Init();
  // Init, then GameState::Init with the running app version (on every call).
  GameState* LoadGame();
  // Writes the state at once; false (logged) when the file could not be written.
  bool SaveGame();
  // Saves 5 seconds of game time from now, replacing any pending delayed save.
  void SaveGameRoutine();
  bool HasPendingDelayedSave() const;
  // Pushes the saved haptics, music and sound switches out (once, at start-up).
  void UpdateComponentDependence();

  static void SetIntToSettings(const std::string& key, int value);
  static int GetIntFromSettings(const std::string& key);

  GameState* State() const { return _gameState.get(); }
  // "<writable folder>/game-save.json"; empty when the engine has no writable folder.
  static std::string SavePath();
  static std::string BackupPath();
  // The last write failed and waits for the next save moment.
  bool LastSaveFailed() const { return lastSaveFailed_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  engine::Routine C_SaveGame();
  struct StateFile {
    enum Status { Missing, Unreadable, Invalid, Good } status = Missing;
    std::unique_ptr<GameState> state;  // also for an Invalid file: what it still holds
    std::string text;
    std::vector<std::string> fallbacks;  // members that kept their defaults (JSON pointers)
  };
  // The state in the file at `path` and how it read (logged).
  static StateFile ReadStateFile(const std::string& path);
  static std::unique_ptr<GameState> MendFromBackup(const std::string& path, StateFile& main);
  // The repairs every state read from a file gets (logged).
  static void Repair(GameState& state, const std::string& path);

  std::unique_ptr<GameState> _gameState;
  engine::RoutineId pendingSave_;
  bool lastSaveFailed_ = false;
  bool backupKept_ = false;     // the backup was refreshed in this run
  double backupKeptAt_ = 0;     // unscaled engine time of that
  SaveFileFormat::WrittenLists savedLists_;  // the last save's text, its lists' texts reused while unchanged
  static inline SaveManager* s_instance = nullptr;
};
