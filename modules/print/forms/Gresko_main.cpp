/*
 * Shows the pages of a print collection one at a time as sheet previews, and edits, prints, saves
 * and loads them. The handlers share `pages` and the index `current`; each change to them has to
 * keep the scroll bar's range at the page count minus one and then redraw the previews through PrW
 * into bitmaps that the paint boxes copy. FormCreate must run before the window is shown, and
 * after the editor exists, since it takes the first page from there. Printing moves `current`
 * through the pages with the paint handlers detached, then puts both back.
 */
#include "Gresko_main.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <cmath>

#include "Gresko_setting.h"
#include "ScreenFit.h"
#include "modules/print/collection/CollectionFile.h"
#include "modules/print/collection/CollectionSettings.h"
#include "modules/print/collection/CollectionText.h"
#include "modules/print/sheets/SheetRenderer.h"
#include "modules/print/sheets/SheetTypes.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"

// Null until the module's entry creates the window; the entry also destroys it after the modal
// run.
velmora::print::TTBPR* TBPR = nullptr;

namespace velmora::print {
namespace {

using namespace velmora::ui;

const QString kLabelFont = QStringLiteral("ＭＳ Ｐゴシック");
const QString kUnsavedCollection = QStringLiteral("プリント集：未登録");
const QString kCollectionPrefix = QStringLiteral("プリント集　");
const QString kUserFolder = QStringLiteral("_Gresko/user/");

// In pixels; the width follows at 4:3, so the smallest window is 800 by 600.
constexpr int kMinimumHeight = 600;

// Room between a button's caption and its edges.
constexpr int kCaptionPadding = 4;

// The button's font at `height` pixels, or smaller where its caption would not fit the button:
// the stand-in faces set these captions wider than the designed ones.
void FitCaption(TButton& button, int height) {
    QString caption = button.Caption();
    // The ampersand only marks the shortcut key and is not drawn, so it must not count in the
    // measured width.
    caption.remove(QLatin1Char('&'));
    // Goes down a pixel at a time. If no size fits, the button is left with the last one tried, 2
    // pixels.
    for (; height > 1; --height) {
        button.Font().SetHeight(-height);
        if (QFontMetrics(button.font()).tightBoundingRect(caption).width() + 2 * kCaptionPadding <= button.width())
            return;
    }
}

// `width` and `left` are in 1280ths of the window's width, `fontUnits` in 1024ths of its height;
// LayOut turns them into pixels.
struct ButtonPlace {
    int width;
    int left;
    int fontUnits;
};

}  // namespace

TTBPR::TTBPR()
    : TForm(QStringLiteral("TBPR")), programFolder(platform::ExecutableDir()), workArea(Screen().WorkAreaRect()) {
    SetCaption(QStringLiteral("プリント課題の出力・編集"));
    SetClientSize(1264, 986);
    BuildControls();
    // The designed place of every control, so the previews have their size before the first show.
    LayOut(1024, 1280);
    // Set last, so that the size changes made above cannot reach FormResize before the controls
    // are built and laid out.
    OnResize = [this](TObject* s) { FormResize(s); };
}

TTBPR::~TTBPR() = default;

void TTBPR::BuildControls() {
    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("プリント課題"));
    Label1->Font().SetName(kLabelFont);
    // One index serves the labels, panels, paint boxes, colours and bitmaps, and RenderPreview
    // also uses a sheet's number as that index. The entries of PreviewSheets therefore have to
    // stand at the position their number gives, or a caption would head another sheet's preview.
    const std::size_t previewCount = PreviewSheets().size();
    LB.resize(previewCount);
    PN.resize(previewCount);
    PB.resize(previewCount);
    labelColors.resize(previewCount);
    previews.resize(previewCount);
    for (int i = 0; i < static_cast<int>(previewCount); ++i) {
        const auto index = static_cast<std::size_t>(i);
        LB[index] =
            new TLabel(this, QStringLiteral("LB%1").arg(i + 1), QString::fromUtf8(PreviewSheets()[index].caption));
        LB[index]->Font().SetName(kLabelFont);
        LB[index]->Font().SetHeight(-16);
        // The stand-in face draws the brackets of "漢字書字(1)" a pixel beyond its line height.
        const QFontMetrics metrics(LB[index]->font());
        LB[index]->SetAutoSize(false);
        LB[index]->SetBounds(0, 0, metrics.horizontalAdvance(LB[index]->Caption()), metrics.height() + 2);
        PN[index] = new TPanel(this, QStringLiteral("PN%1").arg(i + 1));
        PN[index]->SetColor(clWhite);
        PN[index]->SetBevelWidth(2);
        PN[index]->Tag = i;
        PB[index] = new TPaintBox(PN[index], QStringLiteral("PB%1").arg(i + 1));
        // The paint and mouse handlers are shared by the boxes and find their preview through this
        // tag.
        PB[index]->Tag = i;
        PB[index]->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            PB1MouseDown(s, b, sh, x, y);
        };
    }
    Scrl = new TScrollBar(this, QStringLiteral("Scrl"));
    Scrl->SetMin(0);
    // The range is 0 to the page count minus one, so a single page gives 0 to 0 and a disabled
    // bar.
    Scrl->SetMax(0);
    Scrl->SetPosition(0);
    Scrl->SetEnabled(false);
    // One page a step, so the thumb stands for one page of the collection.
    Scrl->SetLargeChange(1);
    Scrl->OnChange = [this](TObject* s) { ScrlChange(s); };
    Label3 = new TLabel(this, QStringLiteral("Label3"), QStringLiteral("0/0"));
    Label2 = new TLabel(this, QStringLiteral("Label2"), kUnsavedCollection);
    cbVert = new TCheckBox(this, QStringLiteral("cbVert"), QStringLiteral("縦書き"));
    cbVert->OnClick = [this](TObject* s) { cbVertClick(s); };
    cbNwHR = new TCheckBox(this, QStringLiteral("cbNwHR"), QStringLiteral("あなうめ"));
    cbNwHR->OnClick = [this](TObject* s) { cbNwHRClick(s); };
    bt = new TButton(this, QStringLiteral("bt"), QStringLiteral("終了して戻る(&Q)"));
    bt->ModalResult = mrOk;
    btLd = new TButton(this, QStringLiteral("btLd"), QStringLiteral("プリント集読み込み"));
    btLd->OnClick = [this](TObject* s) { btLdClick(s); };
    btSv = new TButton(this, QStringLiteral("btSv"), QStringLiteral("プリント集保存"));
    btSv->OnClick = [this](TObject* s) { btSvClick(s); };
    bt1 = new TButton(this, QStringLiteral("bt1"), QStringLiteral("この６枚を印刷"));
    bt1->OnClick = [this](TObject* s) { bt1Click(s); };
    bt2 = new TButton(this, QStringLiteral("bt2"), QStringLiteral("すべてのページを印刷"));
    // Both print buttons share one handler, which tells them apart by the sender.
    bt2->OnClick = [this](TObject* s) { bt1Click(s); };
    btEd = new TButton(this, QStringLiteral("btEd"), QStringLiteral("作成・編集"));
    btEd->OnClick = [this](TObject* s) { btEdClick(s); };
    Label4 = new TLabel(this, QStringLiteral("Label4"), QStringLiteral("個別印刷は画像を右クリック"));
    PUM = new TPopupMenu(this, QStringLiteral("PUM"));
    N1 = PUM->Add(QStringLiteral("N1"), QStringLiteral("このプリントのみを印刷"));
    N2 = PUM->Add(QStringLiteral("N2"), QStringLiteral("このプリントを全て印刷"));
    N1->OnClick = [this](TObject* s) { N1Click(s); };
    N2->OnClick = [this](TObject* s) { N1Click(s); };
    OpenDialog1.Filter = SaveDialog1.Filter = QStringLiteral("CryptData|*.dat");
    OpenDialog1.DefaultExt = SaveDialog1.DefaultExt = QStringLiteral("dat");
}

void TTBPR::FormCreate(TObject*) {
    Printer().SetOrientation(poLandscape);
    SetColor(RGBColor(255, 255, 245));
    // The designed size where the screen has room for it, else the largest that fits; the first
    // layout after showing places the window once it has its width.
    const int height = std::max(kMinimumHeight, FittedHeight(Height(), ReportedFrame(), workArea));
    // The width follows from the height at 4:3: a height of 900 gives 1200.
    SetBounds(Left(), Top(), height * 4 / 3, height);
    LayOut(height, height * 4 / 3);
    SetLabelColors();
    PrW.SetProgramFolder(programFolder);
    for (std::size_t i = 0; i < PB.size(); ++i) {
        PB[i]->SetAlign(alClient);
        PB[i]->OnPaint = [this](TObject* s) { PB1Paint(s); };
    }
    // The collection starts with one blank page. Code that uses `current` or clamps to the last
    // page relies on there being at least one.
    pages.assign(1, PRINT_DATA{});
    current = 0;
    // The sender is not the edit button, so this takes the editor's contents without opening it.
    // It writes to `pages[current]`, so the page must exist already.
    btEdClick(this);
    const std::string folder = platform::JoinPath(programFolder, kUserFolder.toStdString());
    platform::ForceDirectories(folder);
    OpenDialog1.InitialDir = SaveDialog1.InitialDir = QString::fromStdString(folder);
    // The settings file is there for a teacher to edit from the first opening on.
    CollectionPassPhrase(programFolder);
}

// The room taken by the title bar and borders: the outer size less the client area.
QSize TTBPR::ReportedFrame() const { return QSize(Width() - ClientWidth(), Height() - ClientHeight()); }

void TTBPR::SetLabelColors() {
    std::fill(labelColors.begin(), labelColors.end(), clBlack);
    // The code is read as decimal digits, each above zero turning its sheets red. With 120 the
    // hundreds mark kKanjiWriting3, the tens mark four sheets including that one again, and the
    // units, being 0, leave kKanjiWriting1 black. A code of 0 leaves every label black.
    const int a = adviceCode;
    if (a / 100 > 0) labelColors[kKanjiWriting3] = clRed;
    if ((a % 100) / 10 > 0) {
        for (int sheet : {kKanjiReading, kKanjiWriting2, kKanjiWriting3, kKanjiRetention})
            labelColors[static_cast<std::size_t>(sheet)] = clRed;
    }
    if (a % 10 > 0) labelColors[kKanjiWriting1] = clRed;
    for (std::size_t i = 0; i < LB.size(); ++i) LB[i]->Font().SetColor(labelColors[i]);
}

// The height leads and the width is forced to 4:3 of it, so a width dragged by the user does not
// last. Previews are rendered only after LayOut, because their bitmaps take the size of the paint
// boxes.
void TTBPR::FormResize(TObject*) {
    const int height = Height();
    if (height < kMinimumHeight) {
        SetBounds(Left(), Top(), kMinimumHeight * 4 / 3, kMinimumHeight);
        return;
    }
    const int width = height * 4 / 3;
    if (!placed_) {
        // Set before SetBounds, so that a resize raised by that call does not place the window a
        // second time.
        placed_ = true;
        const QPoint place = PlaceAtTop(width, ReportedFrame(), workArea);
        SetBounds(place.x(), place.y(), width, height);
    } else if (Width() != width) {
        SetBounds(Left(), Top(), width, height);
    }
    LayOut(height, width);
    RenderPreviewsForLayout();
}

// Places the controls from a design of 1280 by 1024 units, x values scaled by W and y values by H.
// Products are formed before the division, since the integer quotient taken first would lose the
// fraction. Note that the height comes first in the parameters.
void TTBPR::LayOut(int H, int W) {
    const int panelHeight = H * 283 / 1024;
    // The panel has the proportions of a landscape A-series sheet: at H = 1024 it is 283 high and
    // 400 wide.
    const int panelWidth = static_cast<int>(panelHeight * std::sqrt(2.0));
    // Two rows of previews, column by column: with three columns they stand 416 of 1280 apart.
    const int previewCount = static_cast<int>(PN.size());
    const int columnPitch = 1248 / std::max(1, (previewCount + 1) / 2);
    for (int i = 0; i < previewCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Even indexes go in the upper row, odd ones in the lower. With six previews, index 3 is
        // in the second column: 1 * 416 + 32 = 448 from the left and 468 from the top at design
        // size.
        const int left = W * ((i / 2) * columnPitch + 32) / 1280;
        const int top = (i % 2 == 0 ? 120 : 468) * H / 1024;
        PN[index]->SetBounds(left, top, panelWidth, panelHeight);
        LB[index]->SetLeft(left);
        LB[index]->SetTop(top - LB[index]->Height() * 3 / 2);
    }
    const int buttonHeight = H * 73 / 1024;
    const int buttonTop = H * 820 / 1024;
    const std::array<std::pair<TButton*, ButtonPlace>, 6> buttons{{{bt, {129, 24, 18}},
                                                                   {btLd, {138, 176, 18}},
                                                                   {btSv, {138, 328, 18}},
                                                                   {bt1, {241, 504, 22}},
                                                                   {bt2, {241, 760, 22}},
                                                                   {btEd, {241, 1016, 22}}}};
    for (const auto& [button, place] : buttons) {
        // At 1024 by 768, btLd gets left 1024 * 176 / 1280 = 140, width 110 and a font of at most
        // 768 * 18 / 1024 = 13 pixels.
        button->SetBounds(W * place.left / 1280, buttonTop, W * place.width / 1280, buttonHeight);
        FitCaption(*button, H * place.fontUnits / 1024);
    }
    Label1->Font().SetHeight(-(H * 24 / 1024));
    Label1->SetLeft(W * 24 / 1280);
    Label1->SetTop(H * 20 / 1024);
    Scrl->SetBounds(W * 272 / 1280, H * 20 / 1024, W * 193 / 1280, H * 24 / 1024);
    // Aligns the right edge with the fifth preview, the top of the last column when there are six;
    // this needs at least five previews.
    Label2->SetLeft(PN[4]->Left() + PN[4]->Width() - Label2->Width());
    Label2->SetTop(Scrl->Top());
    Label3->SetLeft(Scrl->Left() + Scrl->Width() + 10);
    Label3->SetTop(Scrl->Top());
    Label4->SetLeft(bt1->Left());
    Label4->SetTop(bt1->Top() - Label4->Height());
    // The check boxes at their designed place and size, scaled with the window like the rest, so
    // that a window smaller than designed does not lay the labels and previews over them.
    cbVert->SetBounds(W * 24 / 1280, H * 55 / 1024, W * 89 / 1280, H * 24 / 1024);
    cbNwHR->SetBounds(W * 185 / 1280, H * 88 / 1024, W * 129 / 1280, H * 24 / 1024);
}

// Draws without opening or closing a batch itself; the two callers below differ only in how they
// handle that.
void TTBPR::RenderEveryPreview() {
    for (const SheetType& type : PreviewSheets()) RenderPreview(type.number);
}

void TTBPR::RenderAllPreviews() {
    PrW.BeginBatch();
    RenderEveryPreview();
    PrW.EndBatch();
}

// Used for the first page and after each resize, which continue the layout's batch where the other
// redraws begin and end one of their own.
void TTBPR::RenderPreviewsForLayout() {
    PrW.ContinueLayoutBatch();
    RenderEveryPreview();
}

int TTBPR::ShownSheet(int sheet) const {
    // A negative `alternative` means the sheet has none. An unknown number, or a cleared cbNwHR,
    // gives the sheet back unchanged.
    const SheetType* type = FindSheetType(sheet);
    return type != nullptr && type->alternative >= 0 && cbNwHR->Checked() ? type->alternative : sheet;
}

// Draws a sheet of the current page into its stored bitmap and reports whether there was anything
// to draw. `sheet` stays the panel's index even when ShownSheet draws the alternative in its
// place.
bool TTBPR::RenderPreview(int sheet) {
    if (sheet < 0 || sheet >= static_cast<int>(PN.size())) return false;
    const auto panel = static_cast<std::size_t>(sheet);
    // The first paint box's size serves for every preview, as LayOut gives the panels equal sizes.
    // The minimum of 1 avoids an empty bitmap.
    TBitmap bitmap(std::max(1, PB[0]->Width()), std::max(1, PB[0]->Height()));
    const bool drawn = PrW.DrawSheet(ShownSheet(sheet), CurrentPage(), bitmap.Canvas(), bitmap.Width(), bitmap.Height(),
                                     cbVert->Checked());
    // More than a text: PB1MouseDown compares this caption with "OK" to decide whether the single
    // print can be offered.
    PN[panel]->SetCaption(drawn ? QStringLiteral("OK") : QStringLiteral("empty"));
    previews[panel].Assign(bitmap);
    PB[panel]->Invalidate();
    return drawn;
}

void TTBPR::PB1Paint(TObject* Sender) {
    auto* box = dynamic_cast<TPaintBox*>(Sender);
    if (box == nullptr || box->Tag < 0 || box->Tag >= static_cast<int>(previews.size())) return;
    // Stretching keeps the picture filling its box when the box has changed size since the last
    // render.
    box->Canvas().StretchDraw(box->ClientRect(), previews[static_cast<std::size_t>(box->Tag)]);
}

void TTBPR::cbNwHRClick(TObject*) { RenderPreview(kHiraganaSearch); }

// Only these two previews are redrawn, though the box's state is passed to every sheet drawn. A
// further sheet that depends on it has to be added here.
void TTBPR::cbVertClick(TObject*) {
    PrW.BeginBatch();
    RenderPreview(kHiraganaSearch);
    RenderPreview(kKanjiReading);
    PrW.EndBatch();
}

void TTBPR::ShowPageCount() {
    // Position and maximum count from 0, the label from 1: position 0 of maximum 2 reads 1/3.
    Label3->SetCaption(QStringLiteral("%1/%2").arg(Scrl->Position() + 1).arg(Scrl->Max() + 1));
}

void TTBPR::ScrlChange(TObject*) {
    // The clamp needs a non-empty `pages`; with none its upper bound would lie below the lower
    // one, which std::clamp does not allow.
    current = std::clamp(Scrl->Position(), 0, static_cast<int>(pages.size()) - 1);
    ShowPageCount();
    RenderAllPreviews();
}

void TTBPR::btEdClick(TObject* Sender) {
    if (Sender != btEd) {
        // Called by FormCreate: the editor's contents become the window's first page, whose
        // previews are the first of the layout's renders.
        TakeEditedPage();
        WriteEditedPageIntoCurrentPage();
        RenderPreviewsForLayout();
        return;
    }
    if (PrSet == nullptr) return;
    PrSet->ShowPage(CurrentPage(), pages.size() > 1);
    const TModalResult result = PrSet->ShowModal();
    // Any other result leaves `editedPage` as it was, so closing the editor without applying
    // changes no page.
    if (result == TPrSet::kApply || result == TPrSet::kAddPage) TakeEditedPage();
    ApplyEditorResult(result);
}

void TTBPR::TakeEditedPage() {
    if (PrSet != nullptr) editedPage = PrSet->EditedPage();
}

void TTBPR::ApplyEditorResult(TModalResult result) {
    if (result == TPrSet::kDeletePage) {
        DeleteCurrentPage();
        return;
    }
    if (result != TPrSet::kApply && result != TPrSet::kAddPage) return;
    // AddPage makes the new page current first, so the write below fills that page and not the one
    // that was shown.
    if (result == TPrSet::kAddPage) AddPage();
    WriteEditedPageIntoCurrentPage();
    RenderAllPreviews();
}

void TTBPR::DeleteCurrentPage() {
    // The last remaining page is not deleted, which keeps `current` valid.
    if (pages.size() < 2) return;
    pages.erase(pages.begin() + current);
    const auto onChange = Scrl->OnChange;
    // With the handler off, changing the range and position does not redraw half-updated state.
    // ScrlChange is called once afterwards, which also covers a bar already at 0, where no change
    // would be reported.
    Scrl->OnChange = nullptr;
    Scrl->SetMax(Scrl->Max() - 1);
    Scrl->SetPosition(0);
    Scrl->OnChange = onChange;
    Scrl->SetEnabled(pages.size() > 1);
    ScrlChange(Scrl);
}

void TTBPR::AddPage() {
    // The page must be added before the bar moves: the position change reaches ScrlChange, which
    // sets `current` but clamps it to the pages present. From two pages, the maximum goes from 1
    // to 2 and `current` becomes 2.
    pages.emplace_back();
    Scrl->SetMax(Scrl->Max() + 1);
    Scrl->SetPosition(Scrl->Max());
    Scrl->SetEnabled(true);
    ShowPageCount();
}

void TTBPR::WriteEditedPageIntoCurrentPage() { pages[static_cast<std::size_t>(current)] = editedPage; }

// ---- printing ----

void TTBPR::DetachPaint() {
    for (TPaintBox* box : PB) box->OnPaint = nullptr;
}

// The first box stands for all of them, because detaching and reattaching go through every box
// together.
bool TTBPR::PaintAttached() const { return static_cast<bool>(PB[0]->OnPaint); }

void TTBPR::ReattachPaint() {
    for (TPaintBox* box : PB) {
        box->OnPaint = [this](TObject* s) { PB1Paint(s); };
        box->Repaint();
    }
}

void TTBPR::PrintSheet(int sheet, bool& firstSheet) {
    TPrinter& printer = Printer();
    // BeginDoc has already opened the first page, so a new one is started only before later
    // sheets; otherwise the job would begin with a blank page. The caller keeps the flag for the
    // whole job.
    if (!firstSheet) printer.NewPage();
    firstSheet = false;
    PrW.DrawSheet(sheet, CurrentPage(), printer.Canvas(), printer.PageWidth(), printer.PageHeight(), cbVert->Checked());
}

// Runs `printPages` inside one printer document after the print dialog is confirmed. The callback
// may move `current` freely, because the index is put back at the end, also when it throws.
void TTBPR::RunPrintJob(const std::function<void()>& printPages) {
    if (!PrintDialog1.Execute()) {
        // On cancel the paint handlers may still be off, because the preview's context menu
        // detaches them before it opens.
        if (!PaintAttached()) ReattachPaint();
        return;
    }
    DetachPaint();
    const int remembered = current;
    TPrinter& printer = Printer();
    printer.SetOrientation(poLandscape);
    printer.Title = Caption();
    // Whatever happens inside the job, it is ended and the window is given back as it was.
    struct Restore {
        TTBPR* window;
        int index;
        ~Restore() {
            // The document is ended only if it was begun, since an exception can come from
            // BeginDoc itself.
            if (Printer().Printing()) Printer().EndDoc();
            PrW.EndBatch();
            // The index goes back before the repaint, so the window does not paint with the page
            // last printed as current.
            window->current = index;
            window->ReattachPaint();
        }
    };
    // Created before BeginDoc, so its destructor also runs when starting the job fails.
    Restore restore{this, remembered};
    printer.BeginDoc();
    PrW.BeginBatch();
    printPages();
}

void TTBPR::bt1Click(TObject* Sender) {
    const bool allPages = Sender == bt2;
    RunPrintJob([this, allPages] {
        const int first = allPages ? 0 : current;
        const int last = allPages ? static_cast<int>(pages.size()) - 1 : current;
        bool firstSheet = true;
        for (int p = first; p <= last; ++p) {
            current = p;
            for (const SheetType& type : PreviewSheets()) {
                // Each page decides for itself which sheets it prints; the test uses the listed
                // sheet, and only then is the alternative put in its place.
                if (type.printed(CurrentPage())) PrintSheet(ShownSheet(type.number), firstSheet);
            }
        }
    });
}

void TTBPR::PB1MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbRight) return;
    auto* box = dynamic_cast<TPaintBox*>(Sender);
    if (box == nullptr) return;
    DetachPaint();
    const TPoint cursor = Screen().CursorPos();
    N1->SetVisible(PN[static_cast<std::size_t>(box->Tag)]->Caption() == QStringLiteral("OK"));
    N2->SetVisible(pages.size() >= 2);
    // The menu items carry no sheet of their own, so N1Click reads the clicked preview from this
    // tag.
    PUM->Tag = box->Tag;
    // A menu without a visible item has nothing to offer: it is not opened.
    if (N1->Visible() || N2->Visible()) PUM->Popup(cursor.X, cursor.Y);
    // Closed without a choice (or the choice's job is over): the previews paint again.
    if (!PaintAttached()) ReattachPaint();
}

void TTBPR::N1Click(TObject* Sender) {
    const bool allPages = Sender == N2;
    // Fixed before the job starts, so each page prints the same kind of sheet.
    const int sheet = ShownSheet(PUM->Tag);
    RunPrintJob([this, allPages, sheet] {
        // For all pages the range is 0 to the last index, otherwise just the current page;
        // `current` is moved because PrintSheet draws the current page.
        const int first = allPages ? 0 : current;
        const int last = allPages ? static_cast<int>(pages.size()) - 1 : current;
        bool firstSheet = true;
        for (int p = first; p <= last; ++p) {
            current = p;
            PrintSheet(sheet, firstSheet);
        }
    });
}

// ---- collection files ----

void TTBPR::btSvClick(TObject*) {
    if (!SaveDialog1.Execute()) return;
    SaveCollectionFile(SaveDialog1.FileName, pages, CollectionPassPhrase(programFolder));
    // Reached only when saving did not throw, so a failed save leaves the old name on display.
    ShowCollectionName(SaveDialog1.FileName);
}

void TTBPR::btLdClick(TObject*) {
    if (!OpenDialog1.Execute()) return;
    std::vector<PRINT_DATA> loaded;
    try {
        // The cipher's own errors go on to the exception display; the collection stays as it was.
        loaded = LoadCollectionFile(OpenDialog1.FileName, CollectionPassPhrase(programFolder));
    } catch (const CollectionFormatError&) {
        ShowMessage(kInvalidCollectionMessage);
        return;
    }
    // Nothing in the window has changed up to here, so a load that fails leaves the collection,
    // the page and the name as they were.
    pages = std::move(loaded);
    current = 0;
    const auto onChange = Scrl->OnChange;
    // Off while range and position change, so the loaded pages are rendered once, by the call
    // below.
    Scrl->OnChange = nullptr;
    Scrl->SetMax(static_cast<int>(pages.size()) - 1);
    Scrl->SetPosition(0);
    Scrl->OnChange = onChange;
    Scrl->SetEnabled(pages.size() > 1);
    Label3->SetCaption(QStringLiteral("1/%1").arg(pages.size()));
    RenderAllPreviews();
    ShowCollectionName(OpenDialog1.FileName);
}

void TTBPR::ShowCollectionName(const QString& fileName) {
    Label2->SetCaption(kCollectionPrefix + QFileInfo(fileName).fileName());
    // The caption's new length changes the label's width, so its left edge is worked out again to
    // keep the right edge in line with the preview.
    Label2->SetLeft(PN[4]->Left() + PN[4]->Width() - Label2->Width());
}

}  // namespace velmora::print
