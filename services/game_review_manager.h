#pragma once
// The rating prompt: "config_rating".
#include "core/remote_config_seam.h"
#include "core/singleton.h"

class GameReviewManager : public Singleton<GameReviewManager>, public RemoteConfigSeam {};
