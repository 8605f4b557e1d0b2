/*
 * Turns password-protected bytes into UTF-8 text and back. Both directions go through RunCipher,
 * which derives the key, feeds the whole input to OpenSSL in one update and one final step, and
 * hands over a result when all of them succeed. Encrypt widens the text to UTF-16LE before the
 * cipher, and Decrypt narrows it afterwards. The salt is a plain argument: a caller fetches it
 * from ConfiguredSalt first and passes it in.
 */
#include "core/encryption_helper.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace {
// The iteration count and key length feed the derivation. Changing either gives another key, and
// files already written would no longer decrypt.
constexpr int kIterations = 1000;
constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 16;

// A byte that starts no sequence, or a sequence cut off by the end of the input, yields U+FFFD and
// moves on by one byte, so the loop ends on any input.
std::string ToUtf16Le(std::string_view utf8) {
  std::string out;
  auto put = [&](std::uint32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < utf8.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      len = 2;
    } else if ((c >> 4) == 0xE && i + 2 < utf8.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      len = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < utf8.size()) {
      cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12) |
           ((static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
      len = 4;
    }
    i += len;
    // Code points above U+FFFF need two units: U+1F600 less 0x10000 is 0xF600, which splits into
    // 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

// Unpaired surrogates become U+FFFD.
bool FromUtf16Le(std::string_view bytes, std::string& out) {
  // Each unit takes two bytes, so an odd length cannot be UTF-16, and Decrypt treats it as a
  // failure.
  if (bytes.size() % 2 != 0) return false;
  // The cast to unsigned char comes first because a signed char such as 0xD8 would otherwise
  // spread its sign into the high bits.
  auto unit = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
  };
  auto put = [&](std::uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint32_t u = unit(i);
    // The next unit is consumed only if it is a low surrogate; otherwise it is decoded on its own
    // in the next round.
    if (u >= 0xD800 && u < 0xDC00 && i + 2 < bytes.size()) {
      const std::uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // Reverses the split in ToUtf16Le: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        put(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;
    put(u);
  }
  return true;
}

// Frees the context on every return path of RunCipher. It must not be copied, since both copies
// would free the same context. A failed allocation leaves ctx null, which the free function
// accepts.
struct CipherCtx {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

// Key and IV; the IV is the first 16 bytes of the restarted derivation, which are the key's.
bool DeriveKey(const std::string& password, const std::string& salt, unsigned char* key) {
  // The salt is widened to UTF-16LE while the password goes in as its own bytes; treating both
  // alike would change the key.
  const std::string saltBytes = ToUtf16Le(salt);
  return PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                                reinterpret_cast<const unsigned char*>(saltBytes.data()),
                                static_cast<int>(saltBytes.size()), kIterations, kKeyBytes, key) == 1;
}

// `out` is assigned in the last step, so a failed call leaves it as it was.
bool RunCipher(bool encrypt, std::string_view input, const std::string& password, const std::string& salt, std::string& out) {
  // The destructor wipes the key on early returns too. OPENSSL_cleanse is used because a plain
  // memset of dying memory may be optimised away.
  struct Key {
    unsigned char bytes[kKeyBytes];
    ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
  } k;
  unsigned char* key = k.bytes;
  if (!DeriveKey(password, salt, key)) return false;
  CipherCtx c;
  if (!c.ctx) return false;
  // The same pointer serves as key and IV: the cipher reads 32 bytes for the first and the leading
  // 16 for the second.
  if (EVP_CipherInit_ex(c.ctx, EVP_aes_256_cbc(), nullptr, key, key, encrypt ? 1 : 0) != 1) return false;
  static_assert(kIvBytes <= kKeyBytes);
  // Padding makes the output longer than the input, by a whole block when the input already fills
  // its blocks: 32 bytes encrypt to 48.
  std::vector<unsigned char> buffer(input.size() + EVP_MAX_BLOCK_LENGTH);
  int written = 0, last = 0;
  if (EVP_CipherUpdate(c.ctx, buffer.data(), &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1)
    return false;
  // When decrypting, this step checks the padding, so a wrong password usually fails here.
  if (EVP_CipherFinal_ex(c.ctx, buffer.data() + written, &last) != 1) return false;
  out.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(written + last));
  OPENSSL_cleanse(buffer.data(), buffer.size());
  return true;
}
}  // namespace

std::string EncryptionHelper::Decrypt(std::string_view dataToDecrypt, const std::string& password, const std::string& salt) {
  std::string plain, text;
  // The tests run left to right, so empty input is turned away before the costly key derivation.
  if (dataToDecrypt.empty() || !RunCipher(false, dataToDecrypt, password, salt, plain) || !FromUtf16Le(plain, text)) {
    // OpenSSL keeps a per-thread error queue; entries left in it could be mistaken for the failure
    // of a later, unrelated call.
    ERR_clear_error();
    engine::Log::Warning("[EncryptionHelper] Could not decrypt {} bytes (wrong password or damaged data)", dataToDecrypt.size());
    return "";
  }
  return text;
}

std::string EncryptionHelper::Encrypt(std::string_view text, const std::string& password, const std::string& salt) {
  std::string out;
  if (!RunCipher(true, ToUtf16Le(text), password, salt, out)) {
    ERR_clear_error();
    engine::Log::Warning("[EncryptionHelper] Could not encrypt");
    return "";
  }
  return out;
}

std::optional<std::string> EncryptionHelper::ConfiguredSalt() {
  auto& engine = engine::Engine::Current();
  if (engine.settings().HasKey(kSaltKey)) {
    std::string salt = engine.settings().GetString(kSaltKey);
    // An empty setting counts as absent and falls through to the asset.
    if (!salt.empty()) return salt;
  }
  if (auto text = engine.resources().LoadText(kSettingsAsset)) {
    const auto doc = engine::ParseJson(*text);
    // The type is tested before get, which throws when the member is not a string.
    if (doc.is_object() && doc.contains("salt") && doc["salt"].is_string() && !doc["salt"].get<std::string>().empty())
      return doc["salt"].get<std::string>();
    engine::Log::Warning("[EncryptionHelper] The settings asset '{}' has no salt", kSettingsAsset);
  }
  return std::nullopt;
}
