#pragma once
// A configuration bundle as the data tables read it: named text documents.
//
// On disk a bundle is one JSON object:
//   {"bundle": 1, "entries": {"Equipment": <table>, "C1_A": "<table as text>", ...}}
// An entry's value is its document, either as a JSON string holding the text or as the JSON
// value itself. Entry names are plain asset names: a name with a path separator, "..", a drive
// prefix or a control character makes the whole bundle unreadable.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AssetBundle {
 public:
  static constexpr int kFormatVersion = 1;

  AssetBundle() = default;
  explicit AssetBundle(std::map<std::string, std::string, std::less<>> documents) : documents_(std::move(documents)) {}

  // Reads a bundle file's bytes; nullptr with `error` saying why when they are not a bundle.
  static std::shared_ptr<AssetBundle> Parse(std::string_view bytes, std::string& error);
  // The bundle's bytes in the format above (tools and tests write bundles with it).
  std::string Serialize() const;
  // Whether `name` may name an entry.
  static bool IsValidEntryName(std::string_view name);

  bool Contains(std::string_view name) const { return documents_.find(name) != documents_.end(); }
  // The document's text, or nothing when the bundle has no document of that name.
  std::optional<std::string> LoadText(std::string_view name) const {
    const auto it = documents_.find(name);
    if (it == documents_.end()) return std::nullopt;
    return it->second;
  }
  void SetText(std::string name, std::string text) { documents_[std::move(name)] = std::move(text); }
  std::size_t size() const { return documents_.size(); }
  // The entry names in order (a scene bundle's entries are its scenes).
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, text] : documents_) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, std::string, std::less<>> documents_;
};
