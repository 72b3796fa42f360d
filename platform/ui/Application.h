#pragma once
// The application object: start-up, the message loop, the exception display, and the
// screen. No exception crosses Qt's event loop: every handler the layer calls runs
// inside Guarded, which shows the exception's message and lets the program go on.
#include <QApplication>
#include <QString>
#include <functional>
#include <memory>

#include "platform/ui/Types.h"

namespace velmora::ui {
enum class TCursor { crDefault, crArrow, crHandPoint, crCross };
using enum TCursor;
}  // namespace velmora::ui

namespace velmora::ui {

class TForm;

// Runs action; an exception it raises is shown by the exception display instead.
void Guarded(const std::function<void()>& action);

class TApplication {
public:
    // Creates the Qt application when none exists yet (the process may host it already).
    void Initialize(int& argc, char** argv);
    bool MainFormOnTaskBar = true;
    QString Title;

    // Creates a form, runs its creation handler and, for the first form, makes it the
    // main form whose closing ends Run.
    template <class F>
    void CreateForm(F*& reference) {
        reference = new F();
        reference->DoCreate();
        if (!mainForm_) mainForm_ = reference;
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the loop until it closes; returns the exit code.
    int Run();
    // Frees the main form and ends the Qt application that Initialize made, while Qt's own
    // globals still live: a program calls it before main returns (the exit handlers run after
    // Qt has torn them down). Nothing happens when the application belongs to a host.
    void Finalize();
    void ProcessMessages();
    void Terminate();

    // The exception display: the message in a message box; the loop keeps running.
    void ShowException(const std::exception& error);
    void HandleCurrentException();

    // Full path of the running program and its folder (ending in '/').
    QString ExeName() const;
    QString ExeDir() const;

    int MessageBox(const QString& text, const QString& caption, unsigned flags);

private:
    std::unique_ptr<QApplication> ownedApp_;
    TForm* mainForm_ = nullptr;
};

TApplication& Application();

// The screen object: size of the primary screen and of its work area, cursor position.
class TScreen {
public:
    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
    TPoint CursorPos() const;
    // The cursor shown over every window (crDefault gives each control its own back).
    void SetCursor(TCursor cursor);
    TCursor Cursor() const { return cursor_; }

private:
    TCursor cursor_ = TCursor::crDefault;
};

TScreen& Screen();

}  // namespace velmora::ui
