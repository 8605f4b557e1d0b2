#pragma once
// A configuration bundle as the data tables read it: named text documents. The content service
// opens bundles from the "Bundles" folder; tests build them in memory.
#include <map>
#include <optional>
#include <string>
#include <string_view>

class AssetBundle {
 public:
  AssetBundle() = default;
  explicit AssetBundle(std::map<std::string, std::string, std::less<>> documents) : documents_(std::move(documents)) {}

  bool Contains(std::string_view name) const { return documents_.find(name) != documents_.end(); }
  // The document's text, or nothing when the bundle has no document of that name.
  std::optional<std::string> LoadText(std::string_view name) const {
    const auto it = documents_.find(name);
    if (it == documents_.end()) return std::nullopt;
    return it->second;
  }
  void SetText(std::string name, std::string text) { documents_[std::move(name)] = std::move(text); }

 private:
  std::map<std::string, std::string, std::less<>> documents_;
};
