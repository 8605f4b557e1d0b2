#pragma once
// The community pages of "config_community" ({"communities": [{"name", "android_url", "ios_url"}]}),
// read in one place for every button that opens one: an entry whose name or links are not texts is
// skipped with a log line, so a broken document only hides its links.
#include <optional>
#include <string>
#include <vector>

struct CommunityLink {
  std::string name;  // "Discord", "Facebook", "Twitter"; surrounding double quotes trimmed
  std::string androidUrl;
  std::string iosUrl;
};

class CommunityLinks {
 public:
  static constexpr const char* kConfigKey = "config_community";
  // The entries of the configuration as it stands; none when it is absent or broken.
  static std::vector<CommunityLink> Read();
  // The first entry of that name.
  static std::optional<CommunityLink> Find(const std::string& name);
};
