/*
 * Holds the settings that make one lesson differ from another. StandardLesson fills in a complete
 * policy, KanjiWordLesson adjusts it for two lessons, and each public function changes the
 * remaining fields and returns a constant reference. Each policy is a local static, built on the
 * first call and the same object from then on, so callers may keep the reference while the program
 * runs. A changed default in StandardLesson reaches every lesson that does not set that field
 * itself.
 */
#include "LessonPolicy.h"

namespace velmora::lessons {
namespace {

const QString kCaptionStem = QStringLiteral("コンピュータによる個別指導＿");

// The three list buttons come first and the lesson's own follow; an empty argument leaves just
// those three. The entries are control names, so they must match the names the form gives its
// buttons.
QStringList ListButtonsWith(const QStringList& questionButtons) {
    return QStringList{QStringLiteral("btSaveL"), QStringLiteral("btUpdtL"), QStringLiteral("btDel")} + questionButtons;
}

// What most lessons share; each lesson below states only where it differs.
LessonPolicy StandardLesson(const QString& folderName, const QString& captionTail, const QString& title) {
    // The values are matched to the fields of LessonPolicy by position, so a field added or moved
    // there needs the same change here. Neighbours of one type, such as the run of bools, would
    // swap without a compile error.
    return LessonPolicy{folderName,
                        kCaptionStem + captionTail,
                        title,
                        1184,
                        602,
                        QStringLiteral("LB1"),
                        IndexReading::AllLines,
                        InitialSelection::All,
                        /*maximised=*/true,
                        QStringLiteral("btEnd"),
                        QStringLiteral("終了(&X)"),
                        QStringLiteral("btAdv"),
                        QStringLiteral("次のもんだい(&A)"),
                        QStringLiteral("btRep"),
                        QStringLiteral("再呈示(&S)"),
                        /*againEverEnabled=*/true,
                        /*shuffleAfterListClick=*/false,
                        /*shuffleOnWrap=*/true,
                        /*seedRandomAtCreation=*/true,
                        EditMode::None,
                        {},
                        LayoutRule::OnceByClientHeight,
                        /*layoutWidth=*/0};
}

// The two kanji word lessons: a designed layout with the editors under the lesson panel.
LessonPolicy KanjiWordLesson(const QString& folderName, const QString& captionTail, const QString& title) {
    LessonPolicy policy = StandardLesson(folderName, captionTail, title);
    // FieldLessonForm places its controls at fixed coordinates for the designed client size, so
    // the window is not maximised.
    policy.maximised = false;
    policy.editMode = EditMode::LessonPanel;
    // Button5 and Button6 are the add and confirm buttons that FieldLessonForm creates under these
    // names.
    policy.buttonsForOneSelectedList = ListButtonsWith({QStringLiteral("Button5"), QStringLiteral("Button6")});
    // The panel takes its size from the form at each paint, so layoutWidth stays at the 0 set by
    // StandardLesson.
    policy.layout = LayoutRule::PanelWhenPainting;
    return policy;
}

}  // namespace

const LessonPolicy& Dumo00Policy() {
    static const LessonPolicy policy = [] {
        LessonPolicy p = StandardLesson(QStringLiteral("dumo00"), QStringLiteral("(a)音韻操作の課題"),
                                        QStringLiteral("音記号で組み立てよう！"));
        p.designedClientWidth = 1008;
        p.designedClientHeight = 730;
        p.listBoxName = QStringLiteral("LB");
        // Sets the shuffle at the list click in place of the one on wrap; Dumo06Policy asks for
        // both.
        p.shuffleAfterListClick = true;
        p.shuffleOnWrap = false;
        // Counted in layout units, not pixels, so it may be larger than the designed client width
        // of 1008.
        p.layoutWidth = 1380;
        return p;
    }();
    return policy;
}

const LessonPolicy& Dumo01Policy() {
    static const LessonPolicy policy = [] {
        LessonPolicy p = StandardLesson(QStringLiteral("dumo01"), QStringLiteral("(b)ひらがな書字の課題"),
                                        QStringLiteral("ひらがな文字で組み立てよう！"));
        p.designedClientWidth = 1008;
        p.designedClientHeight = 730;
        p.listBoxName = QStringLiteral("LB");
        // The other lessons here keep InitialSelection::All from StandardLesson.
        p.initialSelection = InitialSelection::FirstOnly;
        // The end and next buttons get other names as well as other captions, while the again
        // button changes its caption and remains btRep. Code that finds these buttons by name has
        // to take the name from the policy.
        p.endButtonName = QStringLiteral("btClose");
        p.endButtonCaption = QStringLiteral("終了");
        p.nextButtonName = QStringLiteral("btStart");
        p.nextButtonCaption = QStringLiteral("スタート");
        p.againButtonCaption = QStringLiteral("もういちど");
        p.layoutWidth = 1680;
        return p;
    }();
    return policy;
}

const LessonPolicy& Dumo02Policy() {
    static const LessonPolicy policy = [] {
        LessonPolicy p = StandardLesson(QStringLiteral("dumo02"), QStringLiteral("(c)ひらがな単語の音読の課題"),
                                        QStringLiteral("速く読もう！"));
        p.againEverEnabled = false;
        p.editMode = EditMode::EditorGroupOnly;
        // These buttons change single questions, so they are tied to one selected list just as the
        // list buttons are.
        p.buttonsForOneSelectedList =
            ListButtonsWith({QStringLiteral("btAddQ"), QStringLiteral("btChangeQ"), QStringLiteral("btDelQ")});
        // The unit comes from the form's outer height here, where StandardLesson would take the
        // client height.
        p.layout = LayoutRule::OnceByOuterHeight;
        p.layoutWidth = 1650;
        return p;
    }();
    return policy;
}

const LessonPolicy& Dumo04Policy() {
    // Nothing but folder, caption and title sets this lesson apart from dumo05, so a change meant
    // for both belongs in KanjiWordLesson.
    static const LessonPolicy policy = KanjiWordLesson(
        QStringLiteral("dumo04"), QStringLiteral("(e)漢字単語の読み課題"), QStringLiteral("例文を作ろう！"));
    return policy;
}

const LessonPolicy& Dumo05Policy() {
    static const LessonPolicy policy = KanjiWordLesson(
        QStringLiteral("dumo05"), QStringLiteral("(f)漢字単語の書字課題"), QStringLiteral("漢字の組み立てを言葉で言おう！"));
    return policy;
}

const LessonPolicy& Dumo06Policy() {
    static const LessonPolicy policy = [] {
        LessonPolicy p = StandardLesson(QStringLiteral("dumo06"), QStringLiteral("(g)漢字の書字課題"),
                                        QStringLiteral("部品で漢字を組み立てよう！"));
        p.designedClientWidth = 1264;
        p.designedClientHeight = 762;
        // Index names without an existing list get no item in the list box; the other lessons take
        // all lines.
        p.indexReading = IndexReading::ExistingListsOnly;
        p.shuffleAfterListClick = true;
        p.editMode = EditMode::LessonPanelAndAnswer;
        // No question buttons are added, so only saving, overwriting and deleting a list depend on
        // the selection.
        p.buttonsForOneSelectedList = ListButtonsWith({});
        p.layoutWidth = 1780;
        return p;
    }();
    return policy;
}

}  // namespace velmora::lessons
