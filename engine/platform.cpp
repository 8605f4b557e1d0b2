/*
 * Applies changes of resolution and quality level, and decides which links count as opened. A bad
 * resolution or link is logged and leaves the state untouched, while an out-of-range level is
 * clamped. OpenURL launches nothing here; it appends the accepted link to the list that openedUrls
 * returns.
 */
#include "engine/platform.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"

namespace engine {

void Screen::SetResolution(int newWidth, int newHeight, bool newFullScreen) {
  if (newWidth < 1 || newHeight < 1) {
    Log::Warning("[Screen] Refused resolution {}x{}", newWidth, newHeight);
    return;
  }
  // Both ratios need the old size, so they are taken before it is overwritten. Going from 1000 to
  // 500 wide halves the safe area's x and width.
  const float sx = width > 0 ? static_cast<float>(newWidth) / static_cast<float>(width) : 1;
  const float sy = height > 0 ? static_cast<float>(newHeight) / static_cast<float>(height) : 1;
  safeArea = {safeArea.x * sx, safeArea.y * sy, safeArea.width * sx, safeArea.height * sy};
  width = newWidth;
  height = newHeight;
  fullScreen = newFullScreen;
}

void QualitySettings::SetQualityLevel(int level) {
  // With six names, level 9 becomes 5. An empty list gives top -1, an upper bound std::clamp must
  // not get with 0 below it.
  const int top = static_cast<int>(names.size()) - 1;
  level_ = top < 0 ? 0 : std::clamp(level, 0, top);
}

std::string QualitySettings::levelName() const {
  if (level_ < 0 || static_cast<std::size_t>(level_) >= names.size()) return {};
  return names[static_cast<std::size_t>(level_)];
}

namespace {
// The scheme, lower-cased, when the link is "scheme://something".
std::string SchemeOf(const std::string& url) {
  const auto colon = url.find("://");
  if (colon == std::string::npos || colon == 0 || colon + 3 >= url.size()) return {};
  std::string scheme = url.substr(0, colon);
  for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return scheme;
}

bool HasControlCharacters(const std::string& url) {
  return std::any_of(url.begin(), url.end(), [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return u < 0x20 || u == 0x7f;
  });
}
}  // namespace

bool Platform::OpenURL(const std::string& url) {
  const std::string scheme = SchemeOf(url);
  if ((scheme != "http" && scheme != "https") || HasControlCharacters(url)) {
    Log::Warning("[Platform] Refused to open '{}': only http and https links are opened",
                 HasControlCharacters(url) ? std::string("<link with control characters>") : url);
    return false;
  }
  openedUrls_.push_back(url);
  Log::Info("[Platform] Opened {}", url);
  return true;
}

}  // namespace engine
