/*
 * Read fetches and parses the configuration anew on each call, so nothing is cached between calls.
 * Empty text gives an empty list silently, a malformed document gives one with a warning, and a
 * bad entry costs only itself.
 */
#include "core/community_links.h"

#include "core/remote_config_reader.h"
#include "engine/json_fields.h"
#include "engine/json_parse.h"
#include "engine/log.h"

std::vector<CommunityLink> CommunityLinks::Read() {
  std::vector<CommunityLink> links;
  const std::string text = RemoteConfigReader::ValueOf(kConfigKey);
  if (text.empty()) return links;
  const nlohmann::json doc = engine::ParseJson(text);
  const auto list = doc.is_object() ? doc.find("communities") : doc.end();
  // The object test comes first, so the iterator is dereferenced only after a successful lookup.
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    engine::Log::Warning("[Community] \"{}\" has no list \"communities\"; its links are hidden", kConfigKey);
    return links;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    CommunityLink link;
    engine::JsonFields f((*list)[i]);
    f.Text("name", link.name).Text("android_url", link.androidUrl).Text("ios_url", link.iosUrl);
    if (!f.ok()) {
      engine::Log::Warning("[Community] \"{}\": community {} skipped ({})", kConfigKey, i, f.error());
      continue;
    }
    // Two characters at least, or a lone quote would match as both ends.
    if (link.name.size() >= 2 && link.name.front() == '"' && link.name.back() == '"')
      link.name = link.name.substr(1, link.name.size() - 2);
    links.push_back(std::move(link));
  }
  return links;
}

std::optional<CommunityLink> CommunityLinks::Find(const std::string& name) {
  for (CommunityLink& link : Read())
    if (link.name == name) return std::move(link);
  return std::nullopt;
}
