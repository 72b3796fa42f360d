/*
 * Implements the container, picture, scrolling and timer controls on top of Qt widgets and the
 * TControl mix-in. Paint boxes and images draw through a canvas onto a QImage held by the control;
 * when a drawing operation ends, the canvas asks the control to show the result, and paintEvent
 * copies the image to the screen. Radio groups and scroll bars turn Qt's change signals into
 * handler calls, so changes made by code and by the user take the same path. The timer keeps one
 * pending tick on the services' clock and replaces it whenever its settings change.
 */
#include "platform/ui/ExtCtrls.h"

#include <QMouseEvent>

#include <QPainter>
#include <QPaintEvent>

#include "platform/ui/Exception.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/Services.h"

namespace velmora::ui {

// ---- TPanel ----

TPanel::TPanel(QWidget* parent, const QString& name, const QString& caption)
    : QFrame(parent), TControl(this, name), caption_(caption) {
    UpdateMargins();
}

void TPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TPanel::SetBevelWidth(int width) {
    bevelWidth_ = std::max(0, width);
    UpdateMargins();
    update();
}

void TPanel::SetBevelOuter(TBevelCut cut) {
    bevelOuter_ = cut;
    UpdateMargins();
    update();
}

// The bevel is reserved as contents margins, which is what keeps a control aligned to fill the
// panel off the bevel. Without a bevel the margins are zero, whatever the width.
void TPanel::UpdateMargins() {
    const int m = bevelOuter_ == bvNone ? 0 : bevelWidth_;
    setContentsMargins(m, m, m, m);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(Color()));
    if (bevelOuter_ != bvNone) {
        const QColor light(255, 255, 255), dark(160, 160, 160);
        const QColor& topLeft = bevelOuter_ == bvRaised ? light : dark;
        const QColor& bottomRight = bevelOuter_ == bvRaised ? dark : light;
        // Each pass draws a one-pixel frame, one pixel further in than the last. The bottom and
        // right lines come second, so their colour wins at the two corners shared with the top and
        // left lines.
        for (int i = 0; i < bevelWidth_; ++i) {
            const QRect r = rect().adjusted(i, i, -i - 1, -i - 1);
            painter.setPen(topLeft);
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
        }
    }
    if (!caption_.isEmpty()) {
        painter.setPen(ToQColor(Font().Color()));
        // font() is the Qt font that ApplyFont set on the widget; Font() is the control's own,
        // which also carries the colour.
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, caption_);
    }
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent), TControl(this, name) {}

// ---- TRadioGroup ----

TRadioGroup::TRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent), TControl(this, name), group_(new QButtonGroup(this)) {}

// Rebuilds the buttons and keeps the selection if its index still exists: with item 2 selected,
// three new items keep it, while two items reset it to -1.
void TRadioGroup::SetItems(const QStringList& items) {
    for (QRadioButton* button : buttons_) delete button;
    buttons_.clear();
    items_ = items;
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new QRadioButton(items_[i], this);
        group_->addButton(button);
        button->setObjectName(Name() + QStringLiteral("_item%1").arg(i));
        button->show();
        buttons_.push_back(button);
    }
    if (itemIndex_ >= items_.size()) itemIndex_ = -1;
    if (itemIndex_ >= 0) buttons_[itemIndex_]->setChecked(true);
    // Bound after the initial state, so rebuilding the items fires nothing.
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        connect(buttons_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of selection toggles two buttons, one off and one on; only the one switched
            // on counts, so OnClick fires once.
            if (!on) return;
            itemIndex_ = i;
            FireClick();
        });
    }
    LayOutButtons();
}

// An index out of range means no selection. Clearing the selection fires no OnClick, because the
// toggle handler ignores buttons going off.
void TRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(buttons_.size())) index = -1;
    if (index == itemIndex_) return;
    if (index < 0) {
        itemIndex_ = -1;
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // the buttons are cleared.
        group_->setExclusive(false);
        for (QRadioButton* button : buttons_) button->setChecked(false);
        group_->setExclusive(true);
        return;
    }
    buttons_[index]->setChecked(true);  // its toggle fires OnClick
}

QRadioButton* TRadioGroup::Button(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[index];
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = std::max(1, columns);
    LayOutButtons();
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    LayOutButtons();
}

void TRadioGroup::LayOutButtons() {
    if (buttons_.empty()) return;
    const QRect area = contentsRect().adjusted(8, fontMetrics().height(), -8, -4);
    // Rows are rounded up and the items run down each column first: five items in two columns give
    // three rows, and item 4 lands in column 1, row 1.
    const int rows = (static_cast<int>(buttons_.size()) + columns_ - 1) / columns_;
    const int cellWidth = area.width() / columns_;
    const int cellHeight = rows > 0 ? area.height() / rows : area.height();
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        const int column = i / rows, row = i % rows;
        buttons_[i]->setGeometry(area.left() + column * cellWidth, area.top() + row * cellHeight, cellWidth,
                                 cellHeight);
    }
}

// ---- TPaintBox ----

class TPaintBox::BoxCanvas : public TImageCanvas {
public:
    explicit BoxCanvas(TPaintBox& box) : TImageCanvas(&box.image_), box_(box) {}

protected:
    // While OnPaint runs, nothing is shown from here: paintEvent copies the image itself
    // afterwards, and a repaint now would enter it again.
    void EndPaint(const QRect& touched) override {
        TImageCanvas::EndPaint(touched);
        // Shown synchronously, so drawing done between frames of a busy loop appears.
        if (box_.painting_) return;
        if (box_.isVisible()) box_.repaint(touched.intersected(box_.rect()));
    }

private:
    TPaintBox& box_;
};

TPaintBox::TPaintBox(QWidget* parent, const QString& name)
    : QWidget(parent), TControl(this, name), canvas_(std::make_unique<BoxCanvas>(*this)) {
    // paintEvent covers the whole area it is asked for from the image, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Creates the first backing image, so the canvas can be used before the box is ever shown. The
    // event argument is not read, so null will do.
    resizeEvent(nullptr);
}

TPaintBox::~TPaintBox() = default;

TCanvas& TPaintBox::Canvas() { return *canvas_; }

// Keeps the old drawing at the top left and fills the rest with the parent's background. What a
// smaller size cuts off is lost, also when the box grows again. The image is at least 1 by 1,
// since a QImage without area is null and cannot be painted on.
void TPaintBox::resizeEvent(QResizeEvent*) {
    if (image_.size() == size()) return;
    QImage resized(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    const QWidget* parent = parentWidget();
    resized.fill(parent ? parent->palette().color(QPalette::Window) : QColor(Qt::white));
    if (!image_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    // Assigned into the same member, because the canvas holds its address.
    image_ = resized;
}

// The event filter has fired the handlers before these run; accepting the event only stops Qt from
// passing it on to the parent.
void TPaintBox::mousePressEvent(QMouseEvent* event) { event->accept(); }
void TPaintBox::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void TPaintBox::paintEvent(QPaintEvent* event) {
    if (OnPaint) {
        painting_ = true;
        Fire(OnPaint, static_cast<TObject*>(this));
        painting_ = false;
    }
    // Opened after OnPaint, so the copy includes what the handler has just drawn.
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

// ---- TImage ----

class TImage::PictureCanvas : public TImageCanvas {
public:
    // The canvas keeps the address of the picture's QImage, so a new picture has to be assigned
    // into that object, as LoadFromFile does.
    explicit PictureCanvas(TImage& image) : TImageCanvas(&image.picture_.Image()), image_(image) {}

protected:
    void EndPaint(const QRect& touched) override {
        TImageCanvas::EndPaint(touched);
        // Only schedules a paint, so several drawing operations in a row can be shown by one.
        image_.update();
    }

private:
    TImage& image_;
};

TImage::TImage(QWidget* parent, const QString& name)
    : QWidget(parent), TControl(this, name), canvas_(std::make_unique<PictureCanvas>(*this)) {}

TImage::~TImage() = default;

TCanvas& TImage::Canvas() {
    if (picture_.Empty()) picture_.SetSize(std::max(1, width()), std::max(1, height()));
    return *canvas_;
}

// The content decides the format, not the file name: data starting with the JPEG marker FF D8 is
// decoded as JPEG, the rest as a bitmap. The picture is replaced only after decoding and
// conversion have succeeded, so a failed load leaves the old one in place.
void TImage::LoadFromFile(const QString& path) {
    const QByteArray data = ReadPictureFile(path);
    QImage decoded;
    if (!data.startsWith("\xFF\xD8")) {
        decoded = DecodeBitmap(data, path);
    } else {
        try {
            decoded = DecodeJpeg(data);
        } catch (const EInvalidGraphic& error) {
            // Named as a broken bitmap is: the message says which file.
            throw EInvalidGraphic(error.Message() + QStringLiteral(": ") + path);
        }
    }
    const QImage converted = decoded.convertToFormat(QImage::Format_BGR888);
    if (converted.isNull()) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid: %1").arg(path));
    picture_.Image() = converted;
    update();
}

void TImage::Assign(const TGraphic& graphic) {
    picture_.Assign(graphic);
    update();
}

void TImage::ClearPicture() {
    picture_.SetSize(0, 0);
    update();
}

void TImage::SetTransparent(bool transparent) {
    picture_.Transparent = transparent;
    update();
}

// Stretch takes precedence over Center. A centred picture larger than the control is cut evenly on
// both sides: 140 pixels in a width of 100 start at -20.
void TImage::paintEvent(QPaintEvent*) {
    if (picture_.Empty()) return;
    QPainter painter(this);
    const QImage image = picture_.DrawingImage();
    if (Stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image);
        return;
    }
    const QPoint origin =
        Center ? QPoint((width() - image.width()) / 2, (height() - image.height()) / 2) : QPoint(0, 0);
    painter.drawImage(origin, image);
}

// ---- TScrollBox ----

TScrollBox::TScrollBox(QWidget* parent, const QString& name) : QScrollArea(parent), TControl(this, name) {
    setFrameShape(QFrame::NoFrame);
    // The content must keep the size given by SetContentSize; if Qt fitted it to the visible part,
    // there would be nothing to scroll.
    setWidgetResizable(false);
    auto* content = new QWidget();
    content->setObjectName(name + QStringLiteral("_content"));
    setWidget(content);
}

void TScrollBox::SetContentSize(int width, int height) { widget()->resize(width, height); }

int TScrollBox::VertPosition() const { return verticalScrollBar()->value(); }

void TScrollBox::SetVertPosition(int position) { verticalScrollBar()->setValue(position); }

// ---- TScrollBar ----

TScrollBar::TScrollBar(QWidget* parent, const QString& name, TScrollBarKind kind)
    : QScrollBar(kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical, parent), TControl(this, name) {
    setRange(0, 100);
    // Releasing the mouse on the bar is not a click; movement is reported through OnChange.
    SetClickOnMouseRelease(false);
    // Narrowing the range can also fire OnChange, since Qt moves a value that falls outside the
    // new limits.
    connect(this, &QScrollBar::valueChanged, this, [this] { Fire(OnChange, static_cast<TObject*>(this)); });
}

// ---- TTimer ----

TTimer::TTimer(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
    Restart();
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(int milliseconds) {
    interval_ = milliseconds;
    Restart();
}

// Drops the pending tick and counts a full interval from now, even when the setting is given the
// value it already had. An interval of zero or less stops the timer, though Enabled stays true.
void TTimer::Restart() {
    delete pendingTick_;
    pendingTick_ = nullptr;
    if (enabled_ && interval_ > 0) Arm();
}

void TTimer::Arm() {
    delete pendingTick_;
    // Being a child of the timer, the context is deleted with it, so no tick reaches a destroyed
    // timer.
    pendingTick_ = new QObject(this);
    // The next tick is armed before the handler runs, as a repeating timer keeps its period; a
    // handler that disables the timer or changes its interval cancels that tick again.
    Clock().After(static_cast<std::uint32_t>(interval_), pendingTick_, [this] {
        Arm();
        Fire(OnTimer, static_cast<TObject*>(this));
    });
}

}  // namespace velmora::ui
