// The module host: loads a module library by path and calls the named entry; the tracing
// module library exports its entry and its three form pointers.
#include <dlfcn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"

namespace {

// Single quotes make the shell pass spaces and dollar signs in a path unchanged; the text itself
// must not contain one.
std::string Quote(const std::string& text) { return "'" + text + "'"; }

// `exitCode` stays -1 when the command did not exit normally; `probe` is the first line the called
// entry wrote, empty when none ran.
struct HostRun {
    int exitCode = -1;
    std::string probe;
};

// Runs the host through the shell with a probe file in a folder of its own, so no run reads
// another's note. The arguments go in unquoted: callers quote paths themselves and may pass
// several words or none.
HostRun RunHost(const std::string& arguments, const std::string& workingDir = {}) {
    const velmora::testing::TempFolder folder;
    const std::string probe = folder.File("probe.txt");
    std::string command = "MODULE_HOST_PROBE_FILE=" + Quote(probe) + " ";
    // The `cd` has to come before the variable, because a shell assignment holds only for the
    // command right after it, which must be the host.
    if (!workingDir.empty()) command = "cd " + Quote(workingDir) + " && " + command;
    command += Quote(MODULE_HOST_PATH) + " " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    HostRun run;
    // `std::system` returns a wait status, not the exit code: on Linux an exit code of 1 arrives
    // as 256.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(probe);
    std::getline(in, run.probe);
    return run;
}

TEST(ModuleHost, CallsTheEntryWithTheApplicationCreated) {
    const HostRun run = RunHost(Quote(MODULE_HOST_PROBE_PATH) + " EvokeProbe");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.probe, "called with-application");
}

TEST(ModuleHost, RelativeLibraryIsTakenFromTheCurrentFolder) {
    const std::filesystem::path library(MODULE_HOST_PROBE_PATH);
    // The host gets a bare file name, which `dlopen` would look up in the library search path; the
    // run succeeds only if the host first resolves it against the current folder.
    const HostRun run = RunHost(Quote(library.filename().string()) + " EvokeProbe", library.parent_path().string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.probe, "called with-application");
}

TEST(ModuleHost, PassesAnIntArgument) {
    for (const char* value : {"111", "0", "-5"}) {
        const HostRun run = RunHost(Quote(MODULE_HOST_PROBE_PATH) + " EvokeProbeInt " + value);
        // `EvokeProbeInt` returns 1, so a 0 here also shows that the entry's result does not
        // become the host's exit code.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.probe, std::string("called with ") + value);
    }
}

TEST(ModuleHost, HandsTheMenusEntriesTheArgumentsTheyTake) {
    struct Case {
        const char* arguments;
        const char* probe;
    };
    // Without an int, these entries must still get their full argument list, with 0 in the int's
    // place.
    const Case cases[] = {
        // The address of an int holding the advice code: 0 as the menus start with, or the one given.
        {"EvokeRE", "called with the address of 0"},
        {"EvokeRE 7", "called with the address of 7"},
        {"EvokePR", "called with 0"},
        {"EvokePR 35", "called with 35"},
        {"EvokeRistel", "called with 0, 0, 0"},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost(Quote(MODULE_HOST_PROBE_PATH) + " " + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_EQ(run.probe, c.probe) << c.arguments;
    }
}

TEST(ModuleHost, RefusesWhatItCannotCall) {
    struct Case {
        std::string arguments;
        int exitCode;
    };
    // Code 2 means the command line was refused before any library was loaded, as with "ten" or a
    // surplus argument; code 1 means the library or the entry was not found.
    const Case cases[] = {
        {"", 2},
        {Quote(MODULE_HOST_PROBE_PATH), 2},
        {"/nonexistent/libNothing.so EvokeProbe", 1},
        {Quote(MODULE_HOST_PROBE_PATH) + " EvokeNothing", 1},
        {Quote(MODULE_HOST_PROBE_PATH) + " EvokeProbeInt ten", 2},
        {Quote(MODULE_HOST_PROBE_PATH) + " EvokeProbeInt 1 2", 2},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_TRUE(run.probe.empty()) << c.arguments;
    }
}

TEST(TracingModuleLibrary, ExportsItsEntryAndFormPointers) {
    // `RTLD_NOW` resolves all functions at once, so an undefined one fails here and not at a later
    // call; `RTLD_LOCAL` keeps the module's symbols from serving libraries loaded later.
    void* library = ::dlopen(BOLVENT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    EXPECT_NE(::dlsym(library, "EvokeBolvent"), nullptr);
    for (const char* name : {"_Bolvent", "_BolventPar", "_BolventSub"}) {
        // `dlsym` gives the address of the exported variable, so the export and the null pointer
        // stored in it are checked separately.
        void* const* pointer = static_cast<void* const*>(::dlsym(library, name));
        ASSERT_NE(pointer, nullptr) << name;
        EXPECT_EQ(*pointer, nullptr) << name << " holds no form while the task is closed";
    }
    ::dlclose(library);
}

}  // namespace

namespace {

TEST(PrintModuleLibrary, ExportsItsEntryFormPointersAndServiceObjects) {
    void* library = ::dlopen(GRESKO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    EXPECT_NE(::dlsym(library, "EvokePR"), nullptr);
    for (const char* name : {"_TBPR", "_PrSet"}) {
        void* const* pointer = static_cast<void* const*>(::dlsym(library, name));
        ASSERT_NE(pointer, nullptr) << name;
        EXPECT_EQ(*pointer, nullptr) << name << " holds no form while the window is closed";
    }
    // Only the export of these two is checked; what they hold is not read.
    for (const char* name : {"_CIO", "_PrW"}) EXPECT_NE(::dlsym(library, name), nullptr) << name;
    ::dlclose(library);
}

}  // namespace
