// collection-file: the collection cipher on the command line, for test fixtures and for checking
// a collection file written elsewhere.
//   collection-file encrypt PASS IN OUT   writes the collection file OUT for the bytes of IN as
//                                         they are (no conversion)
//   collection-file decrypt PASS IN       writes the decrypted bytes to standard output
// A failure prints the cipher's message to standard error and exits 1; wrong usage exits 2.
#include <cstdio>
#include <exception>
#include <string>

#include "Cryptio.h"
#include "platform/core/FileSystem.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: collection-file encrypt PASS IN OUT\n"
                 "       collection-file decrypt PASS IN\n");
    return 2;
}

int Run(int argc, char** argv) {
    using velmora::print::crypt::CryptFileIO;
    const std::string command = argv[1];
    if (command == "encrypt" && argc == 5) {
        const auto text = velmora::platform::ReadFileBytes(argv[3]);
        if (!text) {
            std::fprintf(stderr, "collection-file: cannot read %s\n", argv[3]);
            return 1;
        }
        CryptFileIO().EncryptToFile(argv[4], argv[2], *text);
        return 0;
    }
    if (command == "decrypt" && argc == 4) {
        const auto bytes = velmora::platform::ReadFileBytes(argv[3]);
        if (!bytes) {
            std::fprintf(stderr, "collection-file: cannot read %s\n", argv[3]);
            return 1;
        }
        const std::string text = CryptFileIO().DecryptBytes(*bytes, argv[2]);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
