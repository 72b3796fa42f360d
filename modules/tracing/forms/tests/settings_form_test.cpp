// The settings and task-list form driven headless: the file it seeds and keeps, the saved lists
// added, updated and deleted through its buttons, the presentation controls, and its layout.
#include <gtest/gtest.h>

#include <QApplication>

#include "SettingsFolder.h"
#include "SettingsFormRun.h"
#include "modules/tracing/forms/Bolvent_setting.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::tracing {
namespace {

using namespace velmora::ui;
using testing::SettingsFolder;
namespace kit = velmora::ui::testkit;

// The seeded file: a header, the record count, the selection, then two lines per record, its name
// with its characters and its values. The count includes the default record, so n is 1 with no
// saved list, and -1 means nothing is selected. The seed spells the third line "laststate", while
// a saved file has "laststate=".
const std::vector<std::string> kSeed = {"settings_for_Fovela_Bolvent(2014zenbi)", "n=,1", "laststate,-1",
                                        "default,ほのわろねみ大", "Bolvent,1,1,1,1,1,224,224,224,1"};

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and fake
// services. Within a test the folder outlives the form, which lets a second Open read what the
// first one saved. Every script ends by clicking a button that closes the form.
class SettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override { kit::EnsureApplication(); }

    TModalResult Open(const std::function<void(TBolventPar&)>& script) { return testing::RunSettingsForm(script); }
    static void Leave(TBolventPar& form) { kit::Click(form.btCancel); }
    // The click comes first because entering the field empties the placeholder; the text set
    // afterwards is then what btSave or btUpdt finds. An empty name leaves the field blank.
    static void TypeName(TBolventPar& form, const QString& name) {
        kit::Click(form.edName);
        form.edName->SetText(name);
    }

    SettingsFolder folder;
    kit::FakeServices services;
};

TEST_F(SettingsFormTest, FirstStartSeedsTheFileAndShowsTheDefaultRecord) {
    Open([&](TBolventPar& form) {
        EXPECT_EQ(folder.Lines(), kSeed);
        EXPECT_EQ(form.LBSet->Items().Count(), 0);
        EXPECT_EQ(form.edName->Text(), QStringLiteral("新規課題名"));
        EXPECT_EQ(form.MM1->Text(), QStringLiteral("ほのわろねみ大"));
        EXPECT_EQ(form.currentChars, QStringLiteral("ほのわろねみ大"));
        // The buttons follow the seed's value line "Bolvent,1,1,1,1,1,224,224,224,1": condition 1
        // presses sbC1, line style 1 presses sbS1, and the three flags of 1 tick the boxes.
        EXPECT_TRUE(form.sbC1->Down());
        EXPECT_FALSE(form.sbC2->Down());
        EXPECT_TRUE(form.sbS1->Down());
        EXPECT_TRUE(form.cbSEP->Checked());
        EXPECT_TRUE(form.cbCrs->Checked());
        EXPECT_TRUE(form.cbBGC->Checked());
        // 224 is 0xE0, so the seed's three colour values give 0xE0E0E0.
        EXPECT_EQ(form.ColorDialog1->Color, 0xE0E0E0u);
        // The last stored value is the item index itself, not a number of seconds: 1 selects the
        // second item, "2秒".
        EXPECT_EQ(form.cmB1->ItemIndex(), 1);
        EXPECT_EQ(form.cmB1->Text(), QStringLiteral("2秒"));
        // The duration can be chosen under condition 2 only, so with sbC1 down the box and its
        // label are disabled.
        EXPECT_FALSE(form.cmB1->Enabled());
        EXPECT_FALSE(form.lb1->Enabled());
        Leave(form);
    });
    EXPECT_TRUE(services.messages.messages.isEmpty());
}

TEST_F(SettingsFormTest, AddingWithoutANameDoesNothing) {
    Open([&](TBolventPar& form) {
        // The field still shows the placeholder here, and that does not count as a name. The
        // second attempt below covers a blank field.
        kit::Click(form.btSave);
        EXPECT_EQ(form.LBSet->Items().Count(), 0);
        TypeName(form, QString());
        kit::Click(form.btSave);
        EXPECT_EQ(form.LBSet->Items().Count(), 0);
        Leave(form);
    });
    // The comparison also shows that nothing was rewritten, since a save would turn "laststate,-1"
    // into "laststate=,-1".
    EXPECT_EQ(folder.Lines(), kSeed);
}

TEST_F(SettingsFormTest, EnteringTheNameFieldEmptiesThePlaceholderOnly) {
    Open([&](TBolventPar& form) {
        kit::Click(form.edName);
        EXPECT_EQ(form.edName->Text(), QString());
        form.edName->SetText(QStringLiteral("たろう"));
        kit::Click(form.btSave);
        // The second click finds a real name in the field, which must survive; only the
        // placeholder text is cleared.
        kit::Click(form.edName);
        EXPECT_EQ(form.edName->Text(), QStringLiteral("たろう"));
        Leave(form);
    });
}

TEST_F(SettingsFormTest, AddedListsAreWrittenAndSelected) {
    Open([&](TBolventPar& form) {
        TypeName(form, QStringLiteral("たろう"));
        kit::Click(form.btSave);
        EXPECT_EQ(form.LBSet->ItemIndex(), 0);
        EXPECT_EQ(form.edName->Text(), QStringLiteral("たろう"));
        TypeName(form, QStringLiteral("はなこ"));
        kit::Click(form.btSave);
        EXPECT_EQ(form.LBSet->Items().ToStringList(), (QStringList{"たろう", "はなこ"}));
        EXPECT_EQ(form.LBSet->ItemIndex(), 1);
        Leave(form);
    });
    const std::vector<std::string> lines = folder.Lines();
    // Three header lines and three records of two lines make nine. The lists are in the file
    // although the form was left through btCancel, so cancelling does not take back an added list.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "n=,3");
    // Two saved lists and the default record make 3, whereas the selection on the next line counts
    // saved lists only, from 0, so 1 is はなこ.
    EXPECT_EQ(lines[2], "laststate=,1");
    EXPECT_EQ(lines[3], "default,ほのわろねみ大");
    EXPECT_EQ(lines[5], "たろう,ほのわろねみ大");
    EXPECT_EQ(lines[6], "Bolvent,1,1,1,1,1,224,224,224,1");
    EXPECT_EQ(lines[7], "はなこ,ほのわろねみ大");
}

TEST_F(SettingsFormTest, AnUpdatedListIsSelectedAgainAtTheNextOpening) {
    // Queued beforehand as the answer of the colour dialog that btCol opens. Three different
    // channel values reveal a swapped order, which the grey of the seed would hide.
    services.dialogs.Colors.push_back(RGBColor(10, 20, 30));
    Open([&](TBolventPar& form) {
        TypeName(form, QStringLiteral("たろう"));
        kit::Click(form.btSave);
        TypeName(form, QStringLiteral("はなこ"));
        kit::Click(form.btSave);
        form.LBSet->SetItemIndex(0);
        kit::Click(form.LBSet, {10, 5});  // the first item
        // Stops the test if the click landed on another row, because the edits below would then go
        // to the wrong list.
        ASSERT_EQ(form.LBSet->ItemIndex(), 0);
        kit::Click(form.sbC2);
        EXPECT_TRUE(form.cmB1->Enabled());
        EXPECT_TRUE(form.lb1->Enabled());
        kit::Click(form.sbS3);
        kit::Click(form.cbSEP);
        kit::Click(form.cbBGC);
        kit::Click(form.btCol);
        form.cmB1->SetItemIndex(4);
        // Updating writes the controls into the selected record and keeps it selected, without
        // adding a new one.
        kit::Click(form.btUpdt);
        EXPECT_EQ(form.LBSet->ItemIndex(), 0);
        kit::Click(form.btSettings);
    });
    EXPECT_EQ(folder.Lines()[5], "たろう,ほのわろねみ大");
    // Each value traces back to a click: sbC2 gives 2, sbS3 gives 3, cbSEP is cleared to 0, cbCrs
    // is untouched at 1, cbBGC is cleared to 0, the colour is 10,20,30 and the duration index is
    // 4.
    EXPECT_EQ(folder.Lines()[6], "Bolvent,2,3,0,1,0,10,20,30,4");

    // A new form knows only what the file holds, so these checks cover the reading side of the
    // same record.
    Open([&](TBolventPar& form) {
        EXPECT_EQ(form.LBSet->ItemIndex(), 0);
        EXPECT_EQ(form.edName->Text(), QStringLiteral("たろう"));
        EXPECT_TRUE(form.sbC2->Down());
        EXPECT_FALSE(form.sbC1->Down());
        EXPECT_TRUE(form.sbS3->Down());
        EXPECT_FALSE(form.cbSEP->Checked());
        EXPECT_TRUE(form.cbCrs->Checked());
        EXPECT_FALSE(form.cbBGC->Checked());
        EXPECT_EQ(form.ColorDialog1->Color, RGBColor(10, 20, 30));
        EXPECT_EQ(form.cmB1->ItemIndex(), 4);
        EXPECT_TRUE(form.cmB1->Enabled());
        // The default record is now a copy of the selected list, its name included.
        EXPECT_EQ(form.defaultSetting, form.settings[0]);
        Leave(form);
    });
}

TEST_F(SettingsFormTest, DeletingTheSelectedListShowsTheDefaultRecord) {
    Open([&](TBolventPar& form) {
        TypeName(form, QStringLiteral("たろう"));
        // Gives the list line style 2, so that sbS1 being down after the deletion proves the
        // default record was loaded and not just left on screen.
        kit::Click(form.sbS2);
        kit::Click(form.btSave);
        kit::Click(form.btDele);
        EXPECT_EQ(form.LBSet->Items().Count(), 0);
        EXPECT_EQ(form.LBSet->ItemIndex(), -1);
        EXPECT_EQ(form.edName->Text(), QStringLiteral("新規課題名"));
        EXPECT_TRUE(form.sbS1->Down());
        kit::Click(form.btDele);  // nothing selected: nothing to delete
        Leave(form);
    });
    const std::vector<std::string> lines = folder.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "n=,1");
    EXPECT_EQ(lines[2], "laststate=,-1");
    // The default record keeps line style 1: pressing sbS2 changed only the list that was added.
    EXPECT_EQ(lines[4], "Bolvent,1,1,1,1,1,224,224,224,1");
}

TEST_F(SettingsFormTest, TheLeavingButtonsGiveTheirResults) {
    const std::pair<const char*, TModalResult> cases[] = {{"btSettings", 1}, {"btCancel", 2}, {"btEnd", 8}};
    for (const auto& [name, expected] : cases) {
        // The buttons are looked up by object name, so renaming one in the form breaks this test
        // at run time, not at compile time.
        const TModalResult result = Open([&](TBolventPar& form) { kit::Click(kit::Find(&form, name)); });
        EXPECT_EQ(result, expected) << name;
    }
}

TEST_F(SettingsFormTest, AFileOfAnotherKindIsReportedAndReplacedAtTheNextSave) {
    folder.Write({"something else", "n=,1", "laststate=,-1", "default,山", "Bolvent,2,2,0,0,0,1,2,3,4"});
    Open([&](TBolventPar& form) {
        // An assertion and not an expectation, because the next line indexes the first message.
        ASSERT_EQ(services.messages.messages.size(), 1);
        EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("_Bolvent/ParList.txt")));
        // The form's own defaults stay.
        EXPECT_TRUE(form.sbC1->Down());
        EXPECT_TRUE(form.sbS1->Down());
        // The characters stay empty: neither 山 from the rejected file nor the seed's characters
        // are taken over.
        EXPECT_EQ(form.currentChars, QString());
        form.SaveParList();
        Leave(form);
    });
    EXPECT_EQ(folder.Lines().at(0), "settings_for_Fovela_Bolvent(2014zenbi)");
}

TEST_F(SettingsFormTest, ATruncatedFileIsReportedAndWhatItHoldsIsUsed) {
    // The count promises three records, but only the default and one list follow. Selection 1
    // would be a second list, and only index 0 exists.
    folder.Write({"settings_for_Fovela_Bolvent(2014zenbi)", "n=,3", "laststate=,1", "default,山",
                  "Bolvent,1,2,0,0,0,1,2,3,4", "たろう,川", "Bolvent,2,1,1,0,0,1,2,3,0"});
    Open([&](TBolventPar& form) {
        // The file has two faults, the count and the selection, yet they arrive in a single
        // message.
        ASSERT_EQ(services.messages.messages.size(), 1);
        EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("課題リストの数は 3 とありますが、2 件読めました")))
            << services.messages.messages[0].toStdString();
        EXPECT_EQ(form.LBSet->Items().ToStringList(), QStringList{"たろう"});
        // The selection pointed past the lists held, so none is selected.
        EXPECT_EQ(form.LBSet->ItemIndex(), -1);
        EXPECT_EQ(form.currentChars, QStringLiteral("山"));
        // With nothing selected the controls show the default record, whose line style is 2.
        EXPECT_TRUE(form.sbS2->Down());
        Leave(form);
    });
}

// On the test screen (5:4) the height alone would carry the picker group past the right edge.
TEST_F(SettingsFormTest, TheLayoutFitsInsideTheClientArea) {
    Open([&](TBolventPar& form) {
        EXPECT_EQ(form.WindowState(), wsMaximized);
        const QRect client = form.rect();
        // The width is scaled to a height of 1024: a 1280 by 1024 area gives 1280, a 1920 by 1080
        // one gives 1820. From 1500 upwards the narrow case would not be exercised, so the test
        // stops.
        ASSERT_LT(client.width() * 1024 / client.height(), 1500);
        for (QWidget* child : form.findChildren<QWidget*>()) {
            // Plain Qt helper widgets and hidden controls are skipped; they have no place in the
            // layout to check.
            if (dynamic_cast<TControl*>(child) == nullptr || child->isHidden()) continue;
            // A control inside a group box has a position relative to that box, so it is mapped to
            // the form before the comparison.
            const QRect placed(child->mapTo(&form, QPoint(0, 0)), child->size());
            EXPECT_TRUE(client.contains(placed)) << child->objectName().toStdString();
        }
        // Proportions stay those of the design.
        EXPECT_EQ(form.GroupBox3->Left(),
                  form.GroupBox2->Left() + form.GroupBox2->Width() + form.GroupBox3->Width() * 20 / 540);
        EXPECT_EQ(form.btSettings->Left() + form.btSettings->Width(), form.GroupBox3->Left() + form.GroupBox3->Width());
        Leave(form);
    });
}

}  // namespace
}  // namespace velmora::tracing
