/*
 * Static helpers that turn a message into one engine log call, some of them first wrapping it in
 * colour markup through Colored and LogColor::Hex.
 */
#include "core/hb_logger.h"

#include <fmt/format.h>

#include "engine/log.h"

std::string LogColor::Hex() const { return fmt::format("{:02X}{:02X}{:02X}", r, g, b); }

std::string HBLogger::Colored(const std::string& mess, LogColor color) {
  return fmt::format("<color=#{}>{}</color>", color.Hex(), mess);
}

// The message goes in as an argument, not as the format, so braces in its text print as they are.
void HBLogger::LogDebug(const std::string& mess) { engine::Log::Debug("{}", mess); }
void HBLogger::LogDebugColor(const std::string& mess) { engine::Log::Debug("<color=#FFA600>{}</color>", mess); }
void HBLogger::LogDebug(const std::string& mess, LogColor color) { engine::Log::Debug("{}", Colored(mess, color)); }
void HBLogger::LogWarning(const std::string& mess) { engine::Log::Warning("{}", mess); }
void HBLogger::LogError(const std::string& mess) { engine::Log::Error("{}", mess); }
// Only the message is coloured, with 00FF00; the "IAP | " prefix stays outside the tags.
void HBLogger::LogIAP(const std::string& mess) { engine::Log::Debug("IAP | {}", Colored(mess, {0x00, 0xFF, 0x00})); }
void HBLogger::LogTemporaryChannel(const std::string& channelName, const std::string& mess) {
  engine::Log::Debug("#{}# {}", channelName, mess);
}
void HBLogger::LogTemporaryChannel(const std::string& channelName, const std::string& mess, LogColor color) {
  engine::Log::Debug("#{}# {}", channelName, Colored(mess, color));
}
