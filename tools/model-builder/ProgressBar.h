#pragma once
// A one-line progress bar on stderr for the long model builds: the stage name, a bar and the
// count, redrawn in place at most a hundred times per stage. Silent when disabled.
#include <cstdio>
#include <mutex>
#include <string>

namespace velmora::modelbuilder {

class ProgressBar {
public:
    explicit ProgressBar(bool enabled, std::FILE* out = stderr) : enabled_(enabled), out_(out) {}

    void Start(const std::string& stage, long total);
    // Thread-safe; done counts the finished items of the current stage.
    void Advance(long by = 1);
    void Finish();

private:
    void Draw();

    bool enabled_;
    std::FILE* out_;
    std::mutex mutex_;
    std::string stage_;
    long total_ = 0;
    long done_ = 0;
    int drawnPercent_ = -1;
};

}  // namespace velmora::modelbuilder
