#pragma once
// The templates of the shell's own popups: the loading popup, the purchase notices (which also
// carry the alerts), the connection popup and the small generic popups.
namespace engine {
class Engine;
}  // namespace engine

namespace shell_popups {

void RegisterTemplates(engine::Engine& engine);

// Template paths of the generic popups.
inline constexpr const char* kClaimed = "Prefabs/Popup/ClaimedPopup";
inline constexpr const char* kInfo = "Prefabs/Popup/InfoPopup";
inline constexpr const char* kError = "Prefabs/Popup/ErrorPopup";
inline constexpr const char* kRewarded = "Prefabs/Popup/RewardedPopup";
inline constexpr const char* kTextTimer = "Prefabs/Popup/TextTimerPopup";
inline constexpr const char* kPresentationEvent = "Prefabs/Popup/PresentationEventPopup";

}  // namespace shell_popups
