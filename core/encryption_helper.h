#pragma once
// Files loaded with a password: AES-256-CBC with PKCS#7 padding, the key derived with
// PBKDF2-HMAC-SHA1 (1000 iterations) over the password and the salt text as UTF-16LE; the IV is
// the key's first 16 bytes; the plaintext is UTF-16LE text. This format is kept so that files
// already written this way stay readable.
#include <optional>
#include <string>
#include <string_view>

class EncryptionHelper {
 public:
  // The decrypted text (UTF-8), or "" on any failure (logged as a warning, without secrets).
  static std::string Decrypt(std::string_view dataToDecrypt, const std::string& password, const std::string& salt);
  // The inverse, for tools and tests; "" on failure.
  static std::string Encrypt(std::string_view text, const std::string& password, const std::string& salt);

  // The salt text is a setting, not part of the program: the settings-store key "EncryptionHelper_salt",
  // else the member "salt" of the settings asset "Settings/Encryption". Nothing when neither has one.
  static std::optional<std::string> ConfiguredSalt();
  static constexpr const char* kSaltKey = "EncryptionHelper_salt";
  static constexpr const char* kSettingsAsset = "Settings/Encryption";
};
