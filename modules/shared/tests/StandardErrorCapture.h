#pragma once
// Collects what is written to std::cerr while it lives, where the modules print why recognition
// is off; the stream is handed back on destruction.
#include <iostream>
#include <sstream>
#include <string>

namespace velmora::modules::testing {

class StandardErrorCapture {
public:
    StandardErrorCapture() : previous_(std::cerr.rdbuf(captured_.rdbuf())) {}
    ~StandardErrorCapture() { std::cerr.rdbuf(previous_); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    std::string Text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* previous_;
};

}  // namespace velmora::modules::testing
