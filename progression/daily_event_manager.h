#pragma once
// The daily reward calendar: "config_daily_reward".
#include "core/remote_config_seam.h"
#include "core/singleton.h"

class DailyEventManager : public Singleton<DailyEventManager>, public RemoteConfigSeam, public StartHookSeam {};
