#pragma once
// Progress of the long model builds on stderr. On a terminal: a one-line bar per stage (the stage
// name, a bar and the count), redrawn in place at most a hundred times per stage. Elsewhere (a log
// file, a pipe) a redrawn line would pile up into one huge line, so each stage writes one line
// when it starts and one when it is done, with its time. Silent when disabled.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace velmora::modelbuilder {

enum class ProgressStyle {
    ForOutput,  // the bar on a terminal, lines elsewhere
    Bar,
    Lines,
};

class ProgressBar {
public:
    explicit ProgressBar(bool enabled, std::FILE* out = stderr, ProgressStyle style = ProgressStyle::ForOutput);

    void Start(const std::string& stage, long total);
    // Thread-safe; done counts the finished items of the current stage.
    void Advance(long by = 1);
    void Finish();

private:
    void Draw();

    bool enabled_;
    std::FILE* out_;
    bool bar_;
    std::mutex mutex_;
    std::string stage_;
    long total_ = 0;
    long done_ = 0;
    int drawnPercent_ = -1;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace velmora::modelbuilder
