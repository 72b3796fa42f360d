// The collection cipher against values computed outside it: SHA-1 digests and AES-256-CBC
// ciphertexts come from the openssl command-line tool run here, the key derivation steps are
// written out in the test from their description.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "Cryptio.h"
#include "TempFolderQt.h"

namespace velmora::print::crypt {
namespace {

// Feeds `input` to the tool on standard input and gives back only its standard output. A tool that
// fails to start or prints nothing yields an empty array, so callers compare sizes or contents to
// notice it. `exitCode` is filled in only when the caller passes a pointer.
QByteArray RunTool(const QString& program, const QStringList& args, const QByteArray& input, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, args);
    process.write(input);
    // The openssl commands read until end of input; without closing the channel they would wait
    // until the 30-second limit runs out.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    if (exitCode) *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

QByteArray OpensslSha1(const QByteArray& data) {
    return RunTool(QStringLiteral("openssl"),
                   {QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-binary")}, data);
}

// The key for a key longer than the hash, step by step as documented, on openssl's digests.
QByteArray IndependentKey(const QByteArray& passPhrase) {
    const QByteArray h = OpensslSha1(passPhrase);
    QByteArray inner(64, '\x36');
    QByteArray outer(64, '\x5c');
    // The digest is 20 bytes long, so only the first 20 bytes of each 64-byte block change; the
    // other 44 keep their fill value.
    for (int i = 0; i < h.size(); ++i) {
        inner[i] = static_cast<char>(inner[i] ^ h[i]);
        outer[i] = static_cast<char>(outer[i] ^ h[i]);
    }
    // Two digests of 20 bytes make 40; the cut to 32 keeps the first one whole and 12 bytes of the
    // second.
    return (OpensslSha1(inner) + OpensslSha1(outer)).left(32);
}

// Encrypts with openssl's default padding, which adds a whole block when the input is already a
// multiple of 16 bytes. The initialisation vector is constant and has to equal the one the cipher
// uses, or no comparison in these tests could hold.
QByteArray OpensslEncrypt(const QByteArray& key, const QByteArray& plain) {
    return RunTool(
        QStringLiteral("openssl"),
        {QStringLiteral("enc"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-K"), QString::fromLatin1(key.toHex()),
         QStringLiteral("-iv"), QStringLiteral("7c2e9b41d8f3a65e0b7d4c92e1a8f536")},
        plain);
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The ASSERT leaves only this helper, not the calling test. The file is closed when `file` goes
// out of scope, so the bytes can be read back as soon as the helper returns.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The file's one line as it must be: lowercase hex pairs, single blanks, one LF.
QByteArray HexLineOf(const QByteArray& cipherText) { return cipherText.toHex(' ') + '\n'; }

class CryptioTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body.
    void SetUp() override {
        // The reference these tests compare with; tools/install-debian-packages.sh installs it.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) << "no openssl tool";
    }
    QString Path(const QString& name) const { return velmora::testing::QtFile(dir, name); }
    // GoogleTest builds a new fixture for each test, so each has its own folder object and names
    // such as c.dat can recur.
    velmora::testing::TempFolder dir;
};

TEST_F(CryptioTest, DerivedKeyIsTheDocumentedDerivationOfTheSha1) {
    for (const QByteArray& pass : {QByteArray("vek7qomi"), QByteArray(""), QByteArray("another pass phrase, longer")}) {
        const auto key = DeriveKey(std::string_view(pass.constData(), static_cast<std::size_t>(pass.size())));
        const QByteArray expected = IndependentKey(pass);
        // If openssl gave no output the expected key would be empty; this stops the test with a
        // clear size mismatch first.
        ASSERT_EQ(expected.size(), 32);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(key.data()), 32).toHex(), expected.toHex())
            << pass.constData();
    }
}

TEST_F(CryptioTest, DefaultPassPhraseGivesKnownKeyAndFile) {
    // Worked out once outside the program (hashlib and the openssl tool) from the documented steps.
    const auto key = DeriveKey("vek7qomi");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(key.data()), 32).toHex(),
              "b17bc21105a97c66342271b85cba4f01e114855507dc859f5c09ca303019fbcb");
    CIO.EncryptToFile(Path("header.dat").toStdString(), "vek7qomi", "TB_Wrk_data");
    // The 11 characters and their NUL make 12 bytes, padded to one block of 16, hence 16 hex
    // pairs.
    EXPECT_EQ(ReadAll(Path("header.dat")), "20 f3 92 71 7c e5 9d b8 fb 47 96 4e b9 18 8a a0\n");
}

TEST_F(CryptioTest, FileIsTheHexLineOfTheTextWithItsNul) {
    const QByteArray key = IndependentKey("vek7qomi");
    struct Case {
        QByteArray text;
        // The text length plus one for the NUL, padded up to the next multiple of 16: the fourth
        // text has 26 bytes, 27 with the NUL, so 32.
        int cipherBytes;
    };
    const Case cases[] = {
        {"", 16},
        {"abcdefghijklmn", 16},   // 14 bytes + NUL + 1 padding byte
        {"abcdefghijklmno", 32},  // 15 bytes + NUL = one block, then a block of padding
        {"TB_Wrk_data,\"N=,1\",page,0,", 32},
        {QByteArray("\x82\xb0\x82\xc2\x82\xe6\x82\xa4\x82\xd1", 10), 16},  // げつようび in CP932
    };
    for (const Case& c : cases) {
        const QString file = Path(QStringLiteral("c.dat"));
        CIO.EncryptToFile(file.toStdString(), "vek7qomi", std::string_view(c.text.constData(), c.text.size()));
        const QByteArray expected = OpensslEncrypt(key, c.text + QByteArray(1, '\0'));
        ASSERT_EQ(expected.size(), c.cipherBytes) << c.text.constData();
        const QByteArray written = ReadAll(file);
        EXPECT_EQ(written, HexLineOf(expected)) << c.text.constData();
        // Blanks stand only between pairs, so 16 bytes give 15 of them and none before the LF.
        EXPECT_EQ(written.count(' '), c.cipherBytes - 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{2}( [0-9a-f]{2})*\n$"))
                        .match(QString::fromLatin1(written))
                        .hasMatch());
        // The way back drops the NUL that was encrypted with the text.
        EXPECT_EQ(CIO.DecryptFromFile(file.toStdString(), "vek7qomi"), c.text.toStdString());
    }
}

// The vector is constant and nothing random enters the file, so equal inputs must give equal
// bytes; only the pass phrase or the text can change them.
TEST_F(CryptioTest, SameTextAndPassPhraseGiveTheSameFile) {
    CIO.EncryptToFile(Path("a.dat").toStdString(), "vek7qomi", "TB_Wrk_data");
    CIO.EncryptToFile(Path("b.dat").toStdString(), "vek7qomi", "TB_Wrk_data");
    EXPECT_EQ(ReadAll(Path("a.dat")), ReadAll(Path("b.dat")));
    CIO.EncryptToFile(Path("c.dat").toStdString(), "other", "TB_Wrk_data");
    EXPECT_NE(ReadAll(Path("a.dat")), ReadAll(Path("c.dat")));
}

TEST_F(CryptioTest, EveryLineDecryptsOnItsOwnFromTheInitialisationVector) {
    const QByteArray key = IndependentKey("vek7qomi");
    // The length 12 takes in the literal's own NUL after 11 characters, as the cipher writes it.
    const QByteArray first = OpensslEncrypt(key, QByteArray("first part,", 12));
    const QByteArray second = OpensslEncrypt(key, QByteArray("second part", 12));
    WriteAll(Path("two.dat"), HexLineOf(first) + HexLineOf(second));
    // The parts are joined without their NULs and without any separator for the line break.
    EXPECT_EQ(CIO.DecryptFromFile(Path("two.dat").toStdString(), "vek7qomi"), "first part,second part");
}

TEST_F(CryptioTest, HexTokensKeepTheirLowByteAndStopAtTheFirstNonHexToken) {
    const QByteArray key = IndependentKey("vek7qomi");
    const QByteArray cipher = OpensslEncrypt(key, QByteArray("token", 6));
    QByteArray line = cipher.toHex(' ');
    line.prepend('1');      // the first byte as a token above ff: 1xy keeps xy
    line += " zz 00 11\n";  // nothing after the first token that is not hex is read
    WriteAll(Path("tok.dat"), line);
    EXPECT_EQ(CIO.DecryptFromFile(Path("tok.dat").toStdString(), "vek7qomi"), "token");
    // 1ab keeps ab, a tab or several blanks separate tokens, and x1 ends the reading, so 02 is
    // lost.
    EXPECT_EQ(CryptFileIO::ParseHexLine(" 1ab\t0c  ff x1 02"), (Bytes{0xab, 0x0c, 0xff}));
}

TEST_F(CryptioTest, AnotherPassPhraseFailsWithTheDecryptMessage) {
    CIO.EncryptToFile(Path("p.dat").toStdString(), "vek7qomi", "TB_Wrk_data,\"N=,1\"");
    try {
        CIO.DecryptFromFile(Path("p.dat").toStdString(), "not the phrase");
        // Reached only when no exception was thrown; without it a successful decryption would pass
        // unnoticed.
        FAIL() << "decrypted with another pass phrase";
    } catch (const CryptError& error) {
        EXPECT_STREQ(error.what(), "CryptDecrypt Error");
    }
    // A cut line (no multiple of the block size) fails the same way.
    QByteArray cut = ReadAll(Path("p.dat"));
    // Four characters go: the LF, the last hex pair and the blank before it. The 18 characters and
    // NUL make 32 cipher bytes, so 31 remain.
    cut = cut.left(cut.size() - 4) + '\n';
    WriteAll(Path("cut.dat"), cut);
    EXPECT_THROW(CIO.DecryptFromFile(Path("cut.dat").toStdString(), "vek7qomi"), CryptError);
}

TEST_F(CryptioTest, MissingFileAndEmptyLinesYieldNoText) {
    // A missing file is no error when reading: it gives an empty text instead of an exception.
    EXPECT_EQ(CIO.DecryptFromFile(Path("none.dat").toStdString(), "vek7qomi"), "");
    const QByteArray cipher = OpensslEncrypt(IndependentKey("vek7qomi"), QByteArray("x", 2));
    WriteAll(Path("blank.dat"), "\n" + HexLineOf(cipher) + "\n");
    EXPECT_EQ(CIO.DecryptFromFile(Path("blank.dat").toStdString(), "vek7qomi"), "x");
}

TEST_F(CryptioTest, FailedWriteLeavesNoFile) {
    const QString inMissingFolder = Path("no/such/folder/x.dat");
    // The cipher does not create missing folders on the way; it throws.
    EXPECT_THROW(CIO.EncryptToFile(inMissingFolder.toStdString(), "vek7qomi", "text"), CryptError);
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}

TEST_F(CryptioTest, CommandLineToolUsesTheSameCipher) {
    const QString tool = QStringLiteral(COLLECTION_FILE_TOOL);
    // The length 21 leaves out the literal's NUL, so the NUL in the expected ciphertext below must
    // be added by the tool.
    const QByteArray plain("TB_Wrk_data,\"N=,1\",\x82\xa0", 21);
    WriteAll(Path("plain.txt"), plain);
    int code = -1;
    RunTool(tool, {"encrypt", "pass word", Path("plain.txt"), Path("tool.dat")}, {}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadAll(Path("tool.dat")), HexLineOf(OpensslEncrypt(IndependentKey("pass word"), plain + '\0')));

    // Without an output path the tool writes the text to standard output, with no line end added.
    EXPECT_EQ(RunTool(tool, {"decrypt", "pass word", Path("tool.dat")}, {}, &code), plain);
    EXPECT_EQ(code, 0);

    // RunTool drops standard error, so this run uses its own process to read the message too.
    QProcess wrong;
    wrong.start(tool, {"decrypt", "vek7qomi", Path("tool.dat")});
    wrong.waitForFinished(30000);
    EXPECT_NE(wrong.exitCode(), 0);
    EXPECT_TRUE(wrong.readAllStandardOutput().isEmpty());
    EXPECT_EQ(wrong.readAllStandardError().trimmed(), "CryptDecrypt Error");

    // A decrypt call without its file argument ends with code 2, apart from the success code 0.
    RunTool(tool, {"decrypt", "vek7qomi"}, {}, &code);
    EXPECT_EQ(code, 2);
}

}  // namespace
}  // namespace velmora::print::crypt
