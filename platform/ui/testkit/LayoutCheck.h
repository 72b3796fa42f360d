#pragma once
// Checks a laid-out form as the person in front of the screen sees it: every visible control
// inside its parent (the form's own controls inside the client area), every caption within its
// control, and no visible control over a sibling unless a table says that one is meant to lie
// over the other (Button2 stacked on Button1, a task panel over the editors it hides).
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

#include "platform/ui/Form.h"

namespace velmora::ui::testkit {

struct ScreenSize {
    int width;
    int height;
};

// The screens of the classrooms the suite is used in.
inline constexpr std::array<ScreenSize, 3> kClassroomScreens{{{1280, 1024}, {1366, 768}, {1920, 1080}}};
// What the window system takes from the screen's height for a maximised window's title bar.
inline constexpr int kTitleBarHeight = 30;

// Shows `form` (not modally, once its OnCreate has run) as it opens on `screen`, so that a layout
// made on the first resize runs at that size: a form that maximises itself gets the screen's
// width and its height less the title bar as client area; any other keeps its own size. Returns
// the faults of a form that does not fit the screen (empty when it does).
QStringList ShowOnScreen(TForm& form, ScreenSize screen);

// `over` may lie over its sibling `under` (object names), in this order of stacking only.
struct IntendedOverlap {
    QString over;
    QString under;
};

// One line per fault of the visible controls below `root`: outside or cut by their parent, a
// caption wider or taller than its control, or lying over a sibling where no entry of `intended`
// allows it. Controls inside scrolled areas (list and grid contents) are the area's own business
// and are passed over. Empty when the form is whole.
QStringList LayoutFaults(const QWidget& root, const std::vector<IntendedOverlap>& intended = {});

// Every name of `under` lying under `over`: rows for the table of intended overlaps.
std::vector<IntendedOverlap> Over(const QString& over, const QStringList& under);

}  // namespace velmora::ui::testkit
