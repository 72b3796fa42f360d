#pragma once
// Recording stand-ins for the system services, and a scope that installs them.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/ui/Services.h"

namespace velmora::ui::testkit {

class RecordingSoundPlayer : public ISoundPlayer {
 public:
  void Play(const QString& path) override { played << path; }
  void Stop() override { ++stops; }
  QStringList played;
  int stops = 0;
};

class RecordingShell : public IShell {
 public:
  void Open(const QString& path) override { opened << path; }
  QStringList opened;
};

// Time moves only when told: by Advance, by Sleep, and by AutoAdvance milliseconds on
// every reading (so code that polls the clock in a loop still finishes).
class FakeClock : public IClock {
 public:
  std::uint32_t Milliseconds() override {
    const std::uint32_t value = now;
    now += AutoAdvance;
    return value;
  }
  void Sleep(std::uint32_t milliseconds) override {
    sleeps.push_back(milliseconds);
    now += milliseconds;
  }
  void Advance(std::uint32_t milliseconds) { now += milliseconds; }
  std::uint32_t now = 0;
  std::uint32_t AutoAdvance = 1;
  std::vector<std::uint32_t> sleeps;
};

// Records every message; MessageBox answers from Replies in order, then mrOk.
class RecordingMessageBoxes : public IMessageBoxes {
 public:
  void ShowMessage(const QString& text) override { messages << text; }
  int MessageBox(const QString& text, const QString& caption, unsigned) override {
    messages << text;
    captions << caption;
    if (Replies.empty()) return mrOk;
    const int reply = Replies.front();
    Replies.pop_front();
    return reply;
  }
  void ShowException(const QString& message) override { exceptions << message; }
  QStringList messages;
  QStringList captions;
  QStringList exceptions;
  std::deque<int> Replies;
};

// Answers the common dialogs from queues; an empty queue answers "cancel".
class ScriptedDialogs : public IDialogs {
 public:
  bool PickColor(TColor& color) override;
  bool PickOpenFile(QString& fileName, const QString& initialDir, const QString& filter) override;
  bool PickSaveFile(QString& fileName, const QString& initialDir, const QString& filter) override;
  bool SetUpPrinter(TPrinter& printer) override;

  std::deque<TColor> Colors;
  std::deque<QString> OpenFiles;
  std::deque<QString> SaveFiles;
  // Each true answer prints; with PrintToFile set the job goes to that PDF.
  std::deque<bool> PrintAnswers;
  QString PrintToFile;
  QStringList initialDirs;
  int printDialogs = 0;
};

// Installs one of each fake for its lifetime and puts the built-in services back after.
class FakeServices {
 public:
  FakeServices();
  ~FakeServices();
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  RecordingSoundPlayer sound;
  RecordingShell shell;
  FakeClock clock;
  RecordingMessageBoxes messages;
  ScriptedDialogs dialogs;
};

}  // namespace velmora::ui::testkit
