#pragma once
// A collection file on disk: the encrypted collection text and the plain copy beside it.
#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

#include "PrintData.h"

namespace velmora::print {

// A file that decrypted but holds no whole collection ("invalid file...").
class CollectionFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The plain copy's name: the chosen name with ".txt" appended (abc.dat → abc.dat.txt).
QString PlainCopyName(const QString& fileName);

// Writes the encrypted file and then the plain copy (CP932, CR LF), each through a temporary
// file renamed over the target; when the copy fails the encrypted file is put back as it was, so
// a failed save writes neither. A file that cannot be written raises an error naming `fileName`,
// the file the teacher chose: platform::FileCreateError for the plain copy (its own name on the
// next line), crypt::CryptError for the encrypted file, as for any other failure of the cipher.
void SaveCollectionFile(const QString& fileName, const std::vector<PRINT_DATA>& pages, const std::string& passPhrase);

// The pages of a collection file. Raises crypt::CryptError with the cipher's message, or
// CollectionFormatError when the text is no whole collection; never returns a partial one.
std::vector<PRINT_DATA> LoadCollectionFile(const QString& fileName, const std::string& passPhrase);

}  // namespace velmora::print
