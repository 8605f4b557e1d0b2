#pragma once
// Files in the application's writable folder, optionally decrypted with a password.
#include <optional>
#include <string>
#include <string_view>

class FileHelper {
 public:
  // The writable folder, the directory separator, then the relative path.
  static std::string GetWritablePath(const std::string& relativeFilePath);
  // The whole file as bytes; nothing for an empty path or a missing file. A relative path is
  // taken under the writable folder.
  static std::optional<std::string> LoadFile(const std::string& filePath, bool isAbsolutePath);
  // With an empty password the bytes as UTF-8 text, unchanged; otherwise the decrypted text
  // (the salt is a setting, see EncryptionHelper). Nothing when there is no file or it does not decrypt.
  static std::optional<std::string> LoadFileWithPassword(const std::string& filePath, const std::string& password,
                                                         bool isAbsolutePath);
  // Writes the bytes whole (atomically), creating the folder; the full path, or nothing for an
  // empty path or a failed write (the old file then stays as it was).
  static std::optional<std::string> SaveFile(std::string_view bytes, const std::string& filePath, bool isAbsolutePath);
  static void DeleteFile(const std::string& filePath, bool isAbsolutePath);
};
