#pragma once
// Failures inside the engine are exceptions that carry the source location; the exported C
// boundary turns them into results and error codes. Nothing here leaves the library.
#include <stdexcept>
#include <string>

namespace velmora {

class EngineException : public std::runtime_error {
public:
    EngineException(const char* kind, int line, const char* file, const std::string& detail = {})
        : std::runtime_error(std::string(kind) + " at " + file + ":" + std::to_string(line) +
                             (detail.empty() ? "" : ": " + detail)),
          line_(line),
          file_(file) {}
    int line() const { return line_; }
    const char* file() const { return file_; }

private:
    int line_;
    const char* file_;
};

struct RecognizerException : EngineException {
    RecognizerException(int line, const char* file, const std::string& detail = {})
        : EngineException("RecognizerException", line, file, detail) {}
};
struct ContextException : EngineException {
    ContextException(int line, const char* file, const std::string& detail = {})
        : EngineException("ContextException", line, file, detail) {}
};
struct SegmentCharacterException : EngineException {
    SegmentCharacterException(int line, const char* file, const std::string& detail = {})
        : EngineException("SegmentCharacterException", line, file, detail) {}
};

// A model file that is missing, truncated or inconsistent. Readers raise it before any table of
// the file is used; engine construction turns it into a failed model (error 3).
struct ModelFileError : std::runtime_error {
    ModelFileError(const std::string& path, const std::string& what)
        : std::runtime_error("model file is broken: " + path + ": " + what) {}
};

}  // namespace velmora

#define VELMORA_THROW(Kind, ...) throw ::velmora::Kind(__LINE__, __FILE__ __VA_OPT__(, ) __VA_ARGS__)
