#pragma once
// The trivia quiz manager: "config_trivia", "config_trivia_minigame"; its start hook is empty.
#include "core/remote_config_seam.h"
#include "core/singleton.h"

class TriviaManager : public Singleton<TriviaManager>, public RemoteConfigSeam, public StartHookSeam {};
