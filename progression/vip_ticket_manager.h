#pragma once
// The VIP ticket reward: "config_vipTicket_reward".
#include "core/remote_config_seam.h"
#include "core/singleton.h"

class VipTicketManager : public Singleton<VipTicketManager>, public RemoteConfigSeam {};
