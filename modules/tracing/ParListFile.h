#pragma once
// The settings file on disk: read whole, seeded when missing, written through a temporary file.
// A file that could not be read whole is never written anew before its old bytes are kept beside
// it (path + ".bak"). Every message is for the teacher, in Japanese, and says what happens to the
// lists.
#include <cstddef>
#include <string>

#include "ParList.h"

namespace velmora::tracing {

// Larger than any teacher's lists could make it; a larger file is not read (nor rewritten).
inline constexpr std::size_t kMaxParListBytes = 32u << 20;

struct ParListFileLoad {
    ParListRead read;      // what it held; not recognised when nothing could be taken from it
    std::string message;   // empty when the file was read whole
};

class ParListFile {
public:
    explicit ParListFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    std::string BackupPath() const { return path_ + ".bak"; }

    // Writes the seed lines, making the folder first; empty when written, else the message.
    std::string Seed();
    ParListFileLoad Load();
    // Empty when written; else a message saying that the change was not kept.
    std::string Save(const ParList& list);

private:
    std::string path_;
    // False while the file on disk was not read whole and its old bytes could not be kept.
    bool mayRewrite_ = true;
    std::string oldBytes_;  // kept for a copy made at the next save when the first one failed
    bool copyPending_ = false;
};

}  // namespace velmora::tracing
