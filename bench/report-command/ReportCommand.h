#pragma once
// What every report command does alike: walking its words, and turning a failure into a message
// and a failing exit code.
#include <exception>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>

namespace velmora::report {

// Fetches the word after the current option; throws when the command line ends first.
using NextWord = std::function<std::string()>;

// Hands every word after the program's name to `take(word, next)`.
template <typename Take>
void ForEachWord(int argc, char** argv, Take take) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const NextWord next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(word + " wants a value");
            return argv[++i];
        };
        take(word, next);
    }
}

// Runs `run(parse(argc, argv))`; any failure is told on stderr as "program: what" and ends in 1.
template <typename Parse, typename Run>
int RunReportCommand(const char* program, int argc, char** argv, Parse parse, Run run) {
    try {
        return run(parse(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace velmora::report
