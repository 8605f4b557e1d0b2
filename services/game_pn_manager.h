#pragma once
// Local notifications: rebuilt from "config_pn".
#include "core/remote_config_seam.h"
#include "core/singleton.h"

class GamePNManager : public Singleton<GamePNManager>, public RemoteConfigSeam {};
