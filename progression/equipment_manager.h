#pragma once
// Equipment and outfits: "config_equipment", "config_outfit".
#include "core/remote_config_seam.h"
#include "core/singleton.h"

class EquipmentManager : public Singleton<EquipmentManager>, public RemoteConfigSeam {};
