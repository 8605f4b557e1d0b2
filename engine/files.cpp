#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace engine::files {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

namespace {
bool WriteAll(int fd, std::string_view content) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view content, bool syncFolder) {
  const fs::path target(path);
  const std::string dir = target.parent_path().string();
  if (!dir.empty()) EnsureDirectory(dir);
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("[Files] Cannot create {}: {}", tmp, std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!written) {
    Log::Error("[Files] Cannot write {}: {}", tmp, std::strerror(err));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Error("[Files] Cannot replace {}: {}", path, std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  if (syncFolder) SyncDirectory(dir);
  return true;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool EnsureDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool Remove(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

std::string KeepAside(const std::string& path) {
  const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::string aside = path + ".bad-" + std::to_string(stamp);
  for (int i = 1; Exists(aside); ++i) aside = path + ".bad-" + std::to_string(stamp) + "-" + std::to_string(i);
  if (!Rename(path, aside)) {
    Log::Error("[Files] Cannot keep {} aside", path);
    return {};
  }
  Log::Warning("[Files] Kept unreadable {} aside as {}", path, aside);
  return aside;
}

std::string Join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  return (fs::path(a) / fs::path(b)).string();
}

}  // namespace engine::files
