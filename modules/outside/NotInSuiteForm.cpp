#include "NotInSuiteForm.h"

#include "modules/shared/ModuleEntry.h"

namespace velmora::outside {

QString NotInSuiteMessage(const QString& taskName) {
    return QStringLiteral(
               "「%1」は、この学習支援ソフトには含まれていない課題です。\n"
               "この課題を使うには、別に用意された課題のプログラムが必要です。")
        .arg(taskName);
}

TNotInSuite::TNotInSuite(const QString& taskName) : ui::TForm(QStringLiteral("NotInSuite")) {
    SetCaption(taskName);
    SetClientSize(520, 190);
    lbMessage = new ui::TLabel(this, QStringLiteral("lbMessage"), NotInSuiteMessage(taskName));
    lbMessage->Font().SetName(QStringLiteral("メイリオ"));
    lbMessage->Font().SetHeight(-16);
    lbMessage->setWordWrap(true);
    lbMessage->SetAutoSize(false);
    lbMessage->SetBounds(24, 24, 472, 90);
    btClose = new ui::TButton(this, QStringLiteral("btClose"), QStringLiteral("閉じる"));
    btClose->Font().SetName(QStringLiteral("メイリオ"));
    btClose->Font().SetHeight(-15);
    btClose->SetBounds(190, 130, 140, 40);
    btClose->ModalResult = ui::mrOk;
}

void RunNotInSuiteEntry(const char* moduleName, const QString& taskName) {
    modules::RunModuleEntry(moduleName, [&] {
        TNotInSuite form(taskName);
        form.DoCreate();
        modules::PlaceAtOrigin(form);
        form.ShowModal();
    });
}

}  // namespace velmora::outside
