#pragma once
// File helpers. Every file is written whole to a temporary beside it, flushed and renamed over the old one,
// except logs, which only ever grow and are appended to.
// The temporary is created exclusively under a unique name (a planted link is never followed);
// files are 0600 and the folders created here 0700, whatever the umask, since the save holds the
// device id and purchase receipts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace engine::files {

inline constexpr mode_t kFileMode = 0600;
inline constexpr mode_t kDirectoryMode = 0700;

// The most a file of the game is read to: a save, a table or a bundle is a small part of it.
inline constexpr std::size_t kMaxReadBytes = 16 * 1024 * 1024;

// The whole file; nothing when it is missing or cannot be read, and (with a log line) when it is
// not a regular file (a pipe or a device planted in its place) or larger than `maxBytes`.
std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes = kMaxReadBytes);
// Returns false (and logs) when any step fails; the old file is then untouched. The file's bytes
// are synced before the rename; with `syncFolder` the folder is synced after it too, so the rename
// itself survives a power cut (without it a cut may leave the previous, complete file).
bool WriteFileAtomic(const std::string& path, std::string_view content, bool syncFolder = true);
// Adds to the end of a log file, created 0600; never opened through a planted link or when it is not a
// regular file. A failed or short write is cut back off, so no torn line stays. Not synced: a power cut
// may lose the last lines of a log, never earlier ones.
bool AppendFile(const std::string& path, std::string_view content);
bool Exists(const std::string& path);
bool EnsureDirectory(const std::string& path);
bool Remove(const std::string& path);
// A renamed regular file is made 0600 when it was looser.
bool Rename(const std::string& from, const std::string& to);
// Moves an unreadable file aside as "<path>.bad-<stamp>" so nothing writes over it; returns the new path.
std::string KeepAside(const std::string& path);
std::string Join(std::string_view a, std::string_view b);

// The first folder between `root` and `path` (the folders below root, path itself included) that
// is a symbolic link; empty when there is none or `path` does not lie under `root`. A write into
// the game's own subfolders is refused through a planted link.
std::string LinkBelow(const std::string& root, const std::string& path);

// Removes, under `folder` and its subfolders, the temporaries WriteFileAtomic left behind when its
// process was killed mid-write ("<name>.tmp-<pid>-<n>-<hex>" of a process no longer running); the
// number removed.
int RemoveStaleTemporaries(const std::string& folder);

}  // namespace engine::files
