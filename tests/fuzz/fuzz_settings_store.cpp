// The settings store: any "settings.json" opens without losing the entries that read, and what
// the store writes it reads back whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/files.h"
#include "engine/settings_store.h"
#include "fuzz_support.h"

namespace {
std::string Folder() {
  static const std::string dir = [] {
    // tmpfs where there is one: the store syncs every write, which a disk makes slow.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::string d = base / ("cavolta_fuzz_settings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SharedEngine();
  const std::string dir = Folder();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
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
