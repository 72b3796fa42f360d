/*
 * Shows a list of lessons and starts the chosen one from its own shared library. The constructor
 * fills the list from a fixed table, and the start button and a double click both pass the
 * selected index to the same start routine. That routine turns the index into a table row, loads
 * the row's library from the program folder, looks up its entry function and calls it. Each step
 * that fails shows a message and leaves the hub open.
 */
#include "DumohubForm.h"

#include <map>
#include <memory>

#include "platform/core/DynamicLibrary.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"

namespace velmora::outside {
namespace {

void UseFont(ui::TControl& control, int height) {
    control.Font().SetName(QStringLiteral("メイリオ"));
    control.Font().SetHeight(height);
}

// Lesson libraries stay loaded for the rest of the process: a module that has shown Qt windows
// is not safe to unload, and the next start of the same lesson finds it at once.
platform::DynamicLibrary* LoadedLesson(const std::string& path, std::string& error) {
    // Keyed by the full path, so a repeated start gets the same library object back.
    static std::map<std::string, std::unique_ptr<platform::DynamicLibrary>> loaded;
    if (auto found = loaded.find(path); found != loaded.end()) return found->second.get();
    auto library = std::make_unique<platform::DynamicLibrary>();
    // A library that fails to load is never put in the map, so the next start tries it again.
    if (!library->Load(path)) {
        error = library->Error();
        return nullptr;
    }
    return loaded.emplace(path, std::move(library)).first->second.get();
}

}  // namespace

// The order of the rows matters: a row's position here is also its index in the list box and the
// index StartLesson takes.
const std::vector<HubLesson>& HubLessons() {
    static const std::vector<HubLesson> lessons = {
        {"libdumo00.so", "EvokeDumo00", "(a)音韻操作の課題"},
        {"libdumo01.so", "EvokeDumo01", "(b)ひらがな書字の課題"},
        {"libdumo02.so", "EvokeDumo02", "(c)ひらがな単語の音読の課題"},
        {"libdumo04.so", "EvokeDumo04", "(e)漢字単語の読み課題"},
        {"libdumo05.so", "EvokeDumo05", "(f)漢字単語の書字課題"},
        {"libdumo06.so", "EvokeDumo06", "(g)漢字の書字課題"},
    };
    return lessons;
}

TDumohub::TDumohub(std::string programFolder)
    : ui::TForm(QStringLiteral("Dumohub")), programFolder_(std::move(programFolder)) {
    SetCaption(QStringLiteral("コンピュータによる個別指導"));
    SetClientSize(520, 470);
    lbTitle = new ui::TLabel(this, QStringLiteral("lbTitle"), QStringLiteral("課題を選んで「開始」を押してください。"));
    UseFont(*lbTitle, -16);
    lbTitle->SetBounds(24, 18, 470, 30);
    LB1 = new ui::TListBox(this, QStringLiteral("LB1"));
    UseFont(*LB1, -20);
    LB1->SetBounds(24, 56, 472, 300);
    // Adds one item per row in table order and without sorting; a reordered or filtered list would
    // start the wrong lesson.
    for (const HubLesson& lesson : HubLessons()) LB1->Items().Add(QString::fromUtf8(lesson.caption));
    LB1->SetItemHeight(46);
    LB1->SetItemIndex(0);
    LB1->OnDblClick = [this](ui::TObject* s) { btStartClick(s); };
    btStart = new ui::TButton(this, QStringLiteral("btStart"), QStringLiteral("開始"));
    btStart->OnClick = [this](ui::TObject* s) { btStartClick(s); };
    btClose = new ui::TButton(this, QStringLiteral("btClose"), QStringLiteral("終了"));
    btClose->ModalResult = ui::mrOk;
    UseFont(*btStart, -17);
    UseFont(*btClose, -17);
    btStart->SetBounds(100, 380, 150, 56);
    btClose->SetBounds(270, 380, 150, 56);
}

void TDumohub::btStartClick(ui::TObject*) { StartLesson(LB1->ItemIndex()); }

void TDumohub::StartLesson(int index) {
    // An index of -1 or one past the last row does nothing; with the six rows above, 0 to 5 go on.
    if (index < 0 || index >= static_cast<int>(HubLessons().size())) return;
    const HubLesson& lesson = HubLessons()[index];
    const QString caption = QString::fromUtf8(lesson.caption);
    const std::string path = platform::JoinPath(programFolder_, lesson.library);
    // Checked before loading so that an absent file gets its own message with the path, apart from
    // a loader error.
    if (!platform::FileExists(path)) {
        ui::ShowMessage(
            QStringLiteral("「%1」のライブラリがありません:\n%2").arg(caption, QString::fromStdString(path)));
        return;
    }
    std::string error;
    platform::DynamicLibrary* library = LoadedLesson(path, error);
    if (library == nullptr) {
        ui::ShowMessage(QStringLiteral("「%1」を読み込めません:\n%2").arg(caption, QString::fromStdString(error)));
        return;
    }
    // The symbol is cast unchecked, so each entry in the table must be exported under exactly that
    // name, take no arguments and return int.
    const auto entry = library->Function<int (*)()>(lesson.entry);
    if (entry == nullptr) {
        ui::ShowMessage(QStringLiteral("「%1」のライブラリに %2 がありません:\n%3")
                            .arg(caption, QString::fromLatin1(lesson.entry), QString::fromStdString(path)));
        return;
    }
    // The returned int is ignored.
    entry();
}

}  // namespace velmora::outside
