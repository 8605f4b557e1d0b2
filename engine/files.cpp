/*
 * Reads, replaces, appends to and tidies files, reporting failure through return values, often
 * with a log line. A replacement goes through a temporary beside the target: the folder is
 * ensured, the content written and synced, then renamed over the old file, so the path holds
 * either the old content or the new in full. The temporary's name carries the writer's process id,
 * which the stale sweep parses back to tell leftovers from writes in progress; the code that
 * builds the name and the code that parses it must change together.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "engine/log.h"

namespace engine::files {

namespace fs = std::filesystem;

// An empty file gives an empty string, while a missing, refused or unreadable one gives nullopt. A
// failed open or read logs nothing; only the refusals do.
std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) {
  // Non-blocking, so a pipe planted in a file's place cannot hold the open; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Log::Error("[Files] Refused to read {}: not a regular file", path);
    ::close(fd);
    return std::nullopt;
  }
  const auto tooLarge = [&](std::uintmax_t size) {
    Log::Error("[Files] Refused to read {}: {} bytes or more, over the {} a file of the game may hold", path, size, maxBytes);
    ::close(fd);
    return std::nullopt;
  };
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge(static_cast<std::uintmax_t>(st.st_size));
  // One read into a buffer of the file's size; a file that grows meanwhile is read to its end,
  // within the bound.
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t used = 0;
  // Only a read of 0 bytes ends the loop, so a full buffer must grow even when the file did not. A
  // 10-byte file fills its buffer, which becomes 4096, and the next read returns 0.
  for (;;) {
    if (used == text.size()) {
      if (text.size() > maxBytes) return tooLarge(text.size());
      text.resize(std::max<std::size_t>(4096, text.size() + text.size() / 2 + 1));
    }
    const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A grown buffer can be larger than the bound. With maxBytes 5000 it goes from 4096 to 6145, so
  // a file ending at 5500 never fills it and is caught only here.
  if (used > maxBytes) return tooLarge(used);
  text.resize(used);
  return text;
}

namespace {
// A write may take fewer bytes than asked, so the rest is offered again. On failure part of the
// content may already be in the file, and errno is left for the caller.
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

// Built on the full path so that the temporary lands in the target's folder, where rename can
// replace in one step. For "a.json" the result looks like "a.json.tmp-41-0-9f3c": process id,
// counter, then up to eight hex digits.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return fmt::format("{}.tmp-{}-{}-{:x}", path, ::getpid(), counter.fetch_add(1), random() & 0xffffffffu);
}

// A rename survives a power loss only once its folder is synced too. This is best effort: failures
// are ignored.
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
  // Only a name already taken is worth another try; another error would meet the next name as
  // well.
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
  // Synced before the rename, or a crash could leave the new name pointing at content that never
  // reached the disk.
  const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
  // Saved at once, since close may change errno.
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
  // Any group or other bit counts: 0644 & 077 is 044, so the mode is tightened.
  if ((st.st_mode & 077) != 0) ::fchmod(fd, kFileMode);  // a file from an older build, or a loose umask
  const bool written = WriteAll(fd, content);
  const int err = errno;
  // Back to the size found at opening: if 30 of 50 bytes reach a 100-byte file, it returns to 100.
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
  // Parents are made first, by recursion. The comparison ends it at the root, whose parent is
  // itself.
  if (target.has_parent_path() && target.parent_path() != target && !EnsureDirectory(target.parent_path().string()))
    return false;
  if (::mkdir(path.c_str(), kDirectoryMode) == 0) ::chmod(path.c_str(), kDirectoryMode);
  // The folder's presence decides, not mkdir's result, so one created meanwhile by another process
  // counts as success.
  return fs::is_directory(path, ec);
}

// False means either that nothing was there or that removal failed.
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
  // lstat keeps a link from passing as a regular file, so chmod does not reach its target.
  if (::lstat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::chmod(to.c_str(), kFileMode);
  return true;
}

std::string KeepAside(const std::string& path) {
  const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::string aside = path + ".bad-" + std::to_string(stamp);
  // Rename would overwrite an existing file, so a second one kept in the same millisecond gets
  // "-1", then "-2".
  for (int i = 1; Exists(aside); ++i) aside = path + ".bad-" + std::to_string(stamp) + "-" + std::to_string(i);
  if (!Rename(path, aside)) {
    Log::Error("[Files] Cannot keep {} aside", path);
    return {};
  }
  Log::Warning("[Files] Kept unreadable {} aside as {}", path, aside);
  return aside;
}

// An absolute b replaces a: "data" and "/x" give "/x".
std::string Join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  return (fs::path(a) / fs::path(b)).string();
}

// Returns the first symbolic link on the way from root down to path, root itself not examined.
// Empty means no link was found, or path lies outside root.
std::string LinkBelow(const std::string& root, const std::string& path) {
  if (root.empty()) return {};
  const fs::path base = fs::path(root).lexically_normal();
  const fs::path relative = fs::path(path).lexically_normal().lexically_relative(base);
  // Normalising first exposes an escape: "/g/../x" against "/g" becomes "../x".
  if (relative.empty() || *relative.begin() == "..") return {};
  fs::path at = base;
  for (const fs::path& part : relative) {
    if (part == ".") continue;
    at /= part;
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) return {};  // nothing there yet: the folders are made ours
    if (S_ISLNK(st.st_mode)) return at.string();
  }
  return {};
}

namespace {
// The writing process's id when the name is one of WriteFileAtomic's temporaries.
std::optional<pid_t> TemporaryWriter(const std::string& name) {
  const auto at = name.rfind(".tmp-");
  if (at == std::string::npos || at == 0) return std::nullopt;
  const char* p = name.c_str() + at + 5;
  const auto digits = [&p] {
    const char* start = p;
    while (*p >= '0' && *p <= '9') ++p;
    return p != start;
  };
  // strtol works from p without moving it; digits() then steps over the same characters and
  // rejects the sign or spaces strtol would accept.
  const long pid = std::strtol(p, nullptr, 10);
  if (!digits() || *p++ != '-' || !digits() || *p++ != '-') return std::nullopt;
  const char* hex = p;
  while (std::isxdigit(static_cast<unsigned char>(*p))) ++p;
  // Zero and negative ids must not get through: kill would take them as process groups.
  if (p == hex || *p != '\0' || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
  return static_cast<pid_t>(pid);
}
}  // namespace

int RemoveStaleTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  // Links are not followed: only the game's own folders are swept.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    // Direct children have depth 0, so entries at depth 9 are still examined but not entered.
    if (it.depth() > 8) it.disable_recursion_pending();
    std::error_code typeError;
    // is_regular_file follows links, hence the separate test for one.
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    // Signal 0 sends nothing and only probes: success or EPERM means the process exists, and its
    // file stays.
    const auto writer = TemporaryWriter(it->path().filename().string());
    // A writer still running (another instance on the same folder) may be in the middle of it.
    if (!writer || ::kill(*writer, 0) == 0 || errno == EPERM) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  if (removed > 0) Log::Warning("[Files] Removed {} temporary file(s) left by an interrupted write under {}", removed, folder);
  return removed;
}

}  // namespace engine::files
