#pragma once
// Recording stand-ins of every module entry the menus import: each call is logged with its
// arguments, EvokeRE writes a chosen advice code, and an entry can be told to fail.
#include <string>
#include <vector>

namespace launcher_test {

struct EntryLog {
    std::vector<std::string> calls;      // e.g. "EvokePR(11)", "EvokeRistel(\"0\",\"0\",0)"
    const int* adviceAddress = nullptr;  // what EvokeRE was given
    int adviceToWrite = -1;              // EvokeRE writes this when it is not negative
    bool failNext = false;               // the next entry raises the class library's exception
};

EntryLog& Entries();

}  // namespace launcher_test
