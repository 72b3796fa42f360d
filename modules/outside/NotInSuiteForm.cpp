#include "NotInSuiteForm.h"

#include <QSize>
#include <algorithm>

#include "modules/shared/ModuleEntry.h"

namespace velmora::outside {
namespace {

constexpr int kMinimumWidth = 520;
constexpr int kMargin = 24;

}  // namespace

QString NotInSuiteMessage(const QString& taskName) {
    return QStringLiteral(
               "「%1」は、この学習支援ソフトには含まれていない課題です。\n"
               "この課題を使うには、別に用意された課題のプログラムが必要です。")
        .arg(taskName);
}

TNotInSuite::TNotInSuite(const QString& taskName) : ui::TForm(QStringLiteral("NotInSuite")) {
    SetCaption(taskName);
    lbMessage = new ui::TLabel(this, QStringLiteral("lbMessage"), NotInSuiteMessage(taskName));
    lbMessage->Font().SetName(QStringLiteral("メイリオ"));
    lbMessage->Font().SetHeight(-16);
    // Each sentence on a line of its own: a wrapped Japanese line breaks anywhere, which can
    // leave its last characters alone on the next line. The window grows with a long task name.
    lbMessage->setWordWrap(false);
    lbMessage->SetAutoSize(false);
    const QSize text = lbMessage->sizeHint();
    const int width = std::max(kMinimumWidth, text.width() + 2 * kMargin);
    SetClientSize(width, 190);
    lbMessage->SetBounds(kMargin, kMargin, width - 2 * kMargin, std::max(90, text.height()));
    btClose = new ui::TButton(this, QStringLiteral("btClose"), QStringLiteral("閉じる"));
    btClose->Font().SetName(QStringLiteral("メイリオ"));
    btClose->Font().SetHeight(-15);
    btClose->SetBounds((width - 140) / 2, 130, 140, 40);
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
