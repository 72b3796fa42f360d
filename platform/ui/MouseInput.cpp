#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "platform/ui/Services.h"

namespace velmora::ui {
namespace {

bool IsMouseInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

class SwallowMouseInput : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override { return IsMouseInput(event->type()); }
};

}  // namespace

void FlushMouseInput() {
  auto* app = QCoreApplication::instance();
  if (!app) return;
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                            QEvent::MouseButtonDblClick, QEvent::MouseMove, QEvent::Wheel}) {
    QCoreApplication::removePostedEvents(nullptr, type);
  }
  // Input still waiting in the window system's queue is delivered now and dropped.
  SwallowMouseInput swallow;
  app->installEventFilter(&swallow);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  app->removeEventFilter(&swallow);
}

}  // namespace velmora::ui
