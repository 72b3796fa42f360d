#pragma once
// What one lesson does where the lessons differ: the shell reads these values instead of each
// lesson carrying its own copy of the shell.
#include <QString>
#include <QStringList>

namespace velmora::lessons {

// Which names of the task-list index become items of the list box.
enum class IndexReading { AllLines, ExistingListsOnly };
// Which lists are selected when the lesson opens.
enum class InitialSelection { All, FirstOnly };
// How the teacher edits questions and lists.
enum class EditMode {
    None,                 // no edit mode (dumo00; dumo01 has its settings panel instead)
    EditorGroupOnly,      // the edit buttons show and hide the editor group; only "next" is toggled
    LessonPanel,          // the lesson panel hides to uncover the editors; "next" and "again" toggled
    LessonPanelAndAnswer  // as LessonPanel, and the answer box and its button hide with it
};
// How the form lays itself out.
enum class LayoutRule {
    OnceByClientHeight,  // on the first resize, in S(v) of the client height
    OnceByOuterHeight,   // on the first resize, in S(v) of the form's outer height
    PanelWhenPainting    // designed layout; the lesson panel is placed on every paint
};

struct LessonPolicy {
    QString folderName;  // the lesson's folder under the hub folder
    QString caption;     // the form's caption
    QString title;       // the title label
    int designedClientWidth;
    int designedClientHeight;
    QString listBoxName;
    IndexReading indexReading;
    InitialSelection initialSelection;
    bool maximised;
    QString endButtonName;
    QString endButtonCaption;
    QString nextButtonName;
    QString nextButtonCaption;
    QString againButtonName;
    QString againButtonCaption;
    bool againEverEnabled;  // false: "again" is created disabled and stays so
    bool shuffleAfterListClick;
    bool shuffleOnWrap;
    bool seedRandomAtCreation;
    EditMode editMode;
    QStringList buttonsForOneSelectedList;  // enabled exactly when one list is selected
    LayoutRule layout;
    // How wide, in layout units, the one-shot layout spans. A window narrower than that for its
    // height (a 5:4 screen) takes the unit from its width instead, as if it were only as high as
    // its width allows, so that no control is pushed off the window or under another. 0: the
    // unit always follows the height.
    int layoutWidth = 0;
};

const LessonPolicy& Dumo00Policy();
const LessonPolicy& Dumo01Policy();
const LessonPolicy& Dumo02Policy();
const LessonPolicy& Dumo04Policy();
const LessonPolicy& Dumo05Policy();
const LessonPolicy& Dumo06Policy();

}  // namespace velmora::lessons
