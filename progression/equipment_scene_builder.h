#pragma once
// The equipment screens' templates (the screen, its cells, the gym-bag opening and the item
// card), the catalogue pictures and the equipment camera: what the scene sets up with them.
namespace engine {
class Engine;
}  // namespace engine

class EquipmentManager;

void RegisterEquipmentTemplates(engine::Engine& engine);
// The camera that renders one item model for the cards, with the node the models go under.
void BuildEquipmentCamera(EquipmentManager& manager);
