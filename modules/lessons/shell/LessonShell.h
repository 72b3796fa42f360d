#pragma once
// The part every lesson form shares: the lesson's folder under "_Dumohub/", the task-list index
// "qlist.txt" and its list box, loading the selected task lists, and saving, renaming and
// deleting a task list. The lesson's form owns one and calls it from its handlers; what differs
// between the lessons comes from its LessonPolicy.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "LessonPolicy.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::lessons {

class LessonShell {
public:
    explicit LessonShell(const LessonPolicy& policy) : policy_(policy) {}

    const LessonPolicy& Policy() const { return policy_; }

    // The folder every path starts from (ending in '/'); empty: the running program's folder,
    // taken afresh each time a path is built.
    std::string programFolder;

    std::string ProgramFolder() const;
    std::string HubFolder() const;     // program folder + "_Dumohub/"
    std::string LessonFolder() const;  // hub folder + the lesson's folder + "/"
    std::string IndexPath() const;     // lesson folder + "qlist.txt"
    std::string ListPath(const QString& name) const;
    std::string HubPath(const QString& relative) const;

    // Puts the form in the middle of the screen (outer size; halves truncated).
    static void CentreOnScreen(ui::TForm& form);

    // Reads the index into the list box as the policy says and selects the initial lists. A name
    // that IsUsableListName refuses is reported once, with its message, and left out of the box.
    // When the index is missing: shows "No file: " + its path and returns false (the lesson
    // then ends without showing its window).
    bool ReadIndexInto(ui::TListBox& box) const;

    // The lines of every selected list, in list-box order and file order; each selected list
    // without its file shows "No file: " + its path and is passed over. `listName` (may be
    // null) gets the current item's text when there is a current item.
    std::vector<std::string> ReadSelectedLists(const ui::TListBox& box, ui::TEdit* listName) const;

    // Enables the policy's one-list buttons of `form` exactly when one list is selected.
    void EnableOneListButtons(ui::TForm& form, const ui::TListBox& box) const;

    // Saves `lines` as the list `name`: as a new list (`asNew`) or over the current list, renaming
    // it when the name differs. A name another list has (in the index or as a file) is refused
    // with a message naming it. Rewrites the index where it changes, keeping every line it had
    // (also those the box does not show), and leaves exactly the saved list selected. False when
    // refused or when the list or the index cannot be written (a message names the file; the box
    // and the other lists stay as they were); the caller runs its list click after a true result.
    bool SaveList(ui::TListBox& box, const QString& name, bool asNew, const std::vector<std::string>& lines) const;

    // Deletes the current list: its line of the index and, unless another line names it too, its
    // file; then reloads the index and selects the first list. False when there is no current
    // list, its name is refused, or the index cannot be read or written (the file is then kept).
    bool DeleteCurrentList(ui::TListBox& box) const;

    // The layout unit of the policy: S(v) of the form's client height, or of its outer height;
    // of less where the form is narrower than the policy's layout width for that height.
    int Scale(const ui::TForm& form, int v) const;
    // The height the unit is taken from.
    int LayoutHeight(const ui::TForm& form) const;
    // Runs `layout` on the form's first resize, and again on the window system's resizes until the
    // window is first painted (a window manager frames a maximised window after it was sized);
    // then clears the resize handler.
    void LayOutOnce(ui::TForm& form, std::function<void()> layout) const;
    // Lessons that keep their designed layout place their lesson panel on every paint.
    static void PlaceLessonPanel(const ui::TForm& form, ui::TControl& panel);

    // Edit mode, by the policy, on the form's controls of the shell's names ("Button1" enters,
    // "Button2" leaves, "PN" the lesson panel, "GB" the editor group, "PB2" and "btComplete"
    // the answer box and its button, and the policy's next and again buttons). The caller resets
    // its question index when leaving.
    void SetEditMode(ui::TForm& form, bool editing) const;
    // "Button2" onto the left edge of "Button1": the two overlap and the one in front shows.
    static void StackEditButtons(ui::TForm& form);
    // How a lesson form with an editor begins its creation: centred on the screen, its edit
    // buttons stacked, the index read into `lists`; false when the index is missing, as
    // ReadIndexInto.
    bool StartEditableLesson(ui::TForm& form, ui::TListBox& lists) const;

private:
    bool IndexIncludes(const std::string& name) const;
    std::vector<std::string> IndexLines() const;
    // The index lines the box shows; `reportUnusable` when the index is first read.
    void FillBox(ui::TListBox& box, const std::vector<std::string>& indexLines, bool reportUnusable) const;
    // False, after a message naming the index, when it cannot be written.
    bool WriteIndexLines(const std::vector<std::string>& lines) const;
    // Writes `lines` to `path` in Shift-JIS, in place of the file `replaced` (path itself, or the
    // old file of a renamed list). When that file was not read whole, or the rewrite loses
    // characters Shift-JIS cannot hold, its bytes are first kept as replaced + ".bak"; a message
    // says so. False, after a message, when nothing was written.
    bool WriteTextFile(const std::string& path, const std::string& replaced,
                       const std::vector<std::string>& lines) const;
    // The index's lines as they are on disk (the box's items when it is gone); false, after a
    // message, when it is there but cannot be read.
    bool ReadIndexForRewrite(const ui::TListBox& box, std::vector<std::string>& lines) const;
    // The positions of the index lines the box shows, in box order.
    std::vector<std::size_t> ShownLines(const std::vector<std::string>& indexLines) const;
    // Removes the list file of `name` unless a line of the index still names it.
    void RemoveUnnamedList(const QString& name, const std::vector<std::string>& indexLines) const;

    const LessonPolicy& policy_;
};

}  // namespace velmora::lessons
