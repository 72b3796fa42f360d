#pragma once
// The print collection window: the previews of the worksheets of the current page, the page
// scroll bar, printing of the page, of every page or of one worksheet type, the page editor, and
// loading and saving of collection files.
//
// Previews are rendered once per change into pictures; painting only stretches the kept picture.
// FormCreate is not bound to the form's creation: the module's entry calls it after storing the
// advice code.
#include <QString>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "modules/print/collection/PrintData.h"
#include "modules/shared/ModuleExport.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::print {

class TTBPR : public ui::TForm {
public:
    TTBPR();
    ~TTBPR() override;

    void FormCreate(ui::TObject* Sender);
    void FormResize(ui::TObject* Sender);
    void RenderAllPreviews();
    bool RenderPreview(int sheet);
    void cbNwHRClick(ui::TObject* Sender);
    void cbVertClick(ui::TObject* Sender);
    void PB1Paint(ui::TObject* Sender);
    void btEdClick(ui::TObject* Sender);
    // What follows the editor's closing with `result`, on the page it handed over (editedPage):
    // apply writes it into the current page, add into a new last page that becomes current,
    // delete removes the current page (one of two or more), cancel changes nothing.
    void ApplyEditorResult(ui::TModalResult result);
    void ScrlChange(ui::TObject* Sender);
    void bt1Click(ui::TObject* Sender);
    void PB1MouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void N1Click(ui::TObject* Sender);
    void btSvClick(ui::TObject* Sender);
    void btLdClick(ui::TObject* Sender);

    // The collection and its current page (always a valid index).
    std::vector<PRINT_DATA> pages;
    int current = 0;
    int adviceCode = 0;
    // The page the editor handed over: its contents when this window was created, then what it
    // showed when it was last closed with apply or add. Set before FormCreate when there is no
    // editor.
    PRINT_DATA editedPage;
    // The program folder: "_Gresko/" with the settings file and the user folder lies below it.
    std::string programFolder;
    // The work area of the screen the window opens on: the primary screen's.
    ui::TRect workArea;
    const PRINT_DATA& CurrentPage() const { return pages[static_cast<std::size_t>(current)]; }

    ui::TLabel* Label1;
    // One of each per preview, indexed by the preview's sheet number (PreviewSheets()).
    std::vector<ui::TLabel*> LB;
    std::vector<ui::TPanel*> PN;
    std::vector<ui::TPaintBox*> PB;
    std::vector<ui::TColor> labelColors;
    std::vector<ui::TJPEGImage> previews;
    ui::TScrollBar* Scrl;
    ui::TLabel* Label3;
    ui::TLabel* Label2;
    ui::TCheckBox* cbVert;
    ui::TCheckBox* cbNwHR;
    ui::TButton* bt;
    ui::TButton* btLd;
    ui::TButton* btSv;
    ui::TButton* bt1;
    ui::TButton* bt2;
    ui::TButton* btEd;
    ui::TLabel* Label4;
    ui::TPopupMenu* PUM;
    ui::TMenuItem* N1;
    ui::TMenuItem* N2;
    ui::TPrintDialog PrintDialog1;
    ui::TOpenDialog OpenDialog1;
    ui::TSaveDialog SaveDialog1;

private:
    void BuildControls();
    void LayOut(int height, int width);
    // What the window system adds to the client area, as far as it has said (empty before the
    // window is first shown).
    QSize ReportedFrame() const;
    // The previews as the window's layout asks for them: at its creation and on every resize.
    void RenderPreviewsForLayout();
    void RenderEveryPreview();
    void SetLabelColors();
    void DetachPaint();
    void ReattachPaint();
    bool PaintAttached() const;
    // One print job: the dialog, then `printPages` on the printer, then the window as it was.
    void RunPrintJob(const std::function<void()>& printPages);
    void PrintSheet(int sheet, bool& firstSheet);
    // The sheet that the preview of `sheet` and the print jobs draw for it: its alternative while
    // "あなうめ" is ticked.
    int ShownSheet(int sheet) const;
    // The editor's page as it stands, where there is an editor.
    void TakeEditedPage();
    void WriteEditedPageIntoCurrentPage();
    void DeleteCurrentPage();
    void AddPage();
    void ShowPageCount();
    // Label2 names the collection, its right edge on the right edge of PN5.
    void ShowCollectionName(const QString& fileName);

    // Placed on the screen once its first layout after showing has given it its width.
    bool placed_ = false;
};

}  // namespace velmora::print

// The open print window, exported as "_TBPR".
extern VELMORA_MODULE_EXPORT velmora::print::TTBPR* TBPR __asm__("_TBPR");
