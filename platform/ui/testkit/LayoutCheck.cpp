/*
 * Compares the geometry and captions of a widget tree and writes each fault as a line of text.
 * ShowOnScreen sizes and shows a form first; LayoutFaults then walks everything below the root and
 * runs the place, caption and overlap checks on the widgets that Checked lets through, all adding
 * to one list. Sizes are read as they stand, so the layout must have run before.
 */
#include "platform/ui/testkit/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

#include "platform/ui/Control.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::ui::testkit {
namespace {

// Room a group box keeps beside its title.
constexpr int kTitlePadding = 8;

QString RectText(const QRect& r) {
    return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A widget without an object name gets a path: the recursion climbs until it meets a named parent
// or the top. An unnamed QPushButton reading OK inside Panel1 becomes Panel1/QPushButton "OK".
QString NameOf(const QWidget& widget) {
    if (!widget.objectName().isEmpty()) return widget.objectName();
    const QWidget* parent = widget.parentWidget();
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
    return (parent != nullptr ? NameOf(*parent) + QLatin1Char('/') : QString()) +
           QString::fromLatin1(widget.metaObject()->className()) +
           (text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

// Inside a list's, grid's or memo's scrolled contents, below `root`.
bool InsideScrolledArea(const QWidget& widget, const QWidget& root) {
    // The walk starts at the parent and stops before `root`, so a scroll area itself is still
    // checked, and a root that is one does not exempt its contents.
    for (const QWidget* up = widget.parentWidget(); up != nullptr && up != &root; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(up) != nullptr) return true;
    }
    return false;
}

// isVisibleTo asks whether the widget would show if `root` did, so a hidden ancestor below `root`
// rules it out as well. Windows are left out because their geometry is not relative to a parent,
// and empty widgets because they cover no pixels.
bool Checked(const QWidget& widget, const QWidget& root) {
    return !widget.isWindow() && widget.isVisibleTo(&root) && !widget.size().isEmpty() &&
           !InsideScrolledArea(widget, root);
}

// The geometry is in the parent's coordinates, as is the parent's rect. In a parent 100 wide, a
// child at x 90 and 20 wide is cut; at x 120 it lies outside.
void CheckPlace(const QWidget& widget, QStringList& faults) {
    const QWidget* parent = widget.parentWidget();
    if (parent == nullptr) return;
    const QRect area = parent->rect();
    const QRect place = widget.geometry();
    if (area.contains(place)) return;
    const QString how = area.intersects(place) ? QStringLiteral("is cut by") : QStringLiteral("lies outside");
    faults << QStringLiteral("%1 %2 %3 %4 %5")
                  .arg(NameOf(widget), RectText(place), how, NameOf(*parent), RectText(area));
}

QString CaptionOf(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        // "&" marks the underlined letter and is not drawn; "&&" draws one.
        QString text = button->text();
        // The pair is parked as a control character so that removing the single marks does not
        // take it too: "A && &B" ends as "A & B".
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        return text;
    }
    // A wrapping label has no fixed line width to measure, so it yields an empty caption, which
    // CheckCaption skips.
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->wordWrap() ? QString() : label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) return group->title();
    return {};
}

// The width the caption needs besides its text: a check box's or radio button's indicator, a
// group box's room beside its title.
int CaptionExtra(const QWidget& widget) {
    QStyle* style = widget.style();
    if (qobject_cast<const QRadioButton*>(&widget) != nullptr)
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &widget) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &widget);
    if (qobject_cast<const QCheckBox*>(&widget) != nullptr)
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &widget) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &widget);
    if (qobject_cast<const QGroupBox*>(&widget) != nullptr) return 2 * kTitlePadding;
    return 0;
}

void CheckCaption(const QWidget& widget, QStringList& faults) {
    const QString caption = CaptionOf(widget);
    if (caption.isEmpty()) return;
    // The ink of the caption: what is cut off is what the eye misses.
    const QRect ink = widget.fontMetrics().tightBoundingRect(caption);
    // With an indicator of 16 and a spacing of 6, a check box whose ink is 60 wide needs 82.
    const int needWidth = ink.width() + CaptionExtra(widget);
    const int needHeight = ink.height();
    const QRect room = widget.contentsRect();
    // A group box's title stands in its top edge, above the contents.
    const int roomHeight = qobject_cast<const QGroupBox*>(&widget) != nullptr ? widget.height() : room.height();
    if (needWidth <= room.width() && needHeight <= roomHeight) return;
    faults << QStringLiteral("%1: the caption \"%2\" needs %3×%4 and has %5×%6")
                  .arg(NameOf(widget), caption)
                  .arg(needWidth)
                  .arg(needHeight)
                  .arg(room.width())
                  .arg(roomHeight);
}

bool Intended(const std::vector<IntendedOverlap>& intended, const QWidget& over, const QWidget& under) {
    for (const IntendedOverlap& pair : intended) {
        if (pair.over == over.objectName() && pair.under == under.objectName()) return true;
    }
    return false;
}

// Siblings only: a child is clipped by its parent, so controls of two parents can meet only
// where the parents do, or where a child is cut (both reported on their own).
void CheckOverlaps(const QWidget& parent, const QWidget& root, const std::vector<IntendedOverlap>& intended,
                   QStringList& faults) {
    // Only direct children that are also TControl take part; a plain Qt widget among them is
    // passed over here, though its place and caption are still checked.
    std::vector<const QWidget*> controls;  // bottom to top, as the parent stacks its children
    for (const QObject* child : parent.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == nullptr || dynamic_cast<const TControl*>(widget) == nullptr) continue;
        if (Checked(*widget, root)) controls.push_back(widget);
    }
    // Each pair is met once, with the later child as the upper one: three controls give (1,0),
    // (2,0) and (2,1).
    for (std::size_t upper = 0; upper < controls.size(); ++upper) {
        for (std::size_t lower = 0; lower < upper; ++lower) {
            const QWidget& over = *controls[upper];
            const QWidget& under = *controls[lower];
            const QRect common = over.geometry().intersected(under.geometry());
            // Controls that merely touch share no pixels: one at x 0 and 50 wide and another at x
            // 50 have an empty intersection.
            if (common.isEmpty() || Intended(intended, over, under)) continue;
            faults << QStringLiteral("%1 %2 lies over %3 %4 at %5")
                          .arg(NameOf(over), RectText(over.geometry()), NameOf(under), RectText(under.geometry()),
                               RectText(common));
        }
    }
}

}  // namespace

QStringList ShowOnScreen(TForm& form, ScreenSize screen) {
    EnsureApplication();
    QStringList faults;
    if (form.WindowState() == wsMaximized) {
        // The state goes back to normal so that the size comes from `screen` and not from the
        // platform's real screen: 1366×768 gives a client area of 1366×738.
        form.SetWindowState(wsNormal);
        form.SetClientSize(screen.width, screen.height - kTitleBarHeight);
    } else if (form.ClientWidth() > screen.width || form.ClientHeight() + kTitleBarHeight > screen.height) {
        // The title bar counts here too: a client area 1024 high needs 1054 and is reported on a
        // 1280×1024 screen. The form is shown all the same, so its layout can still be checked.
        faults << QStringLiteral("%1 (client area %2×%3) does not fit a %4×%5 screen")
                      .arg(form.objectName())
                      .arg(form.ClientWidth())
                      .arg(form.ClientHeight())
                      .arg(screen.width)
                      .arg(screen.height);
    }
    form.Show();
    // Lets pending resize and layout events arrive, so the caller measures the settled form.
    ProcessEvents();
    return faults;
}

QStringList LayoutFaults(const QWidget& root, const std::vector<IntendedOverlap>& intended) {
    QStringList faults;
    // The loop below visits descendants only, so the root's own children are compared with one
    // another here.
    CheckOverlaps(root, root, intended, faults);
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        // Skipping a hidden widget also skips what is inside it, as its descendants fail the same
        // visibility test.
        if (!Checked(*widget, root)) continue;
        CheckPlace(*widget, faults);
        CheckCaption(*widget, faults);
        CheckOverlaps(*widget, root, intended, faults);
    }
    return faults;
}

std::vector<IntendedOverlap> Over(const QString& over, const QStringList& under) {
    std::vector<IntendedOverlap> rows;
    for (const QString& name : under) rows.push_back({over, name});
    return rows;
}

}  // namespace velmora::ui::testkit
