#pragma once
// The tutorial's screen objects in the game scene: the pointer overlay, the two dialogue boxes
// with the prologue's skip button, and the director's lookup roots. The overlay and the boxes
// sit last under the main canvas, so while one shows, only what it holds takes a tap.
namespace engine {
class GameObject;
}
class GameTutorialManager;

void BuildTutorialScreens(engine::GameObject& canvas, GameTutorialManager& director);
