/*
 * Checks password encryption against a fixed outside vector, then file loading on top of it.
 * Decrypt reports failure as empty text plus a log line, and LoadFileWithPassword turns that into
 * a result without a value. The salt is passed in directly for the helper's own calls but comes
 * from the engine's settings when a file is loaded.
 */
#include "core/encryption_helper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_helper.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

// Takes two digits per byte, so the input needs an even length; a lone last digit would become a
// byte of its own. std::stoi throws when a pair does not start with a hex digit.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Made outside this code (PBKDF2-HMAC-SHA1 and "openssl enc -aes-256-cbc") from the UTF-16LE text
// "Hello, café ☕", the password "open-sesame" and the salt "7F392AB811140BD3".
const std::string kCipher = FromHex("2e9afdf031a26853f5d8e4f5e1e52ca165763f63150da22cbefaf97a4f6212fb");

TEST(EncryptionHelper, DecryptsAKnownVectorAndRoundTrips) {
  engine::Engine e;
  EXPECT_EQ(EncryptionHelper::Decrypt(kCipher, "open-sesame", "7F392AB811140BD3"), "Hello, café ☕");
  // Matching the exact bytes, not just a round trip, holds key derivation, padding and text
  // encoding to the outside tool's: 13 UTF-16 units are 26 bytes, padded to 32.
  EXPECT_EQ(EncryptionHelper::Encrypt("Hello, café ☕", "open-sesame", "7F392AB811140BD3"), kCipher);
  const std::string text = "{\"Money\": 12.5, \"name\": \"😀\"}";
  EXPECT_EQ(EncryptionHelper::Decrypt(EncryptionHelper::Encrypt(text, "pw", "SALT"), "pw", "SALT"), text);
}

TEST(EncryptionHelper, FailuresGiveEmptyTextAndLogNoSecret) {
  engine::Engine e;
  engine::LogCapture log;
  EXPECT_EQ(EncryptionHelper::Decrypt(kCipher, "wrong-password", "7F392AB811140BD3"), "");
  EXPECT_EQ(EncryptionHelper::Decrypt("plain text, not AES", "open-sesame", "7F392AB811140BD3"), "");
  EXPECT_EQ(EncryptionHelper::Decrypt("", "open-sesame", "7F392AB811140BD3"), "");
  // Without this check the loop below would pass on an empty log and prove nothing.
  ASSERT_FALSE(log.Lines().empty());
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.find("wrong-password"), std::string::npos);
    EXPECT_EQ(line.find("7F392AB811140BD3"), std::string::npos);
  }
}

TEST(EncryptionHelper, SaltIsASettingWithTheAssetAsDefault) {
  engine::Engine e;
  EXPECT_EQ(EncryptionHelper::ConfiguredSalt(), "7F392AB811140BD3");
  // The second read must see the new value, so the salt cannot be cached after the first call.
  e.settings().SetString(EncryptionHelper::kSaltKey, "00112233AABBCCDD");
  EXPECT_EQ(EncryptionHelper::ConfiguredSalt(), "00112233AABBCCDD");
}

class FileHelperTest : public ::testing::Test {
 protected:
  FileHelperTest() {
    dir = std::filesystem::temp_directory_path() / ("cavolta_filehelper_" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart, but tests in one process share the name, so
    // leftovers are cleared before the engine starts.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{dir.string()});
  }
  ~FileHelperTest() override {
    // Members are destroyed only after this body, so the engine is released by hand before its
    // directory is deleted.
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(FileHelperTest, LoadsRelativeAndAbsolutePaths) {
  // The last argument tells whether the path is absolute; false resolves it under the engine's
  // directory. Saving also creates the missing "sub" folder.
  ASSERT_EQ(FileHelper::SaveFile("{\"a\": \"é\"}", "sub/data.json", false), (dir / "sub/data.json").string());
  EXPECT_EQ(FileHelper::LoadFileWithPassword("sub/data.json", "", false), "{\"a\": \"é\"}");
  EXPECT_EQ(FileHelper::LoadFile((dir / "sub/data.json").string(), true), "{\"a\": \"é\"}");
  EXPECT_FALSE(FileHelper::LoadFile("missing.json", false));
  EXPECT_FALSE(FileHelper::LoadFile("", false));
  EXPECT_FALSE(FileHelper::LoadFileWithPassword("missing.json", "", false));
  FileHelper::DeleteFile("sub/data.json", false);
  EXPECT_FALSE(FileHelper::LoadFile("sub/data.json", false));
}

TEST_F(FileHelperTest, PasswordFilesDecryptWithTheConfiguredSalt) {
  FileHelper::SaveFile(kCipher, "secret.bin", false);
  EXPECT_EQ(FileHelper::LoadFileWithPassword("secret.bin", "open-sesame", false), "Hello, café ☕");
  FileHelper::SaveFile("not AES data", "plain.txt", false);
  // Capture starts after the saves, so the log line can only come from the failed load.
  engine::LogCapture log;
  EXPECT_FALSE(FileHelper::LoadFileWithPassword("plain.txt", "open-sesame", false));
  EXPECT_TRUE(log.Contains("[EncryptionHelper]"));
}

}  // namespace
