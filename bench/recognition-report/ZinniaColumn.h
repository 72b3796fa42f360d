#pragma once
// The peer column: the zinnia recognizer with a Japanese model, when the report was built with
// the zinnia library. Bench-only: the report works without it.
#include <cstdint>
#include <memory>
#include <string>

#include "CandidateRecognizer.h"

namespace velmora::report {

inline constexpr const char* kDefaultZinniaModel = "/usr/share/tegaki/models/zinnia/handwriting-ja.model";

struct PeerLoad {
    std::unique_ptr<CandidateRecognizer> column;  // null when the peer is not there
    std::string absentReason;                     // why, when column is null
    double loadSeconds = 0;
    std::uintmax_t modelBytes = 0;
};

PeerLoad LoadZinnia(const std::string& modelPath);

}  // namespace velmora::report
