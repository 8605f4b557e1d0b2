#pragma once
// The templates of the offer popups the popup hub opens by name: remove ads and the no-ads
// subscription (main and notice), the gold membership with its daily reward, the subscription's
// renewal reward, the starter, epic, legendary and sale-combo packs, the cat offer and the VIP ticket.
#include "engine/engine.h"

namespace offer_popups {

void RegisterTemplates(engine::Engine& engine);

}  // namespace offer_popups
