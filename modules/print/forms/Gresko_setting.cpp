/*
 * Builds and runs the window that edits one page of a worksheet collection. The constructor
 * creates the controls and fills them with a sample page; FormCreate then sizes the window,
 * preselects picker lists and draws the word orders. ShowPage copies a page into the fields and
 * EditedPage collects the fields into a new page, so the controls hold the text being edited. The
 * row generators take words from one memo and write puzzle rows to another, the kanji one drawing
 * its filler from the picker panel. The closing buttons carry modal results, and those for apply
 * and add first pass a check that can keep the window open.
 */
#include "Gresko_setting.h"

#include <QFontInfo>
#include <QStringList>
#include <algorithm>

#include "WordSearch.h"
#include "modules/shared/PickerCharacters.h"
#include "platform/core/Random.h"
#include "platform/core/StringList.h"
#include "platform/core/TextEncoding.h"

// Null at start, and the class's own methods neither set nor read it.
velmora::print::TPrSet* PrSet = nullptr;

namespace velmora::print {
namespace {

using namespace velmora::ui;

const QString kLabelFont = QStringLiteral("ＭＳ Ｐゴシック");
const QString kFieldFont = QStringLiteral("ＭＳ ゴシック");
const QString kButtonFont = QStringLiteral("Tahoma");
// Button4Click both adds and strips this mark, and its message spells the same sign out, so the
// two have to change together.
const QString kMark = QStringLiteral("▼");

// The size of the scrolled content, on which all coordinates below are based. It stays the same
// when the window is smaller, and the rest is reached by scrolling.
constexpr int kDesignWidth = 1264;
constexpr int kDesignHeight = 730;
// The picker's home position, used when it is built and again each time it is opened or closed.
constexpr int kPickerLeft = 583;
constexpr int kPickerTop = 233;
constexpr int kPickerListTop = 71;

// Sets name, size, colour and style together, so a later call also resets colour and style to
// black and plain unless they are passed. The negative height asks for the character height in
// pixels, without the extra line spacing.
void SetFont(TControl* control, const QString& name, int pixels, TColor color = clBlack, TFontStyles style = 0) {
    control->Font().SetName(name);
    control->Font().SetHeight(-pixels);
    control->Font().SetColor(color);
    control->Font().SetStyle(style);
}

TLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, const QString& font,
                  int pixels) {
    auto* label = new TLabel(parent, name, caption);
    SetFont(label, font, pixels);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

TMemo* MakeMemo(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* memo = new TMemo(parent, name);
    SetFont(memo, kFieldFont, 19);
    // One memo line is one word, reading or sentence, so a long entry must not be broken over two
    // visible rows.
    memo->SetWordWrap(false);
    memo->SetBounds(left, top, width, height);
    return memo;
}

TButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                    int height, int fontPixels = 0) {
    auto* button = new TButton(parent, name, caption);
    // With 0 the button keeps the font it was created with.
    if (fontPixels > 0) SetFont(button, kButtonFont, fontPixels);
    button->SetBounds(left, top, width, height);
    return button;
}

// A link-like label: blue, bold, underlined.
void MakeLink(TLabel* label) {
    SetFont(label, kButtonFont, 13, clBlue, fsBold | fsUnderline);
    label->SetCursor(crHandPoint);
}

// Returns a separate list: changing it leaves the memo as it is until the list is assigned back.
QStringList Lines(TMemo* memo) { return memo->Lines().ToStringList(); }

// The rows as the memo's delimited text: joined by "," and split again by the comma-text rules.
void AssignRows(TMemo* memo, const QStringList& rows) {
    std::vector<std::string> fields;
    for (const QString& row : rows) fields.push_back(row.toStdString());
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "," : "") + fields[i];
    QStringList lines;
    for (const std::string& field : platform::SplitDelimited(joined)) lines << QString::fromStdString(field);
    memo->Lines().Assign(lines);
}

// What a line holds that the collection file cannot carry, as the message names it: a comma
// (the file's separator), or characters that its code page has no code for and would store as
// "?". Empty when the line can be saved.
QString UnsavableCharacters(const QString& line) {
    // The comma is tested first, so a line with both kinds of problem is reported for its comma
    // alone.
    if (line.contains(QLatin1Char(','))) return QStringLiteral("カンマ（,）");
    const std::u32string outside = platform::CharactersOutsideCp932(line.toStdString());
    if (outside.empty()) return QString();
    QStringList named;
    // Each code point is turned into text as a whole, so a character that needs two UTF-16 units
    // is still shown as one. Two such characters x and y give 文字「x」、「y」.
    for (const char32_t c : outside) named << QStringLiteral("「") + QString::fromUcs4(&c, 1) + QStringLiteral("」");
    return QStringLiteral("文字") + named.join(QStringLiteral("、"));
}

// The caption of picker list `i` (0 … 5 the grades, 6 the kana) and its items: a grade's kanji
// each followed by a tab, the kana alone.
QString PickerCaption(int i) {
    if (i >= 6) return QStringLiteral("かな");
    // The picker skips entry 0 of the shared table: picker list 0 is entry 1, and list 5 is entry
    // 6. The caption is read by pointer and length, so it needs no terminating zero.
    const auto& caption = modules::kPickerLists[static_cast<std::size_t>(i + 1)].caption;
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

QStringList PickerItems(int i) {
    QStringList items;
    if (i >= 6) {
        for (QChar c : kPickerKana) items << QString(c);
        return items;
    }
    const auto& grade = modules::kPickerLists[static_cast<std::size_t>(i + 1)].characters;
    // Takes one UTF-16 unit per item, so the table must hold characters of the basic plane. The
    // tab belongs to the list's display; KanjiPool cuts it off again.
    for (QChar c : QString::fromUtf8(grade.data(), static_cast<qsizetype>(grade.size())))
        items << QString(c) + QLatin1Char('\t');
    return items;
}

// Places the check box, its font made smaller until its box and caption fit the bounds.
void FitCheckCaption(TCheckBox& check, int left, int top, int width, int height) {
    check.SetBounds(left, top, width, height);
    // Measured anew on each call, because the size hint changes with the font.
    const auto fits = [&] { return check.sizeHint().width() <= width && check.sizeHint().height() <= height; };
    // Starts from the size really in use and goes down one pixel per pass. If 12 is too large and
    // 10 fits, the passes set 11, then 10, and stop. The last size tried is 6, which stays even if
    // the caption is still too wide; a font already at 6 or below is left alone.
    for (int pixels = QFontInfo(check.font()).pixelSize(); pixels > 6 && !fits(); --pixels)
        check.Font().SetHeight(-(pixels - 1));
}

std::vector<QString> Characters(const QString& text) {
    std::vector<QString> characters;
    for (QChar c : text) characters.emplace_back(c);
    return characters;
}

}  // namespace

TPrSet::TPrSet() : TForm(QStringLiteral("PrSet")) {
    SetCaption(QStringLiteral("PrSet"));
    // The designed outer size; FormCreate derives the width from the height.
    SetBounds(0, 0, 1280, 768);
    // The controls must exist before FillDefaults, which writes to the memos and reads them back.
    BuildControls();
    FillDefaults();
}

TPrSet::~TPrSet() = default;

void TPrSet::BuildControls() {
    ScrollBox = new TScrollBox(this, QStringLiteral("ScrollBox"));
    ScrollBox->SetAlign(alClient);
    ScrollBox->SetContentSize(kDesignWidth, kDesignHeight);
    // A bar that is permanently there keeps the visible width from changing with the window's
    // height.
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QWidget* area = ScrollBox->Content();
    BuildPageNameRow(area);
    BuildHiraganaFields(area);
    BuildKanjiWordFields(area);
    BuildKanjiFields(area);
    BuildClosingButtons(area);
    BuildPicker(area);
    // Comes last, since it dereferences buttons, labels and the panel made by the builders above.
    ConnectHandlers();
}

void TPrSet::BuildPageNameRow(QWidget* area) {
    LB0 = MakeLabel(area, QStringLiteral("LB0"), QStringLiteral("学校名等の出力"), 32, 24, kLabelFont, 24);
    Edit1 = new TEdit(area, QStringLiteral("Edit1"));
    SetFont(Edit1, kFieldFont, 19);
    Edit1->SetBounds(207, 23, 722, 27);
    btClear = MakeButton(area, QStringLiteral("btClear"), QStringLiteral("内容をクリア"), 935, 16, 156, 73, 21);
    btDelete = MakeButton(area, QStringLiteral("btDelete"), QStringLiteral("ページを削除"), 1094, 16, 156, 73, 21);
    // ConnectHandlers gives this button no click handler, so deleting a page is not held up by
    // lines that could not be saved.
    btDelete->ModalResult = kDeletePage;
}

void TPrSet::BuildHiraganaFields(QWidget* area) {
    LB1 = MakeLabel(area, QStringLiteral("LB1"), QStringLiteral("ひらがな読み"), 32, 72, kLabelFont, 24);
    Button1 = MakeButton(area, QStringLiteral("Button1"), QStringLiteral("単語連鎖課題の自動作成"), 207, 71, 137, 25);
    Memo1 = MakeMemo(area, QStringLiteral("Memo1"), 48, 102, 137, 107);
    Memo2 = MakeMemo(area, QStringLiteral("Memo2"), 207, 102, 738, 106);
}

void TPrSet::BuildKanjiWordFields(QWidget* area) {
    LB2 = MakeLabel(area, QStringLiteral("LB2"), QStringLiteral("漢字読み"), 32, 233, kLabelFont, 24);
    Button2 = MakeButton(area, QStringLiteral("Button2"), QStringLiteral("単語連鎖課題の自動作成"), 399, 233, 162, 25);
    Label4 = new TLabel(area, QStringLiteral("Label4"), QStringLiteral("□ 一覧から文字を選ぶ"));
    MakeLink(Label4);
    Label4->SetLeft(591);
    Label4->SetTop(242);
    // Line n of Memo3 and line n of Memo4 belong together, the word and its reading; Memo5 holds
    // the puzzle rows made from the words.
    Memo3 = MakeMemo(area, QStringLiteral("Memo3"), 48, 264, 120, 107);
    Memo4 = MakeMemo(area, QStringLiteral("Memo4"), 174, 264, 202, 107);
    Memo5 = MakeMemo(area, QStringLiteral("Memo5"), 399, 264, 738, 107);
}

void TPrSet::BuildKanjiFields(QWidget* area) {
    LB3 = MakeLabel(area, QStringLiteral("LB3"), QStringLiteral("出題漢字"), 32, 392, kLabelFont, 24);
    Label5 = MakeLabel(area, QStringLiteral("Label5"), QStringLiteral("漢字は１文字です。"), 48, 426, kLabelFont, 19);
    LB4 = MakeLabel(area, QStringLiteral("LB4"), QStringLiteral("「漢字の保持」の例文"), 258, 426, kLabelFont, 19);
    Button4 = MakeButton(area, QStringLiteral("Button4"), QStringLiteral("例文の自動チェック"), 448, 440, 125, 27);
    Label2 = MakeLabel(area, QStringLiteral("Label2"), QStringLiteral("漢字　読み"), 56, 451, kLabelFont, 13);
    Label1 =
        MakeLabel(area, QStringLiteral("Label1"), QStringLiteral("例: 日曜の次は（月）曜日"), 274, 451, kLabelFont, 13);
    // These three are matched by line number: the kanji, its reading in Memo8 and its example
    // sentence in Memo7.
    Memo6 = MakeMemo(area, QStringLiteral("Memo6"), 48, 470, 41, 107);
    Memo8 = MakeMemo(area, QStringLiteral("Memo8"), 95, 470, 157, 107);
    Memo7 = MakeMemo(area, QStringLiteral("Memo7"), 258, 470, 801, 107);
}

void TPrSet::BuildClosingButtons(QWidget* area) {
    btEd = MakeButton(area, QStringLiteral("btEd"), QStringLiteral("変更を反映して戻る"), 298, 620, 216, 49, 21);
    btEd->ModalResult = kApply;
    Button6 =
        MakeButton(area, QStringLiteral("Button6"), QStringLiteral("新規ページとして追加"), 539, 620, 216, 49, 21);
    Button6->ModalResult = kAddPage;
    Button5 = MakeButton(area, QStringLiteral("Button5"), QStringLiteral("キャンセル"), 777, 620, 186, 49, 21);
    Button5->ModalResult = kCancel;
}

void TPrSet::BuildPicker(QWidget* area) {
    Panel1 = new TPanel(area, QStringLiteral("Panel1"));
    Panel1->SetBounds(kPickerLeft, kPickerTop, 577, 225);
    // Hidden until Label4 is clicked. The check boxes and lists are children of the panel, so they
    // hide and move with it.
    Panel1->Hide();
    Label3 = new TLabel(Panel1, QStringLiteral("Label3"), QStringLiteral("× 閉じる"));
    MakeLink(Label3);
    Label3->SetLeft(16);
    Label3->SetTop(8);
    static constexpr std::array<int, 7> kCheckLeft{22, 101, 180, 259, 338, 417, 496};
    static constexpr std::array<int, 7> kListLeft{22, 101, 180, 259, 346, 417, 496};
    for (int i = 0; i < 7; ++i) {
        const auto index = static_cast<std::size_t>(i);
        auto* check = new TCheckBox(Panel1, QStringLiteral("CheckBox%1").arg(i + 1), PickerCaption(i));
        // The designed 49 pixels cut "第１学年" in the stand-in faces: each caption has the room up
        // to the next list's box, at a smaller size where that is still too narrow.
        const int room = (i + 1 < 7 ? kCheckLeft[index + 1] : Panel1->Width()) - kCheckLeft[index] - 2;
        // The first caption gets 101 - 22 - 2 = 77 pixels of width and the last 577 - 496 - 2 =
        // 79. The height of 71 - 48 - 1 = 22 ends one pixel above the list.
        FitCheckCaption(*check, kCheckLeft[index], 48, room, kPickerListTop - 48 - 1);
        // CheckBox1Click finds the list through this number, so it must equal the index in both
        // CheckBoxes and ListBoxes.
        check->Tag = i;
        check->OnClick = [this](TObject* s) { CheckBox1Click(s); };
        CheckBoxes[index] = check;
        auto* list = new TListBox(Panel1, QStringLiteral("ListBox%1").arg(i + 1));
        SetFont(list, kFieldFont, 19);
        list->SetBounds(kListLeft[index], kPickerListTop, 65, 138);
        list->SetItemHeight(19);
        // Needed for SelectAll and for picking several characters from one list.
        list->SetMultiSelect(true);
        list->Items().Assign(PickerItems(i));
        ListBoxes[index] = list;
    }
}

void TPrSet::ConnectHandlers() {
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    btClear->OnClick = [this](TObject* s) { btClearClick(s); };
    // Apply and add share this check because both hand the fields over as a page. Cancel and
    // delete have no handler.
    btEd->OnClick = [this](TObject* s) { RefuseUnsavableLines(s); };
    Button6->OnClick = [this](TObject* s) { RefuseUnsavableLines(s); };
    // Both links call the same handler, which tells them apart by Sender.
    Label3->OnClick = [this](TObject* s) { Label3Click(s); };
    Label4->OnClick = [this](TObject* s) { Label3Click(s); };
    Panel1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Panel1MouseDown(s, b, sh, x, y);
    };
    Panel1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Panel1MouseMove(s, sh, x, y); };
}

// The lines are parallel across memos: 月 in Memo6 goes with げつ in Memo8 and the sentence
// containing （月） in Memo7. Memo1 and Memo3 have to be filled before the search rows are made, as
// those are built from their lines.
void TPrSet::FillDefaults() {
    Memo1->Lines().Assign({"げつようび", "かようび", "すいようび", "もくようび", "きんようび"});
    Memo3->Lines().Assign({"月曜日", "火曜び", "水曜び", "もく曜び", "きん曜日"});
    Memo4->Lines().Assign({"げつようび", "かよう・び", "すいよう・び", "もく・よう・び", "きん・ようび"});
    Memo6->Lines().Assign({"月", "火", "水", "曜", "日"});
    Memo8->Lines().Assign({"げつ", "か", "すい", "よう", "ひ"});
    Memo7->Lines().Assign({"日曜日のつぎの日は（月）曜日です。", "月曜日のつぎの日は（火）曜日です。",
                           "火曜日のつぎの日は（水）日です。", "水曜日のつぎの日は木（曜）日です。",
                           "木曜日のつぎの（日）は金曜日です。"});
    // The designed rows: made the way the generators make them, from the default words, the kana
    // and the first grade's kanji.
    AssignRows(Memo2, MakeSearchRows(Lines(Memo1), Characters(kPickerKana)));
    QString kanji;
    // Read straight from the table because nothing is selected in the picker yet. First grade plus
    // kana is also the selection FormCreate makes later, so these rows draw on the same characters
    // as Button2Click would with that selection.
    for (QChar c : QString::fromUtf8(modules::kPickerLists[1].characters.data(),
                                     static_cast<qsizetype>(modules::kPickerLists[1].characters.size()))) {
        kanji += c;
    }
    QStringList kanjiRows;
    // Kanji rows lose the spaces at both ends, here as in Button2Click; the hiragana rows are
    // stored as generated.
    for (const QString& row : MakeSearchRows(Lines(Memo3), Characters(kanji + kPickerKana))) kanjiRows << row.trimmed();
    AssignRows(Memo5, kanjiRows);
}

// The page name in Edit1 is not included, so callers that need it must handle it separately.
std::array<TMemo*, 8> TPrSet::Memos() const { return {Memo1, Memo2, Memo3, Memo4, Memo5, Memo6, Memo7, Memo8}; }

void TPrSet::FormCreate(TObject*) {
    int height = Height();
    if (height < 600) height = 600;
    // Keeps the designed proportion of 1280 to 768 in whole pixels: a height of 768 gives 1280,
    // and the minimum of 600 gives 1000.
    const int width = height * 1280 / 768;
    SetBounds((Screen().Width() - width) / 2, 0, width, height);
    // Box and selection are set together because KanjiPool needs both: a ticked box with nothing
    // selected adds no characters.
    ListBoxes[0]->SelectAll();
    ListBoxes[6]->SelectAll();
    CheckBoxes[0]->SetChecked(true);
    CheckBoxes[6]->SetChecked(true);
    // Depends on the number of lines in Memo1 and Memo3, so the memos must be filled by now.
    wordOrders = MakeWordOrders(QuizWords());
}

int TPrSet::QuizWords() const { return QuizWordCount(Memo1->Lines().Count(), Memo3->Lines().Count()); }

// Keeps the present orders as long as all four have one entry per quiz word, so reading the page
// repeatedly does not reshuffle it. If lines were added or removed and the count went from 5 to 4,
// the sizes no longer match and all four are made anew. The result refers to the member and
// changes with it.
const std::array<std::vector<std::int32_t>, 4>& TPrSet::WordOrdersForPage() {
    const auto words = static_cast<std::size_t>(QuizWords());
    const bool fit = std::all_of(wordOrders.begin(), wordOrders.end(),
                                 [words](const std::vector<std::int32_t>& order) { return order.size() == words; });
    if (!fit) wordOrders = MakeWordOrders(static_cast<int>(words));
    return wordOrders;
}

void TPrSet::ShowPage(const PRINT_DATA& page, bool deletable) {
    Edit1->SetText(page.name);
    Memo1->Lines().Assign(page.rh.wd);
    Memo2->Lines().Assign(page.rh.sr);
    Memo3->Lines().Assign(page.rk.wd);
    Memo4->Lines().Assign(page.rk.ym);
    Memo5->Lines().Assign(page.rk.sr);
    // One list stands for the kanji of all four wk sheets; EditedPage writes it back to each of
    // them.
    Memo6->Lines().Assign(page.wk1.kj);
    Memo8->Lines().Assign(page.wk3.ym);
    Memo7->Lines().Assign(page.wk3.ex);
    // The caller decides this, as the window does not know how many pages the collection has.
    btDelete->SetEnabled(deletable);
}

// Builds a fresh page and leaves the fields alone, but is not const: WordOrdersForPage may replace
// the stored orders when the word count has changed.
PRINT_DATA TPrSet::EditedPage() {
    PRINT_DATA page;
    page.name = Edit1->Text();
    page.rh.wd = Lines(Memo1);
    page.rh.sr = Lines(Memo2);
    page.rk.wd = Lines(Memo3);
    page.rk.ym = Lines(Memo4);
    page.rk.sr = Lines(Memo5);
    page.rk.idx = WordOrdersForPage();
    page.wk1.kj = Lines(Memo6);
    page.wk2.kj = page.wk1.kj;
    page.wk3.kj = page.wk1.kj;
    page.wk4.kj = page.wk1.kj;
    page.wk3.ym = Lines(Memo8);
    page.wk3.ex = Lines(Memo7);
    return page;
}

// Serves all seven boxes. Unticking drops the selection, so ticking again selects the whole list
// and does not bring back a hand-picked part.
void TPrSet::CheckBox1Click(TObject* Sender) {
    auto* check = dynamic_cast<TCheckBox*>(Sender);
    if (check == nullptr) return;
    TListBox* list = ListBoxes[static_cast<std::size_t>(check->Tag)];
    if (check->Checked()) {
        list->SelectAll();
    } else {
        list->ClearSelection();
    }
}

void TPrSet::Label3Click(TObject* Sender) {
    if (Sender == Label4) Panel1->Show();
    if (Sender == Label3) Panel1->Hide();
    // Runs for both links, so a picker that was dragged away opens at its home position again with
    // its size unchanged.
    Panel1->SetBounds(kPickerLeft, kPickerTop, Panel1->Width(), Panel1->Height());
}

// Remembers where inside the panel it was grabbed, in the content's coordinates. With the content
// at (100, 50) on the screen, the panel at (583, 233) and the cursor at (700, 300), the offset is
// (17, 17). Screen positions are used because the panel moves under the cursor, which would shift
// coordinates relative to the panel during the drag.
void TPrSet::Panel1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    const TPoint cursor = Screen().CursorPos();
    const QPoint origin = ScrollBox->Content()->mapToGlobal(QPoint(0, 0));
    dragOffset_ = QPoint(cursor.X - origin.x() - Panel1->Left(), cursor.Y - origin.y() - Panel1->Top());
}

void TPrSet::Panel1MouseMove(TObject*, TShiftState Shift, int, int) {
    if ((Shift & ssLeft) == 0) return;
    const TPoint cursor = Screen().CursorPos();
    const QPoint origin = ScrollBox->Content()->mapToGlobal(QPoint(0, 0));
    // Continuing that example, a cursor at x 720 gives 720 - 100 - 17 = 603. In a window 1280 wide
    // the limit is 1280 - 577 - 1 = 702. The inner max keeps the upper bound from going below 0,
    // since std::clamp requires its bounds in order.
    const int left = std::clamp(cursor.X - origin.x() - dragOffset_.x(), 0, std::max(0, Width() - Panel1->Width() - 1));
    const int top =
        std::clamp(cursor.Y - origin.y() - dragOffset_.y(), 0, std::max(0, Height() - Panel1->Height() - 1));
    Panel1->SetBounds(left, top, Panel1->Width(), Panel1->Height());
}

// Replaces all of Memo2, including rows edited by hand. The filler is the kana alone, whatever is
// chosen in the picker.
void TPrSet::Button1Click(TObject*) { AssignRows(Memo2, MakeSearchRows(Lines(Memo1), Characters(kPickerKana))); }

// A character counts when its list is ticked and the item itself is selected. Characters come in
// list order and duplicates are not removed; left(1) takes the character without its tab.
std::vector<QString> TPrSet::KanjiPool() const {
    std::vector<QString> pool;
    for (std::size_t i = 0; i < ListBoxes.size(); ++i) {
        if (!CheckBoxes[i]->Checked()) continue;
        TListBox* list = ListBoxes[i];
        for (int item = 0; item < list->Items().Count(); ++item) {
            if (list->Selected(item)) pool.push_back(list->Items()[item].left(1));
        }
    }
    return pool;
}

void TPrSet::Button2Click(TObject*) {
    const std::vector<QString> pool = KanjiPool();
    // With 34 characters or fewer the click leaves the rows and the word orders as they were; 35
    // is the smallest pool that is used.
    if (pool.size() <= 34) return;
    // Lines beyond kSearchRowCount get no row; with fewer lines, all of them are used.
    const QStringList words = Lines(Memo3).mid(0, kSearchRowCount);
    QStringList rows;
    for (const QString& row : MakeSearchRows(words, pool)) rows << row.trimmed();
    AssignRows(Memo5, rows);
    wordOrders = MakeWordOrders(QuizWords());
}

void TPrSet::Button4Click(TObject*) {
    QStringList sentences = Lines(Memo7);
    const QStringList kanji = Lines(Memo6);
    bool failed = false;
    // Checks the first five sentences at most; later lines go back unchanged.
    for (int i = 0; i < std::min<int>(5, static_cast<int>(sentences.size())); ++i) {
        QString sentence = sentences[i];
        // Removes the mark of an earlier check first, so that repeated checks do not pile up marks
        // and a corrected sentence loses its own.
        if (sentence.startsWith(kMark)) sentence.remove(0, kMark.size());
        // A sentence without its kanji line cannot be checked: it fails.
        const bool complete =
            i < kanji.size() && sentence.contains(QStringLiteral("（") + kanji[i] + QStringLiteral("）"));
        if (!complete) {
            sentence.prepend(kMark);
            failed = true;
        }
        sentences[i] = sentence;
    }
    Memo7->Lines().Assign(sentences);
    ShowMessage(failed ? QStringLiteral("▼の例文が不完全") : QStringLiteral("OK"));
}

// Empties the eight memos at once and without asking; the page name and the picker selection stay.
void TPrSet::btClearClick(TObject*) {
    for (TMemo* memo : Memos()) memo->Lines().Clear();
}

// Reports the first problem found and stops there, so several bad lines are shown one click at a
// time. If nothing is found, the button's own modal result stands and the window closes.
void TPrSet::RefuseUnsavableLines(TObject*) {
    const auto refuse = [this](const QString& why, const QString& line) {
        // Takes back the result of the clicked button; with mrNone the window stays open for the
        // correction.
        PrepareModalResult(mrNone);
        ShowMessage(why + QStringLiteral("この行を直してください:\n") + line);
    };
    // The name comes first, then the memos in numerical order, which decides the line that is
    // reported.
    QStringList lines{Edit1->Text()};
    for (TMemo* memo : Memos()) lines << Lines(memo);
    for (const QString& line : lines) {
        const QString problem = UnsavableCharacters(line);
        if (problem.isEmpty()) continue;
        refuse(problem + QStringLiteral("はプリント集に保存できません。"), line);
        return;
    }
    // The sheets fit five words of these lengths to a row at a size a child can read.
    const struct {
        TMemo* memo;
        int most;
        QString what;
    } limits[] = {{Memo1, kMaxWordCharacters, QStringLiteral("ことば")},
                  {Memo3, kMaxWordCharacters, QStringLiteral("ことば")},
                  {Memo4, kMaxReadingCharacters, QStringLiteral("読み")}};
    for (const auto& limit : limits) {
        for (const QString& line : Lines(limit.memo)) {
            // Counts code points, so a character stored as two UTF-16 units counts once.
            // Separators count too: もく・よう・び is 7. A line of exactly the limit is accepted.
            if (line.toUcs4().size() <= limit.most) continue;
            refuse(limit.what + QStringLiteral("は%1文字までです。").arg(limit.most), line);
            return;
        }
    }
}

}  // namespace velmora::print
