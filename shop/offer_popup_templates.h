#pragma once
// The templates of the offer popups the popup hub opens by name: remove ads and the no-ads
// subscription (main and notice), the gold membership with its daily reward, the subscription's
// renewal reward, the starter, epic, legendary and sale-combo packs, the cat offer and the VIP ticket.
namespace engine {
class Engine;
}  // namespace engine

namespace offer_popups {

void RegisterTemplates(engine::Engine& engine);

}  // namespace offer_popups
