#pragma once
// The page editor: one page of a print collection in its fields, the word-search row generators,
// the four word orders of the kanji words, the picker of school kanji and kana that makes the pool
// of the kanji rows, and the check of the example sentences. The print window hands it a page
// (ShowPage), shows it modally, takes the page back as one value (EditedPage) and acts on the
// modal result: 1 apply, 2 cancel, 3 add as a new page, 4 delete the page.
//
// FormCreate is not bound to the form's creation: the module's entry calls it.
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "modules/print/collection/PrintData.h"
#include "modules/shared/ModuleExport.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::print {

class TPrSet : public ui::TForm {
public:
    static constexpr ui::TModalResult kApply = 1;
    static constexpr ui::TModalResult kCancel = 2;
    static constexpr ui::TModalResult kAddPage = 3;
    static constexpr ui::TModalResult kDeletePage = 4;

    TPrSet();
    ~TPrSet() override;

    void FormCreate(ui::TObject* Sender);
    void Button1Click(ui::TObject* Sender);
    void Button2Click(ui::TObject* Sender);
    void Button4Click(ui::TObject* Sender);
    void btClearClick(ui::TObject* Sender);
    void CheckBox1Click(ui::TObject* Sender);
    void Label3Click(ui::TObject* Sender);
    void Panel1MouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void Panel1MouseMove(ui::TObject* Sender, ui::TShiftState Shift, int X, int Y);

    // Fills the fields from `page` (one memo line per list item; the word orders stay the
    // editor's own) and offers "ページを削除" only when `deletable`.
    void ShowPage(const PRINT_DATA& page, bool deletable);
    // The page as the fields show it now, with the word orders for the page: its one kanji list
    // is the list of all four kanji sheets.
    PRINT_DATA EditedPage();

    // The pool of the kanji rows: the first character of every selected item of each ticked list.
    std::vector<QString> KanjiPool() const;

    // The four word orders of the quizzes, made over the words of the fields.
    std::array<std::vector<std::int32_t>, 4> wordOrders;
    // The orders that apply hands to the page: those above while they run over as many words as
    // the page's quizzes show, else new ones over that many (a page of other words would show
    // rows with missing words, and its file would not give its rows back).
    const std::array<std::vector<std::int32_t>, 4>& WordOrdersForPage();

    ui::TScrollBox* ScrollBox;  // the designed area under the vertical scroll bar
    ui::TLabel* LB0;
    ui::TEdit* Edit1;
    ui::TButton* btClear;
    ui::TButton* btDelete;
    ui::TLabel* LB1;
    ui::TButton* Button1;
    ui::TMemo* Memo1;
    ui::TMemo* Memo2;
    ui::TLabel* LB2;
    ui::TButton* Button2;
    ui::TLabel* Label4;
    ui::TMemo* Memo3;
    ui::TMemo* Memo4;
    ui::TMemo* Memo5;
    ui::TLabel* LB3;
    ui::TLabel* Label5;
    ui::TLabel* LB4;
    ui::TButton* Button4;
    ui::TLabel* Label2;
    ui::TLabel* Label1;
    ui::TMemo* Memo6;
    ui::TMemo* Memo8;
    ui::TMemo* Memo7;
    ui::TButton* btEd;
    ui::TButton* Button6;
    ui::TButton* Button5;
    ui::TPanel* Panel1;
    ui::TLabel* Label3;
    std::array<ui::TCheckBox*, 7> CheckBoxes{};
    std::array<ui::TListBox*, 7> ListBoxes{};

private:
    void BuildControls();
    // The designed area's controls, row by row as the form shows them, then the picker.
    void BuildPageNameRow(QWidget* area);
    void BuildHiraganaFields(QWidget* area);
    void BuildKanjiWordFields(QWidget* area);
    void BuildKanjiFields(QWidget* area);
    void BuildClosingButtons(QWidget* area);
    void BuildPicker(QWidget* area);
    void ConnectHandlers();
    void FillDefaults();
    // Apply and add refuse a page whose name or list items hold a comma or a character outside
    // the collection file's code page (the file cannot carry them), or a word or reading longer
    // than the sheets take. Resets the modal result and says which character and which line.
    void RefuseUnsavableLines(ui::TObject* Sender);
    std::array<ui::TMemo*, 8> Memos() const;
    int QuizWords() const;

    QPoint dragOffset_;
};

}  // namespace velmora::print

// The editor of the open print window, exported as "_PrSet".
extern VELMORA_MODULE_EXPORT velmora::print::TPrSet* PrSet __asm__("_PrSet");
