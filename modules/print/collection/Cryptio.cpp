/*
 * Encrypts a text under a pass phrase into a line of hex and decrypts such lines back. The key
 * setup comes first: the pass phrase is hashed, the digest is expanded to the key, the vector is
 * stored, and only then does Begin accept the object. Each operation restarts the cipher context
 * from that vector, so one setup serves all the lines of a file. A save finishes the encryption
 * before it touches the file; a load parses and decrypts line by line and joins the texts.
 */
#include "Cryptio.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <ostream>

#include "platform/core/FileSystem.h"

namespace velmora::print {
crypt::CryptFileIO CIO;
}  // namespace velmora::print

namespace velmora::print::crypt {
namespace {

using Sha1Digest = std::array<std::uint8_t, 20>;

// A buffer that holds key material or plaintext: cleansed before it is freed.
struct SecretBytes {
    explicit SecretBytes(std::size_t size) : bytes(size) {}
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    ~SecretBytes() {
        // An empty vector may have a null data pointer, so it is passed over.
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
    // Keep the size it was built with: growing the vector would free the old storage without
    // cleansing it.
    Bytes bytes;
};

// OPENSSL_cleanse rather than memset, which the compiler may drop when the memory is not read
// again.
template <std::size_t N>
void Cleanse(std::array<std::uint8_t, N>& data) {
    OPENSSL_cleanse(data.data(), data.size());
}

Sha1Digest Sha1(const std::uint8_t* data, std::size_t size) {
    Hash hash;
    hash.Create();
    hash.HashData(std::string_view(reinterpret_cast<const char*>(data), size));
    return hash.Digest();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n'; }

}  // namespace

// The free function accepts null, so a Provider that was never acquired needs no check; the same
// holds for Hash.
Provider::~Provider() { EVP_CIPHER_CTX_free(handle_); }

void Provider::Acquire() {
    // A second SetupKey on the same object reuses the context.
    if (handle_ != nullptr) return;
    handle_ = EVP_CIPHER_CTX_new();
    if (handle_ == nullptr) throw CryptError("CryptAcquireContext Error");
}

Hash::~Hash() { EVP_MD_CTX_free(handle_); }

// The context is allocated once, but every call starts a new hash and discards what was hashed
// before. HashData and Digest need it to have run.
void Hash::Create() {
    if (handle_ == nullptr) handle_ = EVP_MD_CTX_new();
    if (handle_ == nullptr || EVP_DigestInit_ex(handle_, EVP_sha1(), nullptr) != 1) {
        throw CryptError("CryptCreateHash Error");
    }
}

void Hash::HashData(std::string_view data) {
    if (handle_ == nullptr || EVP_DigestUpdate(handle_, data.data(), data.size()) != 1) {
        throw CryptError("CryptHashData Error");
    }
}

Sha1Digest Hash::Digest() {
    Sha1Digest digest{};
    unsigned int size = 0;
    if (handle_ == nullptr || EVP_DigestFinal_ex(handle_, digest.data(), &size) != 1 || size != digest.size()) {
        throw CryptError("CryptHashData Error");
    }
    return digest;
}

Key::~Key() {
    Cleanse(key_);
    Cleanse(iv_);
}

void Key::Derive(const Sha1Digest& passPhraseDigest) {
    // For a key longer than the hash: 64 bytes of 0x36 and of 0x5C, each with the digest XORed
    // into its first bytes, hashed on their own; the key is the first 32 bytes of both digests.
    try {
        SecretBytes inner(64);
        SecretBytes outer(64);
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint8_t h = i < passPhraseDigest.size() ? passPhraseDigest[i] : 0;
            // The digest has 20 bytes, so bytes 20 to 63 of both buffers keep their plain filler
            // value.
            inner.bytes[i] = static_cast<std::uint8_t>(0x36 ^ h);
            outer.bytes[i] = static_cast<std::uint8_t>(0x5C ^ h);
        }
        Sha1Digest first = Sha1(inner.bytes.data(), inner.bytes.size());
        Sha1Digest second = Sha1(outer.bytes.data(), outer.bytes.size());
        std::copy(first.begin(), first.end(), key_.begin());
        // 32 - 20 = 12 bytes of the second digest fill key positions 20 to 31; its last 8 are not
        // used.
        std::copy(second.begin(), second.begin() + (kKeySize - first.size()), key_.begin() + first.size());
        Cleanse(first);
        Cleanse(second);
    } catch (const CryptError&) {
        // Both hashes are finished before the first copy, so what is cleared here is a key left
        // from an earlier call.
        Cleanse(key_);
        throw CryptError("CryptDeriveKey Error");
    }
}

std::array<std::uint8_t, kKeySize> DeriveKey(std::string_view passPhrase) {
    Hash hash;
    hash.Create();
    hash.HashData(passPhrase);
    Sha1Digest digest = hash.Digest();
    Key key;
    key.Derive(digest);
    Cleanse(digest);
    // Material returns a reference, but the return value is copied from it before the local key is
    // destroyed and cleansed.
    return key.Material();
}

void AesBase::SetupKey(std::string_view passPhrase, const std::array<std::uint8_t, kBlockSize>& iv) {
    // Reset first, so that a setup that throws halfway leaves an object that Begin refuses, not
    // one with mixed state.
    ready_ = false;
    provider_.Acquire();
    hash_.Create();
    hash_.HashData(passPhrase);
    Sha1Digest digest = hash_.Digest();
    try {
        key_.Derive(digest);
    } catch (...) {
        Cleanse(digest);
        throw;
    }
    Cleanse(digest);
    key_.SetInitialisationVector(iv);
    ready_ = true;
}

void AesBase::Begin(bool encrypt) {
    if (!ready_) throw CryptError("CryptSetKeyParam Error");
    // CBC with PKCS#7 padding, from the initialisation vector.
    if (EVP_CipherInit_ex(provider_.Handle(), EVP_aes_256_cbc(), nullptr, key_.Material().data(),
                          key_.InitialisationVector().data(), encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(provider_.Handle(), 1) != 1) {
        throw CryptError("CryptSetKeyParam Error");
    }
}

Bytes AesEncrypt::Encrypt(std::string_view text) {
    Begin(true);
    // The extra byte is the terminating NUL, which is encrypted too. A text of 15 bytes becomes
    // 16, and since PKCS#7 adds a whole block to full blocks, the ciphertext has 32.
    SecretBytes plain(text.size() + 1);
    std::copy(text.begin(), text.end(), plain.bytes.begin());
    plain.bytes.back() = 0;
    // Padding adds at most one block, so this holds the largest result; it is cut to the real
    // length below.
    Bytes out(plain.bytes.size() + kBlockSize);
    int written = 0;
    int last = 0;
    if (EVP_EncryptUpdate(provider_.Handle(), out.data(), &written, plain.bytes.data(),
                          static_cast<int>(plain.bytes.size())) != 1 ||
        EVP_EncryptFinal_ex(provider_.Handle(), out.data() + written, &last) != 1) {
        throw CryptError("CryptEncrypt Error");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

std::string AesDecrypt::Decrypt(const Bytes& cipherText) {
    Begin(false);
    SecretBytes plain(cipherText.size() + kBlockSize);
    int written = 0;
    int last = 0;
    if (EVP_DecryptUpdate(provider_.Handle(), plain.bytes.data(), &written, cipherText.data(),
                          static_cast<int>(cipherText.size())) != 1 ||
        EVP_DecryptFinal_ex(provider_.Handle(), plain.bytes.data() + written, &last) != 1) {
        // Reached when the length is no multiple of 16 or the padding does not check out, the
        // usual result of a wrong pass phrase.
        throw CryptError("CryptDecrypt Error");
    }
    const std::size_t size = static_cast<std::size_t>(written + last);
    std::size_t end = 0;
    while (end < size && plain.bytes[end] != 0) ++end;
    return std::string(reinterpret_cast<const char*>(plain.bytes.data()), end);
}

std::string CryptFileIO::HexLine(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string line;
    // For one or more bytes the line has 3 × count characters, as in "0a ff" and the LF; the extra
    // 1 covers a count of 0, which gives the LF alone.
    line.reserve(count * 3 + 1);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) line += ' ';
        line += kDigits[bytes[i] >> 4];
        line += kDigits[bytes[i] & 0x0F];
    }
    line += '\n';
    return line;
}

void CryptFileIO::WriteHexLine(std::ostream& out, const std::uint8_t* bytes, std::size_t count) {
    out << HexLine(bytes, count);
    out.flush();
}

Bytes CryptFileIO::ParseHexLine(std::string_view line) {
    Bytes bytes;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        unsigned value = 0;
        std::size_t digits = 0;
        while (i < line.size() && HexDigit(line[i]) >= 0) {
            // The mask keeps the value small however long the token is. For "1a2b" it ends as
            // 0xa2b, and the push below keeps 0x2b.
            value = ((value << 4) | static_cast<unsigned>(HexDigit(line[i]))) & 0xFFF;
            ++i;
            ++digits;
        }
        // The loop's normal way out: the line is used up, or the next token does not start with a
        // hex digit.
        if (digits == 0) break;
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        // A token that runs on into something that is not hex ends the line's bytes.
        if (i < line.size() && !IsSpace(line[i])) break;
    }
    return bytes;
}

void CryptFileIO::EncryptToFile(const std::string& fileName, std::string_view passPhrase, std::string_view text) {
    Bytes cipherText;
    {
        // The inner block ends the life of the key and its contexts before the file is written.
        AesEncrypt aes;
        aes.SetupKey(passPhrase, kInitialisationVector);
        cipherText = aes.Encrypt(text);
    }
    if (!platform::WriteFileReplacing(fileName, HexLine(cipherText.data(), cipherText.size()))) {
        throw CryptError("Cannot write " + fileName);
    }
}

std::string CryptFileIO::DecryptBytes(std::string_view fileBytes, std::string_view passPhrase) {
    AesDecrypt aes;
    aes.SetupKey(passPhrase, kInitialisationVector);
    std::string result;
    std::size_t start = 0;
    while (start < fileBytes.size()) {
        std::size_t end = fileBytes.find('\n', start);
        // A last line without LF runs to the end of the data, and end + 1 then stops the loop.
        if (end == std::string_view::npos) end = fileBytes.size();
        // A CR before the LF counts as white space, so files with CR LF parse the same.
        const Bytes bytes = ParseHexLine(fileBytes.substr(start, end - start));
        // A line without any hex byte holds no text.
        if (!bytes.empty()) result += aes.Decrypt(bytes);
        start = end + 1;
    }
    return result;
}

std::string CryptFileIO::DecryptFromFile(const std::string& fileName, std::string_view passPhrase) {
    const auto bytes = platform::ReadFileBytes(fileName);
    // In a load the empty text is then refused by ParseCollectionText, so a file that cannot be
    // read ends as a CollectionFormatError.
    if (!bytes) return {};
    return DecryptBytes(*bytes, passPhrase);
}

}  // namespace velmora::print::crypt
