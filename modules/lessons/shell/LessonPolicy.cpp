#include "LessonPolicy.h"

namespace velmora::lessons {
namespace {

const QString kEnd = QStringLiteral("終了(&X)");
const QString kNext = QStringLiteral("次のもんだい(&A)");
const QString kAgain = QStringLiteral("再呈示(&S)");
const QString kCaptionStem = QStringLiteral("コンピュータによる個別指導＿");

QStringList ListButtonsWith(const QStringList& questionButtons) {
    return QStringList{QStringLiteral("btSaveL"), QStringLiteral("btUpdtL"), QStringLiteral("btDel")} + questionButtons;
}

}  // namespace

const LessonPolicy& Dumo00Policy() {
    static const LessonPolicy policy{QStringLiteral("dumo00"),
                                     kCaptionStem + QStringLiteral("(a)音韻操作の課題"),
                                     QStringLiteral("音記号で組み立てよう！"),
                                     1008,
                                     730,
                                     QStringLiteral("LB"),
                                     IndexReading::AllLines,
                                     InitialSelection::All,
                                     true,
                                     QStringLiteral("btEnd"),
                                     kEnd,
                                     QStringLiteral("btAdv"),
                                     kNext,
                                     QStringLiteral("btRep"),
                                     kAgain,
                                     true,
                                     /*shuffleAfterListClick=*/true,
                                     /*shuffleOnWrap=*/false,
                                     /*seedRandomAtCreation=*/false,
                                     EditMode::None,
                                     {},
                                     LayoutRule::OnceByClientHeight,
                                     /*layoutWidth=*/1380};
    return policy;
}

const LessonPolicy& Dumo01Policy() {
    static const LessonPolicy policy{QStringLiteral("dumo01"),
                                     kCaptionStem + QStringLiteral("(b)ひらがな書字の課題"),
                                     QStringLiteral("ひらがな文字で組み立てよう！"),
                                     1008,
                                     730,
                                     QStringLiteral("LB"),
                                     IndexReading::AllLines,
                                     InitialSelection::FirstOnly,
                                     true,
                                     QStringLiteral("btClose"),
                                     QStringLiteral("終了"),
                                     QStringLiteral("btStart"),
                                     QStringLiteral("スタート"),
                                     QStringLiteral("btRep"),
                                     QStringLiteral("もういちど"),
                                     true,
                                     false,
                                     true,
                                     false,
                                     EditMode::None,
                                     {},
                                     LayoutRule::OnceByClientHeight,
                                     /*layoutWidth=*/1680};
    return policy;
}

const LessonPolicy& Dumo02Policy() {
    static const LessonPolicy policy{
        QStringLiteral("dumo02"),
        kCaptionStem + QStringLiteral("(c)ひらがな単語の音読の課題"),
        QStringLiteral("速く読もう！"),
        1184,
        602,
        QStringLiteral("LB1"),
        IndexReading::AllLines,
        InitialSelection::All,
        true,
        QStringLiteral("btEnd"),
        kEnd,
        QStringLiteral("btAdv"),
        kNext,
        QStringLiteral("btRep"),
        kAgain,
        false,
        false,
        true,
        false,
        EditMode::EditorGroupOnly,
        ListButtonsWith({QStringLiteral("btAddQ"), QStringLiteral("btChangeQ"), QStringLiteral("btDelQ")}),
        LayoutRule::OnceByOuterHeight,
        /*layoutWidth=*/1650};
    return policy;
}

const LessonPolicy& Dumo04Policy() {
    static const LessonPolicy policy{QStringLiteral("dumo04"),
                                     kCaptionStem + QStringLiteral("(e)漢字単語の読み課題"),
                                     QStringLiteral("例文を作ろう！"),
                                     1184,
                                     602,
                                     QStringLiteral("LB1"),
                                     IndexReading::AllLines,
                                     InitialSelection::All,
                                     false,
                                     QStringLiteral("btEnd"),
                                     kEnd,
                                     QStringLiteral("btAdv"),
                                     kNext,
                                     QStringLiteral("btRep"),
                                     kAgain,
                                     true,
                                     false,
                                     true,
                                     false,
                                     EditMode::LessonPanel,
                                     ListButtonsWith({QStringLiteral("Button5"), QStringLiteral("Button6")}),
                                     LayoutRule::PanelWhenPainting,
                                     /*layoutWidth=*/0};
    return policy;
}

const LessonPolicy& Dumo05Policy() {
    static const LessonPolicy policy{QStringLiteral("dumo05"),
                                     kCaptionStem + QStringLiteral("(f)漢字単語の書字課題"),
                                     QStringLiteral("漢字の組み立てを言葉で言おう！"),
                                     1184,
                                     602,
                                     QStringLiteral("LB1"),
                                     IndexReading::AllLines,
                                     InitialSelection::All,
                                     false,
                                     QStringLiteral("btEnd"),
                                     kEnd,
                                     QStringLiteral("btAdv"),
                                     kNext,
                                     QStringLiteral("btRep"),
                                     kAgain,
                                     true,
                                     false,
                                     true,
                                     false,
                                     EditMode::LessonPanel,
                                     ListButtonsWith({QStringLiteral("Button5"), QStringLiteral("Button6")}),
                                     LayoutRule::PanelWhenPainting,
                                     /*layoutWidth=*/0};
    return policy;
}

const LessonPolicy& Dumo06Policy() {
    static const LessonPolicy policy{QStringLiteral("dumo06"),
                                     kCaptionStem + QStringLiteral("(g)漢字の書字課題"),
                                     QStringLiteral("部品で漢字を組み立てよう！"),
                                     1264,
                                     762,
                                     QStringLiteral("LB1"),
                                     IndexReading::ExistingListsOnly,
                                     InitialSelection::All,
                                     true,
                                     QStringLiteral("btEnd"),
                                     kEnd,
                                     QStringLiteral("btAdv"),
                                     kNext,
                                     QStringLiteral("btRep"),
                                     kAgain,
                                     true,
                                     true,
                                     true,
                                     true,
                                     EditMode::LessonPanelAndAnswer,
                                     ListButtonsWith({}),
                                     LayoutRule::OnceByClientHeight,
                                     /*layoutWidth=*/1780};
    return policy;
}

}  // namespace velmora::lessons
