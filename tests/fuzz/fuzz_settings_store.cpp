// The settings store: any "settings.json" opens without losing the entries that read, and what
// the store writes it reads back whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/files.h"
#include "engine/settings_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SharedEngine();
  const std::string dir = fuzz::ScratchFolder("settings");
  const std::string path = dir + "/settings.json";
  engine::files::WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size));
  engine::SettingsStore store;
  store.Open(dir);
  store.SetInt("fuzz_marker", 1);  // forces a write of everything that was read
  fuzz::Check(store.Save(), "the store writes");
  const std::string written = *engine::files::ReadFile(path);
  engine::SettingsStore reopened;
  reopened.Open(dir);
  reopened.SetInt("fuzz_marker", 1);
  fuzz::Check(reopened.Save(), "the store writes again");
  fuzz::Check(*engine::files::ReadFile(path) == written, "what the store writes reads back whole");
  return 0;
}
