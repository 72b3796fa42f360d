#pragma once
// The collection cipher: AES-256-CBC with PKCS#7 padding under a key derived from a pass phrase
// by SHA-1, with one fixed initialisation vector, written as lines of lowercase hex bytes.
//
// The key derivation is the one of the Windows key function for a key longer than its hash, so
// files stay byte for byte compatible with collections written on Windows: the same text and
// pass phrase always give the same file.
//
// Every failing libcrypto call raises CryptError with the short message of its step; key material
// is cleansed when the objects holding it go.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "modules/shared/ModuleExport.h"

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;
typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace velmora::print::crypt {

using Bytes = std::vector<std::uint8_t>;

// The cipher's failures, with the messages the user sees ("CryptDecrypt Error", …).
class CryptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kBlockSize = 16;
// The same for every file and every line.
inline constexpr std::array<std::uint8_t, kBlockSize> kInitialisationVector{
    0x7c, 0x2e, 0x9b, 0x41, 0xd8, 0xf3, 0xa6, 0x5e, 0x0b, 0x7d, 0x4c, 0x92, 0xe1, 0xa8, 0xf5, 0x36};

// The cipher context (the provider of the cipher); freed with its owner.
class Provider {
public:
    Provider() = default;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;
    ~Provider();
    void Acquire();
    EVP_CIPHER_CTX* Handle() const { return handle_; }

private:
    EVP_CIPHER_CTX* handle_ = nullptr;
};

// A SHA-1 hash in progress.
class Hash {
public:
    Hash() = default;
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;
    ~Hash();
    void Create();
    void HashData(std::string_view data);
    // The digest of what was hashed so far (the hash cannot take more data after it).
    std::array<std::uint8_t, 20> Digest();

private:
    EVP_MD_CTX* handle_ = nullptr;
};

// The AES-256 key and the initialisation vector; cleansed when it goes.
class Key {
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key();
    // Derives the key from the SHA-1 digest of the pass phrase.
    void Derive(const std::array<std::uint8_t, 20>& passPhraseDigest);
    void SetInitialisationVector(const std::array<std::uint8_t, kBlockSize>& iv) { iv_ = iv; }
    const std::array<std::uint8_t, kKeySize>& Material() const { return key_; }
    const std::array<std::uint8_t, kBlockSize>& InitialisationVector() const { return iv_; }

private:
    std::array<std::uint8_t, kKeySize> key_{};
    std::array<std::uint8_t, kBlockSize> iv_{};
};

// The key derivation on its own: SHA-1 of the pass phrase (without terminator), then the
// derivation of Key::Derive. For tests and the command-line tool.
std::array<std::uint8_t, kKeySize> DeriveKey(std::string_view passPhrase);

class AesBase {
public:
    AesBase() = default;
    AesBase(const AesBase&) = delete;
    AesBase& operator=(const AesBase&) = delete;
    virtual ~AesBase() = default;
    void SetupKey(std::string_view passPhrase, const std::array<std::uint8_t, kBlockSize>& iv);

protected:
    // Starts one final operation from the initialisation vector (encrypt = true or false).
    void Begin(bool encrypt);
    // Declared in this order so they are released Key, Hash, Provider.
    Provider provider_;
    Hash hash_;
    Key key_;
    bool ready_ = false;
};

class AesEncrypt : public AesBase {
public:
    // The ciphertext of text followed by its terminating NUL.
    Bytes Encrypt(std::string_view text);
};

class AesDecrypt : public AesBase {
public:
    // The plaintext up to its first NUL (all of it when it holds none).
    std::string Decrypt(const Bytes& cipherText);
};

// The collection file codec; holds no state.
class CryptFileIO {
public:
    // Writes the one hex line of the encrypted text. The file is written to a temporary file and
    // renamed over fileName, and only after encryption succeeded, so a failure leaves an existing
    // file as it was.
    void EncryptToFile(const std::string& fileName, std::string_view passPhrase, std::string_view text);
    // Decrypts every line of the file on its own and returns the texts one after the other; a file
    // that cannot be opened yields "".
    std::string DecryptFromFile(const std::string& fileName, std::string_view passPhrase);
    // The same on the file's bytes.
    std::string DecryptBytes(std::string_view fileBytes, std::string_view passPhrase);
    // The bytes as lowercase hex pairs separated by single blanks, then one LF.
    void WriteHexLine(std::ostream& out, const std::uint8_t* bytes, std::size_t count);
    static std::string HexLine(const std::uint8_t* bytes, std::size_t count);
    // The bytes of one line: hex numbers separated by white space up to the first token that is
    // not one, each contributing its low 8 bits.
    static Bytes ParseHexLine(std::string_view line);
};

}  // namespace velmora::print::crypt

namespace velmora::print {

// The module's codec object, exported as "_CIO".
extern VELMORA_MODULE_EXPORT crypt::CryptFileIO CIO __asm__("_CIO");
}  // namespace velmora::print
