#include "engine/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/log.h"

namespace engine::files {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One read into a buffer of the file's size; a file that grows meanwhile is read to its end.
  std::string text;
  std::error_code ec;
  const std::uintmax_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
  if (!ec && size > 0) {
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  in.clear();
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return text;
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

std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return fmt::format("{}.tmp-{}-{}-{:x}", path, ::getpid(), counter.fetch_add(1), random() & 0xffffffffu);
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
  // A fresh temporary of our own: never opened through a planted link or over another file.
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = TemporaryName(path);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Log::Error("[Files] Cannot create {}: {}", tmp, std::strerror(errno));
    return false;
  }
  ::fchmod(fd, kFileMode);  // whatever the umask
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

bool AppendFile(const std::string& path, std::string_view content) {
  const std::string dir = fs::path(path).parent_path().string();
  if (!dir.empty()) EnsureDirectory(dir);
  // Non-blocking so a planted pipe cannot hang the open; it is refused below.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, kFileMode);
  if (fd < 0) {
    Log::Error("[Files] Cannot open {} to add to it: {}", path, std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Log::Error("[Files] Cannot add to {}: not a regular file", path);
    ::close(fd);
    return false;
  }
  if ((st.st_mode & 077) != 0) ::fchmod(fd, kFileMode);  // a file from an older build, or a loose umask
  const bool written = WriteAll(fd, content);
  const int err = errno;
  if (!written && ::ftruncate(fd, st.st_size) != 0)
    Log::Error("[Files] Cannot cut the torn end off {}: {}", path, std::strerror(errno));
  ::close(fd);
  if (!written) Log::Error("[Files] Cannot add to {}: {}", path, std::strerror(err));
  return written;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool EnsureDirectory(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  // Folders we create are private to the player, whatever the umask.
  const fs::path target(path);
  if (target.has_parent_path() && target.parent_path() != target && !EnsureDirectory(target.parent_path().string()))
    return false;
  if (::mkdir(path.c_str(), kDirectoryMode) == 0) ::chmod(path.c_str(), kDirectoryMode);
  return fs::is_directory(path, ec);
}

bool Remove(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) return false;
  // A file written by an older build keeps its looser mode through a rotation otherwise.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::chmod(to.c_str(), kFileMode);
  return true;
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
