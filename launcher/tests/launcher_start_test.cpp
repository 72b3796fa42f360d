/*
 * Checks that the menus need their module libraries at load time: with all present every import
 * binds, and with one missing or lacking its entry the program does not start. The tests work on a
 * copy in dir_, filled by SetUp, so that Replace can change it without touching the program
 * folder. Start then runs a menu from that copy and returns its exit code and output.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "TempFolderQt.h"

namespace {

using velmora::testing::QtFile;
using velmora::testing::QtPath;

// A copy of the program folder's libraries and the menus, where a test may take one away.
class ProgramCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder goes first, because the second pass decides what to skip by what is
        // already copied.
        for (const QString& source : {QStringLiteral(VELMORA_DIST_DIR), QStringLiteral(LAUNCHER_TEST_PROGRAM_DIR)}) {
            const QDir from(source);
            for (const QString& name : from.entryList(QDir::Files)) {
                if (!name.endsWith(QLatin1String(".so")) && name != QLatin1String("Fovela") &&
                    name != QLatin1String("FovelaM"))
                    continue;
                // The program folder's own libraries come first; the test build adds only what it lacks.
                if (source != QStringLiteral(VELMORA_DIST_DIR) && QFile::exists(QtFile(dir_, name)) &&
                    QFile::exists(QDir(QStringLiteral(VELMORA_DIST_DIR)).filePath(name))) {
                    continue;
                }
                // QFile::copy does not overwrite, so an existing file has to go first. On a
                // repeated SetUp this also puts the right library back over a replaced one.
                QFile::remove(QtFile(dir_, name));
                ASSERT_TRUE(QFile::copy(from.filePath(name), QtFile(dir_, name))) << name.toStdString();
            }
        }
    }
    struct Outcome {
        bool finished = false;
        int exitCode = -1;
        QString errors;
    };
    // Waits up to 30 seconds; a program still running then is killed and reported as not finished.
    // With onlyBind the loader reports and exits, otherwise the menu really starts.
    Outcome Start(const QString& program, bool onlyBind = false) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (onlyBind) {
            // The loader binds every import as at a real start and reports what is missing, without running main.
            environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
            environment.insert(QStringLiteral("LD_WARN"), QStringLiteral("yes"));
            environment.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("yes"));
        }
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QtPath(dir_));
        process.start(QtFile(dir_, program), {});
        Outcome outcome;
        outcome.finished = process.waitForFinished(30000);
        if (!outcome.finished) {
            process.kill();
            process.waitForFinished();
        }
        outcome.exitCode = process.exitCode();
        // Both streams are joined, since the loader lists libraries on standard output but writes
        // fatal errors to standard error.
        outcome.errors = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
        return outcome;
    }
    // With an empty second argument the library stays missing. Otherwise the other file takes over
    // its name, so the loader finds a library but not the entry it expects.
    void Replace(const QString& library, const QString& with) {
        ASSERT_TRUE(QFile::remove(QtFile(dir_, library)));
        if (!with.isEmpty()) {
            ASSERT_TRUE(QFile::copy(with, QtFile(dir_, library)));
        }
    }
    velmora::testing::TempFolder dir_;
};

TEST_F(ProgramCopy, WithEveryLibraryInPlaceBothMenusBindAllTheirEntries) {
    for (const char* menu : {"Fovela", "FovelaM"}) {
        const Outcome outcome = Start(QString::fromLatin1(menu), true);
        ASSERT_TRUE(outcome.finished) << menu;
        EXPECT_EQ(outcome.exitCode, 0) << menu;
        // The texts are checked as well, because a tracing loader can report a gap and still exit
        // with 0.
        EXPECT_FALSE(outcome.errors.contains(QLatin1String("not found"))) << outcome.errors.toStdString();
        EXPECT_FALSE(outcome.errors.contains(QLatin1String("undefined symbol"))) << outcome.errors.toStdString();
    }
}

TEST_F(ProgramCopy, AMissingModuleLibraryOrEntryRefusesTheStart) {
    struct Case {
        const char* menu;
        const char* library;
        QString replacement;  // empty: removed
        const char* message;
    };
    const Case cases[] = {
        {"Fovela", "libCorvane.so", QString(), "libCorvane.so: cannot open shared object file"},
        {"Fovela", "libTrovik.so", QStringLiteral(NUVAK_LIBRARY_PATH), "undefined symbol: EvokeRE"},
        {"FovelaM", "libSorvat.so", QString(), "libSorvat.so: cannot open shared object file"},
        {"FovelaM", "libwrite.so", QStringLiteral(NUVAK_LIBRARY_PATH), "undefined symbol: EvokeWrite"},
    };
    for (const Case& c : cases) {
        // The previous case left a library removed or replaced, and its error could otherwise turn
        // up in this one.
        SetUp();  // a whole copy again
        Replace(QString::fromLatin1(c.library), c.replacement);
        const Outcome outcome = Start(QString::fromLatin1(c.menu));
        // A menu that came up would wait for its user until the time limit, so finishing at all is
        // the first sign of a refusal.
        ASSERT_TRUE(outcome.finished) << c.library << ": the menu started";
        EXPECT_NE(outcome.exitCode, 0) << c.library;
        EXPECT_TRUE(outcome.errors.contains(QLatin1String(c.message))) << outcome.errors.toStdString();
    }
}

}  // namespace
