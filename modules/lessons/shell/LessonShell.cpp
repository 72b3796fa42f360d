#include "LessonShell.h"

#include <QEvent>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "ListName.h"
#include "modules/shared/ScaleToHeight.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/StringList.h"
#include "platform/core/TextEncoding.h"

namespace velmora::lessons {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
std::string ToUtf8(const QString& text) { return text.toStdString(); }

void ShowNoFile(const std::string& path) { ui::ShowMessage(QStringLiteral("No file: ") + FromUtf8(path)); }

void ShowNotSaved(const std::string& path) {
    ui::ShowMessage(QStringLiteral("保存できませんでした。変更は保存されていません: ") + FromUtf8(path));
}

}  // namespace

std::string LessonShell::ProgramFolder() const {
    return programFolder.empty() ? platform::ExecutableDir() : programFolder;
}

std::string LessonShell::HubFolder() const { return platform::JoinPath(ProgramFolder(), "_Dumohub/"); }

std::string LessonShell::LessonFolder() const {
    return platform::JoinPath(HubFolder(), ToUtf8(policy_.folderName) + "/");
}

std::string LessonShell::IndexPath() const { return LessonFolder() + "qlist.txt"; }

std::string LessonShell::ListPath(const QString& name) const { return LessonFolder() + ToUtf8(name) + ".txt"; }

std::string LessonShell::HubPath(const QString& relative) const {
    return platform::JoinPath(HubFolder(), ToUtf8(relative));
}

void LessonShell::CentreOnScreen(ui::TForm& form) {
    form.SetBounds((ui::Screen().Width() - form.Width()) / 2, (ui::Screen().Height() - form.Height()) / 2, form.Width(),
                   form.Height());
}

std::vector<std::string> LessonShell::IndexLines() const {
    platform::StringList index;
    index.LoadFromFile(IndexPath());
    return index.Lines();
}

bool LessonShell::IndexIncludes(const std::string& name) const {
    if (!IsUsableListName(FromUtf8(name))) return false;
    return policy_.indexReading == IndexReading::AllLines || platform::FileExists(ListPath(FromUtf8(name)));
}

void LessonShell::FillBox(ui::TListBox& box, const std::vector<std::string>& indexLines,
                          bool reportUnusable) const {
    QStringList items;
    for (const std::string& line : indexLines) {
        if (IndexIncludes(line)) {
            items << FromUtf8(line);
        } else if (reportUnusable && !IsUsableListName(FromUtf8(line))) {
            ui::ShowMessage(UnusableListNameMessage(FromUtf8(line)));
        }
    }
    box.Items().Assign(items);
}

bool LessonShell::ReadIndexInto(ui::TListBox& box) const {
    if (!platform::FileExists(IndexPath())) {
        ShowNoFile(IndexPath());
        return false;
    }
    std::vector<std::string> indexLines;
    try {
        indexLines = IndexLines();
    } catch (const platform::FileOpenError&) {
        // There, but unreadable (an I/O error, a FIFO or a device in its place): no index either.
        ShowNoFile(IndexPath());
        return false;
    }
    FillBox(box, indexLines, true);
    box.ClearSelection();
    if (box.Items().Count() == 0) return true;
    box.SetItemIndex(0);
    if (policy_.initialSelection == InitialSelection::All) {
        for (int i = 0; i < box.Items().Count(); ++i) box.SetSelected(i, true);
    } else {
        box.SetSelected(0, true);
    }
    return true;
}

std::vector<std::string> LessonShell::ReadSelectedLists(const ui::TListBox& box, ui::TEdit* listName) const {
    std::vector<std::string> lines;
    auto& items = const_cast<ui::TListBox&>(box).Items();
    for (int i = 0; i < items.Count(); ++i) {
        if (!box.Selected(i)) continue;
        const std::string path = ListPath(items[i]);
        if (!platform::FileExists(path)) {
            ShowNoFile(path);
            continue;
        }
        platform::StringList list;
        try {
            list.LoadFromFile(path);
        } catch (const std::exception&) {
            ShowNoFile(path);
            continue;
        }
        lines.insert(lines.end(), list.Lines().begin(), list.Lines().end());
    }
    if (listName != nullptr && box.ItemIndex() >= 0) listName->SetText(items[box.ItemIndex()]);
    return lines;
}

void LessonShell::EnableOneListButtons(ui::TForm& form, const ui::TListBox& box) const {
    const bool one = box.SelCount() == 1;
    for (const QString& name : policy_.buttonsForOneSelectedList) {
        if (auto* button = dynamic_cast<ui::TButton*>(form.findChild<QPushButton*>(name))) button->SetEnabled(one);
    }
}

bool LessonShell::WriteIndexLines(const std::vector<std::string>& lines) const {
    return WriteTextFile(IndexPath(), IndexPath(), lines);
}

bool LessonShell::WriteTextFile(const std::string& path, const std::string& replaced,
                                const std::vector<std::string>& lines) const {
    platform::StringList list;
    for (const std::string& line : lines) list.Add(line);
    std::u32string lost = platform::CharactersOutsideCp932(list.Text());
    // Replacements stand for bytes a damaged file did not give up: that is reported as damage.
    std::erase(lost, U'\uFFFD');
    // What the file there held and the rewrite would lose: a damaged file not read whole, or
    // characters Shift-JIS cannot hold (a list saved as UTF-8). Its bytes are kept beside it
    // before the first rewrite.
    const platform::FileContents old = platform::ReadRegularFile(replaced);
    const bool oldThere = old.fault == platform::FileReadFault::None;
    const bool damaged = oldThere && !platform::DecodeTextFileChecked(old.bytes).whole;
    QString kept;
    if (oldThere && (damaged || !lost.empty())) {
        const std::string backup = replaced + ".bak";
        if (!platform::WriteFileReplacing(backup, old.bytes)) {
            ui::ShowMessage(QStringLiteral("元のファイルを ") + FromUtf8(backup) +
                            QStringLiteral(" に残せないため、書き換えませんでした: ") + FromUtf8(replaced));
            return false;
        }
        kept = QStringLiteral("\n元のファイルは ") + FromUtf8(backup) + QStringLiteral(" に残しました。");
    }
    try {
        list.SaveToFile(path);
    } catch (const platform::FileCreateError&) {
        ShowNotSaved(path);
        return false;
    }
    if (!lost.empty()) {
        QString characters;
        for (const char32_t c : lost)
            characters += QStringLiteral("「") + FromUtf8(platform::EncodeUtf8(c)) + QStringLiteral("」");
        ui::ShowMessage(QStringLiteral("Shift-JIS で書けない文字を「?」にして保存しました: ") + characters + kept +
                        QStringLiteral("\n") + FromUtf8(path));
    } else if (damaged) {
        ui::ShowMessage(QStringLiteral("読めない文字があったファイルを書き直しました: ") + FromUtf8(replaced) + kept);
    }
    return true;
}

bool LessonShell::ReadIndexForRewrite(const ui::TListBox& box, std::vector<std::string>& lines) const {
    try {
        if (platform::FileExists(IndexPath())) {
            // Every line, also those a reader leaves out of the box: they are written back.
            platform::StringList index;
            index.LoadFromFile(IndexPath());
            lines = index.Lines();
            return true;
        }
    } catch (const platform::FileOpenError&) {
        // Rewriting an index that could not be read would lose every other list's line.
        ShowNoFile(IndexPath());
        return false;
    }
    // Gone since the lesson opened: what the box shows is all that is known.
    const auto& items = const_cast<ui::TListBox&>(box).Items();
    lines.clear();
    for (int i = 0; i < items.Count(); ++i) lines.push_back(ToUtf8(items[i]));
    return true;
}

std::vector<std::size_t> LessonShell::ShownLines(const std::vector<std::string>& indexLines) const {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < indexLines.size(); ++i)
        if (IndexIncludes(indexLines[i])) shown.push_back(i);
    return shown;
}

void LessonShell::RemoveUnnamedList(const QString& name, const std::vector<std::string>& indexLines) const {
    // A name the index holds twice shares one file: it stays while a line names it.
    if (!IsUsableListName(name)) return;
    if (std::find(indexLines.begin(), indexLines.end(), ToUtf8(name)) != indexLines.end()) return;
    std::remove(ListPath(name).c_str());
}

bool LessonShell::SaveList(ui::TListBox& box, const QString& name, bool asNew,
                           const std::vector<std::string>& lines) const {
    if (!IsUsableListName(name)) {
        ui::ShowMessage(UnusableListNameMessage(name));
        return false;
    }
    const int current = box.ItemIndex();
    const bool adds = asNew || current < 0;
    const QString oldName = adds ? QString() : box.Items()[current];
    const bool renames = !adds && oldName != name;
    std::vector<std::string> indexLines;
    if (!ReadIndexForRewrite(box, indexLines)) return false;
    const std::string path = ListPath(name);
    // A name of another list, in the index or on disk: saving would replace that list.
    const bool named = std::find(indexLines.begin(), indexLines.end(), ToUtf8(name)) != indexLines.end();
    if (adds && (named || platform::FileExists(path))) {
        ui::ShowMessage(QStringLiteral("課題名を変更してください: ") + name);
        return false;
    }
    if (renames && (named || platform::FileExists(path))) {
        ui::ShowMessage(QStringLiteral("課題リスト「") + name +
                        QStringLiteral("」はすでにあります。上書きすると失われるため、登録しませんでした。"
                                       "\n課題名を変更してください。"));
        return false;
    }
    // The line of the current list, found among those the box shows before the new file exists.
    const std::vector<std::size_t> shown = ShownLines(indexLines);
    if (!adds && static_cast<std::size_t>(current) >= shown.size()) {
        ShowNoFile(IndexPath());
        return false;
    }
    // Nothing changed when the list cannot be written: the questions stay on screen.
    if (!WriteTextFile(path, adds ? path : ListPath(oldName), lines)) return false;

    const std::size_t savedLine = adds ? indexLines.size() : shown[static_cast<std::size_t>(current)];
    if (adds) indexLines.push_back(ToUtf8(name));
    if (renames) indexLines[savedLine] = ToUtf8(name);
    if ((adds || renames) && !WriteIndexLines(indexLines)) {
        // The index still names the lists it named, and a renamed list keeps its old file; the
        // new file, which no line names, goes.
        std::remove(path.c_str());
        return false;
    }
    // The old file goes only once the new one and the index naming it are there.
    if (renames) RemoveUnnamedList(oldName, indexLines);

    FillBox(box, indexLines, false);
    const std::vector<std::size_t> shownAfter = ShownLines(indexLines);
    const auto at = std::find(shownAfter.begin(), shownAfter.end(), savedLine);
    box.ClearSelection();
    box.SetItemIndex(at == shownAfter.end() ? -1 : static_cast<int>(at - shownAfter.begin()));
    if (box.ItemIndex() >= 0) box.SetSelected(box.ItemIndex(), true);
    return true;
}

bool LessonShell::DeleteCurrentList(ui::TListBox& box) const {
    const int current = box.ItemIndex();
    if (current < 0) return false;
    const QString name = box.Items()[current];
    if (!IsUsableListName(name)) {
        ui::ShowMessage(UnusableListNameMessage(name));
        return false;
    }
    // The file and the index line of the same list: the line is found among those the list box
    // shows, which are not every line of the index when the policy lists existing files only.
    std::vector<std::string> indexLines;
    if (!ReadIndexForRewrite(box, indexLines)) return false;
    const std::vector<std::size_t> shown = ShownLines(indexLines);
    if (static_cast<std::size_t>(current) < shown.size())
        indexLines.erase(indexLines.begin() + static_cast<std::ptrdiff_t>(shown[static_cast<std::size_t>(current)]));
    // The index first: a list whose line cannot be taken out keeps its file.
    if (!WriteIndexLines(indexLines)) return false;
    RemoveUnnamedList(name, indexLines);

    FillBox(box, indexLines, false);
    box.ClearSelection();
    if (box.Items().Count() > 0) {
        box.SetItemIndex(0);
        box.SetSelected(0, true);
    }
    return true;
}

int LessonShell::LayoutHeight(const ui::TForm& form) const {
    const bool outer = policy_.layout == LayoutRule::OnceByOuterHeight;
    const int height = outer ? form.Height() : form.ClientHeight();
    if (policy_.layoutWidth <= 0) return height;
    const long long width = outer ? form.Width() : form.ClientWidth();
    return static_cast<int>(std::min<long long>(height, width * 1024 / policy_.layoutWidth));
}

int LessonShell::Scale(const ui::TForm& form, int v) const { return modules::ScaleToHeight(v, LayoutHeight(form)); }

namespace {

// Watches a form until it is first painted: whether the resize being delivered comes from the
// window system, and when the window is on screen.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(ui::TForm& form) : QObject(&form), form_(form) { form.installEventFilter(this); }

    bool fromWindowSystem = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &form_) return false;
        if (event->type() == QEvent::Resize) fromWindowSystem = event->spontaneous();
        if (event->type() == QEvent::Paint) {
            // On screen: the layout stays as it is.
            form_.OnResize = nullptr;
            form_.removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    ui::TForm& form_;
};

}  // namespace

void LessonShell::LayOutOnce(ui::TForm& form, std::function<void()> layout) const {
    // A window manager gives a maximised window its final size (less its title bar) only after
    // the first resize, which comes before the window is shown: the window system's own resizes
    // lay the form out again until the window is first painted. Nothing else does.
    auto* watch = new FirstPaintWatch(form);
    auto laidOut = std::make_shared<bool>(false);
    form.OnResize = [watch, laidOut, layout = std::move(layout)](ui::TObject*) {
        if (*laidOut && !watch->fromWindowSystem) return;
        *laidOut = true;
        layout();
    };
}

void LessonShell::PlaceLessonPanel(const ui::TForm& form, ui::TControl& panel) {
    panel.SetBounds(144, 38, form.Width() - 144 - 32, form.Height() - 38 - 48);
}

void LessonShell::StackEditButtons(ui::TForm& form) {
    auto* enter = dynamic_cast<ui::TButton*>(form.findChild<QPushButton*>(QStringLiteral("Button1")));
    auto* leave = dynamic_cast<ui::TButton*>(form.findChild<QPushButton*>(QStringLiteral("Button2")));
    if (enter != nullptr && leave != nullptr) leave->SetLeft(enter->Left());
}

bool LessonShell::StartEditableLesson(ui::TForm& form, ui::TListBox& lists) const {
    CentreOnScreen(form);
    StackEditButtons(form);
    return ReadIndexInto(lists);
}

void LessonShell::SetEditMode(ui::TForm& form, bool editing) const {
    if (policy_.editMode == EditMode::None) return;
    const auto control = [&form](const QString& name) { return form.findChild<QWidget*>(name); };
    const auto setVisible = [&](const QString& name, bool visible) {
        if (QWidget* widget = control(name)) widget->setVisible(visible);
    };
    const auto setEnabled = [&](const QString& name, bool enabled) {
        if (QWidget* widget = control(name)) widget->setEnabled(enabled);
    };
    setEnabled(policy_.nextButtonName, !editing);
    if (policy_.editMode == EditMode::EditorGroupOnly) {
        setVisible(QStringLiteral("GB"), editing);
    } else {
        if (policy_.againEverEnabled) setEnabled(policy_.againButtonName, !editing);
        setVisible(QStringLiteral("PN"), !editing);
        if (policy_.editMode == EditMode::LessonPanelAndAnswer) {
            setVisible(QStringLiteral("PB2"), !editing);
            setVisible(QStringLiteral("btComplete"), !editing);
            setVisible(QStringLiteral("GB"), editing);
        }
    }
    if (QWidget* front = control(editing ? QStringLiteral("Button2") : QStringLiteral("Button1"))) front->raise();
}

}  // namespace velmora::lessons
