/*
 * Encryption runs the cipher and then encodes the bytes; decryption drops blanks, decodes, and
 * runs the same cipher the other way. A failure in either decrypting step travels up as an empty
 * optional and is logged in one place, `DecryptString`. Both directions share one key and IV,
 * derived at the first call and kept, so the password and salt in the settings must be in place by
 * then.
 */
#include "framework/prefs/encryption.h"

#include <array>
#include <memory>

#include <openssl/evp.h>

#include "engine/core/log.h"
#include "framework/settings/builtin_settings.h"

namespace zentrox::Encryption {
namespace {

constexpr int kKeyBytes = 32;
constexpr int kBlockBytes = 16;
constexpr int kDerivationRounds = 1000;

// The values are those that `EVP_CipherInit_ex` takes as its last argument, since `RunCipher`
// casts them straight to int.
enum class Direction { Decrypt = 0, Encrypt = 1 };

using KeyAndIv = std::array<unsigned char, kKeyBytes + kBlockBytes>;

const unsigned char* BytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* BufferOf(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }
int SizeOf(std::string_view text) { return static_cast<int>(text.size()); }

// One derivation yields 48 bytes: the first 32 are the key, the last 16 the IV. Another round
// count, digest or split would leave every text stored so far undecipherable.
KeyAndIv GenerateKeyFromPassword(std::string_view password, std::string_view salt) {
    KeyAndIv derived{};
    if (!PKCS5_PBKDF2_HMAC_SHA1(password.data(), SizeOf(password), BytesOf(salt), SizeOf(salt), kDerivationRounds,
                                derived.size(), derived.data())) {
        throw std::runtime_error("cannot derive the cipher's key");
    }
    return derived;
}

std::optional<std::string> RunCipher(std::string_view input, Direction direction) {
    static const KeyAndIv kSecret =
        GenerateKeyFromPassword(BuiltinSettings::Instance()->cipherPassword, BuiltinSettings::Instance()->cipherSalt);

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 EVP_CIPHER_CTX_free);
    // Encrypting pads by 1 to 16 bytes, so one spare block is always enough: 20 bytes need a
    // buffer of 36 and fill 32 of it.
    std::string output(input.size() + kBlockBytes, '\0');
    int written = 0;
    int tail = 0;
    // The final step writes behind what the update wrote. When decrypting, it is also the step
    // that finds a wrong length or padding.
    if (!EVP_CipherInit_ex(cipher.get(), EVP_aes_256_cbc(), nullptr, kSecret.data(), kSecret.data() + kKeyBytes,
                           static_cast<int>(direction)) ||
        !EVP_CipherUpdate(cipher.get(), BufferOf(output), &written, BytesOf(input), SizeOf(input)) ||
        !EVP_CipherFinal_ex(cipher.get(), BufferOf(output) + written, &tail)) {
        return std::nullopt;
    }
    output.resize(written + tail);
    return output;
}

std::string ToBase64(std::string_view bytes) {
    // Four letters for every three bytes begun, and one for the terminating null that the encoder
    // adds: 16 bytes take 24 + 1. The resize then drops the null.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(BufferOf(text), BytesOf(bytes), SizeOf(bytes)));
    return text;
}

std::optional<std::string> FromBase64(std::string text) {
    std::erase_if(text, [](unsigned char letter) { return std::isspace(letter); });
    std::string bytes(text.size(), '\0');
    // The decoder counts the padding among the bytes.
    const int padding = text.ends_with("==") ? 2 : text.ends_with('=');
    // The decoder answers -1 for bad input, which stays negative after the subtraction, so one
    // test covers it. "QUI=" decodes to 3 - 1 = 2 bytes.
    const int size = EVP_DecodeBlock(BufferOf(bytes), BytesOf(text), SizeOf(text)) - padding;
    if (size < 0) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace

// If the cipher fails here, `value()` throws; no empty text is returned.
std::string EncryptString(std::string_view text) { return ToBase64(RunCipher(text, Direction::Encrypt).value()); }

std::optional<std::string> DecryptString(std::string_view base64) {
    const std::optional<std::string> bytes = FromBase64(std::string(base64));
    std::optional<std::string> text = bytes ? RunCipher(*bytes, Direction::Decrypt) : std::nullopt;
    if (!text) {
        Log::Warning("Cannot decrypt: {0}", bytes ? "wrong length or padding" : "the text is not Base64");
    }
    return text;
}

}  // namespace zentrox::Encryption
