#pragma once
// One program of the program folder, started from it on an X session's display.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <optional>
#include <string>

#include "XSession.h"

namespace velmora::testing {

class ProgramRun {
public:
    ProgramRun(const XSession& session, const QString& program, const QStringList& arguments = {}) {
        const QDir folder(QStringLiteral(VELMORA_DIST_DIR));
        process_.setProcessEnvironment(session.Environment());
        process_.setWorkingDirectory(folder.path());
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(folder.filePath(program), arguments);
    }
    ~ProgramRun() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() { return process_.waitForStarted(XSession::kStartMs); }
    // Waits for the program to start and show the window of that title: its id, or nothing with
    // the reason reported as a test failure.
    std::optional<QString> ShownWindow(const XSession& session, const QString& title) {
        if (!Started()) {
            ADD_FAILURE() << "the program did not start";
            return std::nullopt;
        }
        QString why;
        std::optional<QString> window = session.WaitForWindow(title, &why);
        if (!window) {
            ADD_FAILURE() << "no window \"" << title.toStdString() << "\" (" << why.toStdString()
                          << "); the program wrote: " << Output();
        }
        return window;
    }
    // The exit status once the program has ended by itself; -1 when it did not end or crashed.
    int ExitStatus() {
        if (!process_.waitForFinished(XSession::kWindowMs)) return -1;
        if (process_.exitStatus() != QProcess::NormalExit) return -1;
        return process_.exitCode();
    }
    std::string Output() { return process_.readAll().toStdString(); }

private:
    QProcess process_;
};

}  // namespace velmora::testing
