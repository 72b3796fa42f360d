/*
 * Sets the bounds and fonts of controls and shrinks a font until its caption fits. Place sets the
 * size and the wanted font height, then FitCaption measures the drawn ink against each button and
 * steps the height down. FitCaptions runs that for a group and gives all of it the smallest
 * result.
 */
#include "LessonLayout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>
#include <cstdlib>
#include <vector>

namespace velmora::lessons {
namespace {

// Room kept between the ink and each edge of the control.
constexpr int kCaptionMargin = 2;

// The caption as drawn: "&" marks the underlined letter, "&&" draws one.
QString DrawnCaption(const QAbstractButton& button) {
    QString text = button.text();
    // Doubled marks are parked as \x01 so that removing the single ones leaves them alone:
    // "A&&B(&X)" becomes "A&B(X)".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The width the round or square mark and its gap take from the caption; a push button has neither
// and gives 0.
int IndicatorWidth(const QAbstractButton& button) {
    QStyle* style = button.style();
    if (qobject_cast<const QRadioButton*>(&button) != nullptr)
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button);
    if (qobject_cast<const QCheckBox*>(&button) != nullptr)
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
    return 0;
}

}  // namespace

void Place(ui::TControl& control, int left, int top, int width, int height, int fontHeight) {
    // The bounds must be set before FitCaption, which measures against the control's present size.
    control.SetBounds(left, top, width, height);
    control.Font().SetHeight(fontHeight);
    FitCaption(control);
}

void PlaceLabel(ui::TLabel& label, int left, int top, int fontHeight) {
    label.Font().SetHeight(fontHeight);
    label.SetBounds(left, top, label.Width(), label.Height());
}

int Bottom(const ui::TControl& control) { return control.Top() + control.Height(); }

void FitCaption(ui::TControl& control) {
    // The captions the control's font draws: its own, or a radio group's items. A group lays its
    // items out when it is resized while shown, so their widths are known only then.
    std::vector<const QAbstractButton*> buttons;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control.Widget())) buttons.push_back(button);
    if (const auto* group = dynamic_cast<const ui::TRadioGroup*>(&control); group != nullptr && group->isVisible()) {
        for (int i = 0; i < group->Items().size(); ++i) buttons.push_back(group->Button(i));
    }
    const auto fits = [&buttons](const QFont& font) {
        const QFontMetrics metrics(font);
        for (const QAbstractButton* button : buttons) {
            const QString caption = DrawnCaption(*button);
            if (caption.isEmpty()) continue;
            const QRect ink = metrics.tightBoundingRect(caption);
            // A push button of 100 by 30 leaves 96 by 26 for the ink, after a margin of 2 on each
            // side.
            if (ink.width() > button->width() - IndicatorWidth(*button) - 2 * kCaptionMargin ||
                ink.height() > button->height() - 2 * kCaptionMargin)
                return false;
        }
        return true;
    };
    // Moves one step towards zero for either sign, so -15 is followed by -14 and -2 is the last
    // tried. If none fits, the font stays as it was; with no captions to measure, the first try
    // passes and changes nothing.
    for (int height = control.Font().Height(); std::abs(height) > 1; height += height < 0 ? 1 : -1) {
        ui::TFont font;
        font.Assign(control.Font());
        font.SetHeight(height);
        if (fits(font.ToQFont())) {
            control.Font().SetHeight(height);
            return;
        }
    }
}

void FitCaptions(std::initializer_list<ui::TControl*> controls) {
    int smallest = 0;
    for (ui::TControl* control : controls) {
        FitCaption(*control);
        const int height = control->Font().Height();
        // Compared by magnitude because heights may be negative: -15, -12 and -14 give -12 for the
        // whole group. Zero marks that no control has been seen yet.
        if (smallest == 0 || std::abs(height) < std::abs(smallest)) smallest = height;
    }
    for (ui::TControl* control : controls) control->Font().SetHeight(smallest);
}

}  // namespace velmora::lessons
