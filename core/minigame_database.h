#pragma once
// The fight tables: punching-target practice rows ("Punch"), story bosses ("Boss"), battle-pass
// bosses ("Boss_Battle_Pass_Xmas") and the battle-pass ladder ("BattlePass_Xmas"). Rows are
// text-driven: every value is read as text and parsed in the invariant culture.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math.h"
#include "core/asset_bundle.h"

// Fields shared by the three fight rows. Only HP and Damage are meant to change after loading.
class MinigameDataSet {
 public:
  // Throws std::invalid_argument for an id or a required integer that does not parse.
  MinigameDataSet(const std::string& id, std::string avatar, std::string target, const std::string& hp,
                  const std::string& targetHP, const std::string& damage, const std::string& targetDamage,
                  const std::string& coinRandom, const std::string& coinReward);
  virtual ~MinigameDataSet() = default;

  int ID = 0;
  std::string Avatar;  // portrait: "Sprites/Avatars/" + Avatar
  std::string Target;  // opponent model name
  int HP = 0;          // the player's hit points for this fight
  int TargetHP = 0;
  engine::Vec2 Damage;        // the player's damage range (min x, max y)
  engine::Vec2 TargetDamage;  // the opponent's damage range
  engine::Vec2 CoinRandom;
  int CoinReward = 0;

  // A row id as written in a member name: "12", "12.0" and "12,0" give 12.
  static int ParseId(const std::string& text);
  // A required integer text; throws std::invalid_argument naming `field`.
  static int RequiredInt(const std::string& text, const char* field);
};

class PunchDataSet : public MinigameDataSet {
 public:
  PunchDataSet(const std::string& id, const std::string& turns, const std::string& target, const std::string& damage,
               const std::string& hp, const std::string& targetHP, const std::string& destroy,
               const std::string& coinRandom, const std::string& coinReward);

  int Turns = 0;
  std::vector<int> Destroy;  // damage thresholds of the target's destruction stages
};

class BossDataSet : public MinigameDataSet {
 public:
  BossDataSet(const std::string& id, const std::string& target, const std::string& hp, const std::string& targetHP,
              const std::string& damage, const std::string& targetDamage, const std::string& coinRandom,
              const std::string& coinReward, std::string type, const std::string& targetAttackRatio,
              const std::string& targetAttackDelta);

  std::string _type;
  // Band weights, five per boss attack, and the five per-band steps once they run out. An empty
  // text gives no list at all.
  std::optional<std::vector<int>> TargetAttackRatio;
  std::optional<std::vector<int>> TargetAttackDelta;
};

class BossBattlePassDataSet : public MinigameDataSet {
 public:
  BossBattlePassDataSet(const std::string& id, std::string avatar, std::string target, const std::string& stage,
                        const std::string& level, std::string name, std::string flag, const std::string& damage,
                        const std::string& hp, const std::string& targetDamage, const std::string& targetHP,
                        const std::string& targetAttackRatio, const std::string& targetAttackDelta);

  int Level = 0;
  std::string Name;
  std::string Flag;
  std::vector<std::string> _stage;  // arena pieces of the fight
  std::vector<int> TargetAttackRatio;
  std::vector<int> TargetAttackDelta;
};

// One rung of the battle pass: its boss and two rewards "avatar:icon:kind:parameter:amount".
class BattlePassDataSet {
 public:
  BattlePassDataSet(int id, int bossID, const std::string& freeReward, const std::string& vipReward);

  int ID = 0;
  int BossID = 0;

  std::string FreeRewardAvatar() const { return Part(free_, 0); }
  std::string FreeRewardIcon() const { return Part(free_, 1); }
  std::string TypeOfFreeReward() const { return Part(free_, 2); }
  std::string TypeOfFreeRewardValue() const { return Part(free_, 3); }
  double FreeRewardValue() const { return Amount(free_); }
  std::string VipRewardAvatar() const { return Part(vip_, 0); }
  std::string VipRewardIcon() const { return Part(vip_, 1); }
  std::string TypeOfVipReward() const { return Part(vip_, 2); }
  std::string TypeOfVipRewardValue() const { return Part(vip_, 3); }
  double VipRewardValue() const { return Amount(vip_); }

 private:
  // A missing part reads as no text and an amount that is no number as 0.
  static std::string Part(const std::vector<std::string>& parts, std::size_t index);
  static double Amount(const std::vector<std::string>& parts);
  std::vector<std::string> free_;
  std::vector<std::string> vip_;
};

class MinigameDatabase {
 public:
  using Finish = std::function<void()>;

  static void LoadPunchDatabase(const std::string& name, const AssetBundle* bundle, Finish finish = nullptr);
  static void LoadBossDatabase(const std::string& name, const AssetBundle* bundle, Finish finish = nullptr);
  static void LoadBossBattlePassDatabase(const std::string& name, const AssetBundle* bundle, Finish finish = nullptr);
  static void LoadBattlePassDatabase(const std::string& name, const AssetBundle* bundle, Finish finish = nullptr);

  // Builds one story-boss row from its member name and value (also the main table's tutorial bosses).
  static std::shared_ptr<BossDataSet> BuildBoss(const std::string& key, const nlohmann::ordered_json& row);

  // The table's own row (shared by every caller until the next load); nullptr when none.
  static std::shared_ptr<PunchDataSet> GetPunch(int id);
  // A fresh copy of the story boss loaded at start-up (from the bundle when it had one), so a
  // fight that changes HP or Damage never changes the next fight's row; nullptr when none.
  static std::shared_ptr<BossDataSet> GetBoss(int id);
  // The row of that id, else the row with the highest id; nullptr when the table is empty.
  static std::shared_ptr<BossBattlePassDataSet> GetBossBattlePass(int id);
  // The highest battle-pass boss id; 0 when the table is empty (ids start at 1).
  static int GetHighestBossBattlePassId();
  static std::shared_ptr<BattlePassDataSet> GetBattlePass(int id);
  static const std::vector<std::shared_ptr<BattlePassDataSet>>& GetAllBattlePasses() { return _battle_pass; }
  // How many battle-pass bosses in a row the character could beat, the current one included;
  // 0 when there are no battle-pass bosses.
  static int GetBeatableNumberOfBattlePassBoss(int mcHealth, float mcDamage, int currentBattlePassBossID);

  static const std::vector<std::shared_ptr<PunchDataSet>>& Punches() { return _punches; }
  static const std::vector<std::shared_ptr<BossDataSet>>& Bosses() { return _bosses; }
  static const std::vector<std::shared_ptr<BossBattlePassDataSet>>& BattlePassBosses() { return _bosses_battle_pass; }

 private:
  static int CalculateNumberOfBeatableBattlePassBoss(int mcHealth, float mcDamage, int currentBattlePassBossID,
                                                     int count);

  static inline std::vector<std::shared_ptr<PunchDataSet>> _punches;
  static inline std::vector<std::shared_ptr<BossDataSet>> _bosses;
  static inline std::vector<std::shared_ptr<BossBattlePassDataSet>> _bosses_battle_pass;
  static inline std::vector<std::shared_ptr<BattlePassDataSet>> _battle_pass;
};

