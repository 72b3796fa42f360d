#pragma once
// Panels, group boxes, radio groups, paint boxes, images, scroll bars and timers.
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/StdCtrls.h"

namespace velmora::ui {

enum class TBevelCut { bvNone, bvLowered, bvRaised };
using enum TBevelCut;

// A panel draws its colour, a bevel of BevelWidth pixels and its caption centred.
// Controls aligned to fill it keep inside the bevel.
class TPanel : public QFrame, public TControl {
public:
    TPanel(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    void SetBevelOuter(TBevelCut cut);

protected:
    void paintEvent(QPaintEvent* event) override;
    void ApplyColor() override { update(); }

private:
    void UpdateMargins();
    QString caption_;
    int bevelWidth_ = 1;
    TBevelCut bevelOuter_ = bvRaised;
};

class TGroupBox : public QGroupBox, public TControl {
public:
    TGroupBox(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
};

// Radio buttons made from Items; setting ItemIndex fires OnClick as a user click does.
class TRadioGroup : public QGroupBox, public TControl {
public:
    TRadioGroup(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    void SetItems(const QStringList& items);
    QStringList Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    void SetColumns(int columns);
    // The radio button of item i, for tests and layout.
    QRadioButton* Button(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOutButtons();
    QStringList items_;
    std::vector<QRadioButton*> buttons_;
    // Keeps the items exclusive among themselves only: radio buttons beside the group in the same
    // parent would otherwise take part in their exclusivity.
    QButtonGroup* group_;
    int itemIndex_ = -1;
    int columns_ = 1;
};

// A drawing area with a canvas that can be drawn on at any time: the canvas draws into
// a backing image the size of the paint box, and what is drawn is shown at once.
// When Qt asks for a repaint, OnPaint runs first (drawing into the same image).
class TPaintBox : public QWidget, public TControl {
public:
    TPaintBox(QWidget* parent, const QString& name);
    ~TPaintBox() override;
    TCanvas& Canvas();
    const QImage& Image() const { return image_; }
    TNotifyEvent OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The paint box keeps its mouse input: a click on it is not also a click on its parent.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class BoxCanvas;
    QImage image_;
    std::unique_ptr<BoxCanvas> canvas_;
    bool painting_ = false;
};

// Shows a picture (a 24-bit bitmap), stretched or at its natural size.
class TImage : public QWidget, public TControl {
public:
    TImage(QWidget* parent, const QString& name);
    ~TImage() override;
    // The picture; an empty picture gets the control's size when its canvas is used.
    TBitmap& Picture() { return picture_; }
    TCanvas& Canvas();
    // BMP or JPEG by content; EFOpenError / EInvalidGraphic as the picture classes raise.
    void LoadFromFile(const QString& path);
    void Assign(const TGraphic& graphic);
    void ClearPicture();
    bool Stretch = false;
    bool Center = false;
    void SetTransparent(bool transparent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class PictureCanvas;
    TBitmap picture_;
    std::unique_ptr<PictureCanvas> canvas_;
};

// A scrolling area: controls created on Content() keep their designed places and the
// scroll bars reach what lies beyond the visible part.
class TScrollBox : public QScrollArea, public TControl {
public:
    TScrollBox(QWidget* parent, const QString& name);
    QWidget* Content() const { return widget(); }
    // The size of the designed area the scroll bars cover.
    void SetContentSize(int width, int height);
    int VertPosition() const;
    void SetVertPosition(int position);
};

enum class TScrollBarKind { sbHorizontal, sbVertical };
using enum TScrollBarKind;

// OnChange fires whenever Position changes, also by code.
class TScrollBar : public QScrollBar, public TControl {
public:
    TScrollBar(QWidget* parent, const QString& name, TScrollBarKind kind = sbHorizontal);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }
    void SetMin(int v) { setMinimum(v); }
    void SetMax(int v) { setMaximum(v); }
    void SetPosition(int v) { setValue(v); }
    void SetLargeChange(int v) { setPageStep(v); }
    void SetSmallChange(int v) { setSingleStep(v); }
    TNotifyEvent OnChange;
};

// Enabled with an interval of 1000 ms when created, as the class library's timer. It ticks on the
// services' clock (Clock().After), so tests run it on the fake clock.
class TTimer : public QObject, public TObject {
public:
    explicit TTimer(QObject* owner, const QString& name = QStringLiteral("Timer1"));
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    TNotifyEvent OnTimer;

private:
    void Restart();
    void Arm();
    // The context of the tick that is due next; deleting it cancels that tick.
    QObject* pendingTick_ = nullptr;
    bool enabled_ = true;
    int interval_ = 1000;
};

}  // namespace velmora::ui
