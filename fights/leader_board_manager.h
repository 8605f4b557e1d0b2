#pragma once
// Leagues and leaderboards: the start hook loads the seed table; "config_leaderboard".
#include "core/remote_config_seam.h"
#include "core/singleton.h"

class LeaderBoardManager : public Singleton<LeaderBoardManager>, public RemoteConfigSeam, public StartHookSeam {};
