/*
 * Holds one list of function names against three views of the interface: the declarations in the
 * public header, the dynamic symbol table of the built library, and lookup at run time. The first
 * two comparisons are exact in both directions, so adding or removing an exported function means
 * changing the header, the library and the list together. The symbol table is read by running nm
 * through a shell, so that test needs the tool on the path.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

const std::set<std::string> kExportedNames = {
    "VelmoraAddBounding",
    "VelmoraAddBoundingBox",
    "VelmoraAddPoints",
    "VelmoraAddStroke",
    "VelmoraAttachDictionary",
    "VelmoraAttachFilter",
    "VelmoraCharacterRegister",
    "VelmoraClear",
    "VelmoraClearAll",
    "VelmoraClearBounding",
    "VelmoraClearBoundingBox",
    "VelmoraClearCustomFilter",
    "VelmoraClose",
    "VelmoraCloseBlockHandle",
    "VelmoraCloseDictionary",
    "VelmoraCloseRecognitionContext",
    "VelmoraCloseRecognitionFilter",
    "VelmoraCloseRecognitionResult",
    "VelmoraCloseRecognizer",
    "VelmoraContextRecognize",
    "VelmoraCreateDictionary",
    "VelmoraCreateRecognitionContext",
    "VelmoraCreateRecognitionFilterWithCategory",
    "VelmoraCreateRecognitionFilterWithCharacters",
    "VelmoraCreateRecognizer",
    "VelmoraDetachDictionary",
    "VelmoraDetachFilter",
    "VelmoraGetAlphabet",
    "VelmoraGetBlockInfo",
    "VelmoraGetCandidateHandles",
    "VelmoraGetCandidateInfo",
    "VelmoraGetCandidateString",
    "VelmoraGetCharacterBlock",
    "VelmoraGetCharacterBlockCount",
    "VelmoraGetCharacterBlockIterator",
    "VelmoraGetCustomFilter",
    "VelmoraGetErrorCode",
    "VelmoraGetGreek",
    "VelmoraGetHiragana",
    "VelmoraGetJis1Kanji",
    "VelmoraGetJis2Kanji",
    "VelmoraGetKatakana",
    "VelmoraGetLoadFailure",
    "VelmoraGetNumeric",
    "VelmoraGetOnePrivateCharacter",
    "VelmoraGetOnePrivateCharacterRegister",
    "VelmoraGetPrivateCharacter",
    "VelmoraGetPrivateCharacterCount",
    "VelmoraGetPrivateCharacterRegister",
    "VelmoraGetPrivateCharacterRegisterCount",
    "VelmoraGetPunctuation",
    "VelmoraGetRecognitionResult",
    "VelmoraGetResultBlockId",
    "VelmoraGetResultText",
    "VelmoraGetSegmentationResult",
    "VelmoraGetSymbol",
    "VelmoraHasNextBlock",
    "VelmoraInitialize",
    "VelmoraInitializeDirectory",
    "VelmoraNewCharacterRegister",
    "VelmoraNextBlock",
    "VelmoraOneCharacterRecognize",
    "VelmoraPrivateCharacterRegister",
    "VelmoraPrivateCharacterUnregister",
    "VelmoraRecognize",
    "VelmoraRecognizeWithoutResult",
    "VelmoraRegisterPrivateCharacter",
    "VelmoraRegisterString",
    "VelmoraRegisterWord",
    "VelmoraSetAlphabet",
    "VelmoraSetCustomFilterCode",
    "VelmoraSetGreek",
    "VelmoraSetGuideLines",
    "VelmoraSetHeavySegment",
    "VelmoraSetHeavySegmentation",
    "VelmoraSetHiragana",
    "VelmoraSetInputLinePosition",
    "VelmoraSetJis1Kanji",
    "VelmoraSetJis2Kanji",
    "VelmoraSetKatakana",
    "VelmoraSetNumeric",
    "VelmoraSetOneLineRecognition",
    "VelmoraSetOnlyOneLineRecognition",
    "VelmoraSetPunctuation",
    "VelmoraSetRecognitionCode",
    "VelmoraSetRecognitionCodes",
    "VelmoraSetSymbol",
    "VelmoraSetThreadingMode",
    "VelmoraStopBlockIteration",
    "VelmoraUnregisterPrivateCharacter",
    "VelmoraWriteDictionaries",
};

TEST(Exports, ThePublicHeaderDeclaresExactlyTheInterfaceNames) {
    std::ifstream header(VELMORA_PUBLIC_HEADER);
    ASSERT_TRUE(header) << VELMORA_PUBLIC_HEADER;
    // Works line by line: VELMORA_API must open the line, and the name with its opening
    // parenthesis must stand on that same line. A declaration broken before its name would not be
    // found and would show up as missing from the header.
    const std::regex declaration(R"(^VELMORA_API\b.*\b(Velmora\w+)\()");
    std::set<std::string> declared;
    std::string line;
    std::smatch match;
    while (std::getline(header, line))
        if (std::regex_search(line, match, declaration)) declared.insert(match[1]);
    EXPECT_EQ(declared, kExportedNames);
}

TEST(Exports, TheLibraryDefinesExactlyTheInterfaceNames) {
    // The path macro is a string literal joined at compile time, and the single quotes keep a path
    // with spaces in one piece. -D reads the dynamic symbols, and --defined-only leaves out those
    // the library merely imports.
    const std::string command = "nm -D --defined-only '" VELMORA_LIBRARY_PATH "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> defined;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        char address[64], kind[8], name[900];
        // A defined symbol prints as address, kind and name; lines with fewer than three fields
        // are skipped. Each width is one less than its buffer, leaving room for the terminating
        // zero.
        if (std::sscanf(line, "%63s %7s %899s", address, kind, name) == 3) defined.insert(name);
    }
    // The exit status is checked before the names, so a failed nm is reported as such and not as a
    // long list of missing exports.
    ASSERT_EQ(::pclose(pipe), 0) << command;
    // Names each unwanted symbol on its own; names that are missing show up only in the set
    // comparison below. rfind with position 0 is a prefix test: it gives 0 just for names that
    // begin with _Z, the start of a mangled C++ name.
    for (const std::string& name : defined) {
        EXPECT_TRUE(kExportedNames.count(name)) << "unexpected export " << name;
        EXPECT_NE(name.rfind("_Z", 0), 0u) << "C++ symbol exported: " << name;
    }
    EXPECT_EQ(defined, kExportedNames);
}

TEST(Exports, EveryNameResolvesByDynamicLookup) {
    // RTLD_NOW resolves the library's undefined functions at once, so an unresolved one fails here
    // with the dlerror text. RTLD_LOCAL keeps its symbols out of the global scope.
    void* library = ::dlopen(VELMORA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    for (const std::string& name : kExportedNames) EXPECT_NE(::dlsym(library, name.c_str()), nullptr) << name;
    // The mangled default constructor of velmora::RecognitionEngine, an example of an internal C++
    // symbol that must stay hidden from lookup.
    EXPECT_EQ(::dlsym(library, "_ZN7velmora17RecognitionEngineC1Ev"), nullptr);
    ::dlclose(library);
}

}  // namespace
