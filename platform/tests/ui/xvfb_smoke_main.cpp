// Smoke run on a real X server (started by xvfb-run): a form is shown modally, a stroke
// is drawn with the mouse on a paint box, and a button closes the form with its result.
// Exits 0 when everything behaved, 1 otherwise.
#include <QGuiApplication>
#include <cstdio>
#include <vector>

#include "platform/ui/ClassLibrary.h"
#include "platform/ui/testkit/UiTestKit.h"

using namespace velmora::ui;

namespace {

int failures = 0;

// Counts a failure and carries on instead of stopping, so a single run reports each expectation
// that was not met. main turns the count into the exit code.
void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "xvfb smoke: %s\n", what);
    ++failures;
}

class TSmokeForm : public TForm {
public:
    TSmokeForm() : TForm(QStringLiteral("SmokeForm")) {
        SetCaption(QStringLiteral("ひらがな・漢字のなぞり書き課題"));
        SetClientSize(640, 480);
        PB1 = new TPaintBox(this, QStringLiteral("PB1"));
        PB1->SetBounds(10, 10, 300, 300);
        btEnd = new TButton(this, QStringLiteral("btEnd"), QStringLiteral("終了(&X)"));
        btEnd->SetBounds(400, 10, 120, 40);
        // The same 1 must come back from RunModal in main.
        btEnd->ModalResult = 1;
        PB1->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            PB1->Canvas().Pen.Width = 9;
            PB1->Canvas().MoveTo(x, y);
            points.push_back({x, y});
        };
        PB1->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
            // Moves without the left button are ignored, so points holds the press and the dragged
            // moves only.
            if (!(shift & ssLeft)) return;
            PB1->Canvas().LineTo(x, y);
            points.push_back({x, y});
        };
        // Set after SetClientSize above, so the constructor's own sizing is not counted; the check
        // in main needs a resize that arrives later.
        OnResize = [this](TObject*) { ++resizes; };
    }
    TPaintBox* PB1;
    TButton* btEnd;
    std::vector<TPoint> points;
    int resizes = 0;
};

}  // namespace

int main() {
    testkit::EnsureApplication();
    Check(QGuiApplication::platformName() == QStringLiteral("xcb"), "not running on the X platform");
    auto* form = new TSmokeForm();
    const TModalResult result = testkit::RunModal(*form, [&] {
        testkit::Drag(form->PB1, {{20, 20}, {60, 40}, {120, 90}});
        // Point (60, 40) is where the two dragged segments meet, so the 9-pixel pen covers it from
        // both sides.
        Check(testkit::Shown(form->PB1).pixelColor(60, 40) == QColor(Qt::black), "stroke not shown");
        testkit::Click(form->btEnd);
    });
    Check(result == 1, "modal result of the button not returned");
    // One press at (20, 20) plus the moves to (60, 40) and (120, 90) make 3.
    Check(form->points.size() == 3, "mouse input not delivered");
    Check(form->resizes >= 1, "no resize when shown");
    // The checks above still read the form, so it is freed only after them.
    form->Free();
    std::fprintf(stderr, "xvfb smoke: %s\n", failures == 0 ? "passed" : "failed");
    return failures == 0 ? 0 : 1;
}
