/*
 * Loads, saves and deletes whole files, named by an absolute path or one relative to the
 * persistent data folder. FullPath settles which applies, after empty paths have been turned away.
 * LoadFileWithPassword builds on LoadFile and adds decryption with the configured salt.
 */
#include "core/file_helper.h"

#include <filesystem>

#include "core/encryption_helper.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {
std::string FullPath(const std::string& filePath, bool isAbsolutePath) {
  return isAbsolutePath ? filePath : FileHelper::GetWritablePath(filePath);
}
}  // namespace

std::string FileHelper::GetWritablePath(const std::string& relativeFilePath) {
  return engine::Engine::Current().application().persistentDataPath + "/" + relativeFilePath;
}

std::optional<std::string> FileHelper::LoadFile(const std::string& filePath, bool isAbsolutePath) {
  if (filePath.empty()) return std::nullopt;
  const std::string path = FullPath(filePath, isAbsolutePath);
  if (!engine::files::Exists(path)) return std::nullopt;
  return engine::files::ReadFile(path);
}

std::optional<std::string> FileHelper::LoadFileWithPassword(const std::string& filePath, const std::string& password,
                                                            bool isAbsolutePath) {
  auto bytes = LoadFile(filePath, isAbsolutePath);
  if (!bytes) return std::nullopt;
  // Without a password the file is taken as plain, so no salt has to be configured.
  if (password.empty()) return bytes;
  const auto salt = EncryptionHelper::ConfiguredSalt();
  if (!salt) {
    engine::Log::Warning("[EncryptionHelper] No salt is configured; cannot decrypt '{}'", filePath);
    return std::nullopt;
  }
  std::string text = EncryptionHelper::Decrypt(*bytes, password, *salt);
  // Decrypt signals failure with an empty string, so an empty result counts as nothing loaded.
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> FileHelper::SaveFile(std::string_view bytes, const std::string& filePath, bool isAbsolutePath) {
  if (filePath.empty()) return std::nullopt;
  const std::string path = FullPath(filePath, isAbsolutePath);
  const auto folder = std::filesystem::path(path).parent_path();
  // The game's own subfolders hold no links: a planted one would send the write (a downloaded
  // bundle) anywhere the link points.
  const std::string& root = engine::Engine::Current().application().persistentDataPath;
  // Must come before EnsureDirectory, which could otherwise create folders through the link. An
  // empty answer means no link was found.
  if (const std::string link = engine::files::LinkBelow(root, folder.string()); !link.empty()) {
    engine::Log::Error("[FileHelper] Refused to write {}: {} is a link", path, link);
    return std::nullopt;
  }
  // A bare file name passed as absolute has no parent folder, so there is nothing to create.
  if (!folder.empty() && !engine::files::EnsureDirectory(folder.string())) return std::nullopt;
  if (!engine::files::WriteFileAtomic(path, bytes)) return std::nullopt;
  return path;
}

void FileHelper::DeleteFile(const std::string& filePath, bool isAbsolutePath) {
  if (filePath.empty()) return;
  const std::string path = FullPath(filePath, isAbsolutePath);
  // Deleting a file that is not there is no error and leaves no log line.
  if (!engine::files::Exists(path)) return;
  engine::Log::Info("@@ => Delete file at : {}", path);
  engine::files::Remove(path);
}
