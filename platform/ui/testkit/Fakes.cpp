#include "platform/ui/testkit/Fakes.h"

#include "platform/ui/Printer.h"

namespace velmora::ui::testkit {
namespace {

template <class T>
bool TakeFront(std::deque<T>& queue, T& out) {
  if (queue.empty()) return false;
  out = queue.front();
  queue.pop_front();
  return true;
}

}  // namespace

bool ScriptedDialogs::PickColor(TColor& color) { return TakeFront(Colors, color); }

bool ScriptedDialogs::PickOpenFile(QString& fileName, const QString& initialDir, const QString&) {
  initialDirs << initialDir;
  return TakeFront(OpenFiles, fileName);
}

bool ScriptedDialogs::PickSaveFile(QString& fileName, const QString& initialDir, const QString&) {
  initialDirs << initialDir;
  return TakeFront(SaveFiles, fileName);
}

bool ScriptedDialogs::SetUpPrinter(TPrinter& printer) {
  ++printDialogs;
  bool answer = false;
  if (!TakeFront(PrintAnswers, answer) || !answer) return false;
  if (!PrintToFile.isEmpty()) printer.SetOutputFileName(PrintToFile);
  return true;
}

FakeServices::FakeServices() {
  SetSoundPlayer(&sound);
  SetShell(&shell);
  SetClock(&clock);
  SetMessageBoxes(&messages);
  SetDialogs(&dialogs);
}

FakeServices::~FakeServices() {
  SetSoundPlayer(nullptr);
  SetShell(nullptr);
  SetClock(nullptr);
  SetMessageBoxes(nullptr);
  SetDialogs(nullptr);
}

}  // namespace velmora::ui::testkit
