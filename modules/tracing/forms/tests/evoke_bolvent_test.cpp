// The module entry: the three forms exist while the task screen runs modally, and none is left
// when the entry returns.
#include "BolventFixture.h"
#include "EvokeBolvent.h"

namespace velmora::tracing::testing {
namespace {

TEST_F(BolventTest, EntryRunsTheTaskScreenAndDestroysItsForms) {
    WriteTrace("あ", {{{400, 800}, {3600, 800}}});
    bool sawAllForms = false;
    QString caption;
    ui::TModalResult settingsResult = -1;
    // The script has to be registered before EvokeBolvent() is called, because that call returns
    // only after the modal run has ended. The null test comes first since the form is created
    // inside the entry.
    ui::testkit::When([] { return Bolvent != nullptr && Bolvent->InModalLoop(); },
                      [&] {
                          sawAllForms = BolventPar != nullptr && BolventSub != nullptr;
                          caption = Bolvent->Caption();
                          EXPECT_EQ(Bolvent->WindowState(), ui::wsMaximized);
                          EXPECT_EQ(BolventSub->Left(), 0);
                          // Queued before the click on btPar: that click opens the settings form
                          // modally, so ModalResult can be read below only once btEnd has closed
                          // it.
                          ui::testkit::WhenModal(*BolventPar, [&] { ClickOn(BolventPar->btEnd); });
                          ClickOn(Bolvent->btPar);
                          settingsResult = BolventPar->ModalResult();
                      });
    EvokeBolvent();
    // If the script never ran, this flag would still be false.
    EXPECT_TRUE(sawAllForms);
    EXPECT_EQ(caption, QStringLiteral("ひらがな・漢字のなぞり書き課題"));
    EXPECT_EQ(settingsResult, ui::mrClose);
    EXPECT_EQ(Bolvent, nullptr);
    EXPECT_EQ(BolventPar, nullptr);
    EXPECT_EQ(BolventSub, nullptr);
}

}  // namespace
}  // namespace velmora::tracing::testing
