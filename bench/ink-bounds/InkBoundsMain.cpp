// Ink far beyond real writing through the exported global family, each case in a process of its
// own so that its peak memory is its own: recognition time, peak resident memory, the error code
// and how many characters were read.
//
//   velmora-ink-bounds [model-folder]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "VelmoraRecognizer.h"

namespace {

using Strokes = std::vector<std::vector<InkPoint>>;

// The ink is held as a function, not as data, so that only the child running a case pays for its
// memory.
struct InkCase {
    const char* name;
    Strokes (*make)();
};

// Each dash is 12 units long, so a pitch of 30 leaves gaps of 18, while a pitch of 0 puts all
// dashes on top of each other.
Strokes Dashes(int count, int pitch) {
    Strokes strokes;
    for (int i = 0; i < count; ++i) strokes.push_back({{20 + pitch * i, 100}, {32 + pitch * i, 100}});
    return strokes;
}

// The pen swings 80 units from point to point and sinks one unit every five points, so 500 points
// cover heights 100 to 199.
Strokes ScribbleOnOneSpot(int count, int points) {
    Strokes strokes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < points; ++k) strokes[i].push_back({100 + (k % 2) * 80 + i % 7, 100 + k / 5});
    return strokes;
}

Strokes OneLongStroke(int points) {
    std::vector<InkPoint> stroke(static_cast<std::size_t>(points));
    // As 7 and 400 share no factor, x takes 400 different values before it repeats; y then moves
    // on by one, and the pattern starts again after 160,000 points.
    for (int k = 0; k < points; ++k) stroke[static_cast<std::size_t>(k)] = {100 + (k * 7) % 400, 100 + (k / 400) % 400};
    return {stroke};
}

const InkCase kCases[] = {
    {"1,000 dashes in one row", [] { return Dashes(1000, 30); }},
    {"3,000 dashes in one row", [] { return Dashes(3000, 30); }},
    {"3,000 dashes on one spot", [] { return Dashes(3000, 0); }},
    {"100 scribbles of 500 points on one spot", [] { return ScribbleOnOneSpot(100, 500); }},
    {"one stroke of a million points", [] { return OneLongStroke(1000000); }},
    {"one stroke of three million points", [] { return OneLongStroke(3000000); }},
};

// Crosses the pipe as raw bytes, so it must hold plain values only, no pointers or strings.
struct Outcome {
    double seconds = 0.0;
    int code = -1;
    int characters = -1;
};

// Runs in the child: initialise, add the ink, recognise; the outcome goes back through the pipe.
Outcome RunCase(const InkCase& c, const char* models) {
    Outcome outcome;
    // If initialisation fails, the defaults go back, and the row shows -1 for code and characters.
    if (VelmoraInitializeDirectory(models) != 0 || VelmoraInitialize() != 1) return outcome;
    const Strokes strokes = c.make();
    VelmoraClearBoundingBox();
    VelmoraClearAll();
    for (const auto& stroke : strokes) VelmoraAddStroke(stroke.data(), static_cast<int>(stroke.size()));
    // The clock starts after the strokes are added, so making and adding the ink is not timed.
    const auto start = std::chrono::steady_clock::now();
    VelmoraRecognize();
    outcome.code = VelmoraGetErrorCode();
    const TextResult* result = VelmoraGetRecognitionResult();
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.characters = result ? result->count : -1;
    VelmoraClose();
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string models = argc > 1 ? argv[1] : VELMORA_DIST_DIR "/Recog";
    std::printf("# Ink far beyond real writing\n\nModels: %s. Time is that of VelmoraRecognize and "
                "VelmoraGetRecognitionResult; memory is the peak of the whole process, models included.\n\n",
                models.c_str());
    std::printf("| ink | seconds | peak MB | code | characters |\n|---|---|---|---|---|\n");
    for (const InkCase& c : kCases) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return 1;
        const pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) {
            close(pipeEnds[0]);
            const Outcome outcome = RunCase(c, models.c_str());
            const bool written = write(pipeEnds[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
            // Unlike exit, _exit does not flush the output buffer inherited through fork, which
            // would print the parent's pending rows a second time.
            _exit(written ? 0 : 1);
        }
        // Without this close the parent would itself hold the write end open, and the read below
        // would never end if the child died without answering.
        close(pipeEnds[1]);
        Outcome outcome;
        const bool read = ::read(pipeEnds[0], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
        close(pipeEnds[0]);
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of this one child, which keeps the peaks of the cases apart;
        // Linux gives ru_maxrss in kilobytes.
        wait4(child, &status, 0, &usage);
        if (!read) {
            std::printf("| %s | – | %ld | (ended without an answer) | – |\n", c.name, usage.ru_maxrss / 1024);
            continue;
        }
        std::printf("| %s | %.2f | %ld | %d | %d |\n", c.name, outcome.seconds, usage.ru_maxrss / 1024, outcome.code,
                    outcome.characters);
        std::fflush(stdout);
    }
    return 0;
}
