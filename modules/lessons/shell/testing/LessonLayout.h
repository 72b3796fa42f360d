#pragma once
// The lesson forms whole on the classroom screens: each view of a form (the lesson with a question
// on screen, its editor or settings) looked at as the user sees it, with the overlaps the lesson
// means to have (the stacked edit buttons, a panel that covers the controls it hides).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/testkit/LayoutCheck.h"

namespace velmora::lessons::testing {

using ui::testkit::IntendedOverlap;

inline std::string ScreenName(ui::testkit::ScreenSize screen) {
    return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

// Fails the test with every fault of `form` in the view named `view`.
inline void ExpectWhole(const QWidget& form, const char* view, const std::vector<IntendedOverlap>& intended) {
    const QStringList faults = ui::testkit::LayoutFaults(form, intended);
    EXPECT_TRUE(faults.isEmpty()) << view << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// "問題設定" and "編集終了" share one place; whichever is in front shows.
inline std::vector<IntendedOverlap> StackedEditButtons() {
    return {{QStringLiteral("Button1"), QStringLiteral("Button2")}, {QStringLiteral("Button2"), QStringLiteral("Button1")}};
}

inline std::vector<IntendedOverlap> Joined(std::vector<IntendedOverlap> rows, const std::vector<IntendedOverlap>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

}  // namespace velmora::lessons::testing
