/*
 * Defines the module entries so that a menu under test logs its calls instead of opening modules.
 * Each entry formats its name and arguments as text and hands it to Record, which appends it to
 * the one log behind Entries(). Tests steer the entries through the same log, so it has to be
 * reset between tests.
 */
#include "RecordingEntries.h"

#include <string>

#include "ModuleEntries.h"
#include "platform/ui/Exception.h"

namespace launcher_test {

EntryLog& Entries() {
    static EntryLog log;
    return log;
}

namespace {

// The call is logged before the throw, so a failing entry still appears in the log. Clearing
// failNext first makes just one call fail.
void Record(std::string call) {
    Entries().calls.push_back(std::move(call));
    if (Entries().failNext) {
        Entries().failNext = false;
        throw velmora::ui::Exception(QStringLiteral("モジュールの失敗"));
    }
}

// Null comes out without quotes, which keeps it distinct from the quoted text "null".
std::string Quoted(const char* text) {
    if (text == nullptr) return "null";
    std::string quoted = "\"";
    quoted.append(text).push_back('"');
    return quoted;
}

}  // namespace
}  // namespace launcher_test

using launcher_test::Entries;
using launcher_test::Record;

extern "C" void EvokeAS() { Record("EvokeAS()"); }
// The log shows the code as it came in, with -1 for a null pointer, because the new code is
// written afterwards. If Record throws, the caller's code stays unchanged.
extern "C" void EvokeRE(int* adviceCode) {
    Entries().adviceAddress = adviceCode;
    Record("EvokeRE(" + std::to_string(adviceCode != nullptr ? *adviceCode : -1) + ")");
    if (adviceCode != nullptr && Entries().adviceToWrite >= 0) *adviceCode = Entries().adviceToWrite;
}
// The comma operator runs Record, which returns nothing, and then yields 1; when Record throws, no
// value is returned.
extern "C" int EvokeDumo(int adviceCode) { return Record("EvokeDumo(" + std::to_string(adviceCode) + ")"), 1; }
extern "C" int EvokePR(int adviceCode) { return Record("EvokePR(" + std::to_string(adviceCode) + ")"), 1; }
extern "C" void EvokeRistel(const char* first, const char* second, int mode) {
    Record("EvokeRistel(" + launcher_test::Quoted(first) + "," + launcher_test::Quoted(second) + "," +
           std::to_string(mode) + ")");
}
extern "C" void EvokeNuvak() { Record("EvokeNuvak()"); }
extern "C" void EvokeWrite() { Record("EvokeWrite()"); }
extern "C" void EvokeBolvent() { Record("EvokeBolvent()"); }
extern "C" int EvokeDumo01() { return Record("EvokeDumo01()"), 1; }
extern "C" void EvokeSorvat() { Record("EvokeSorvat()"); }
