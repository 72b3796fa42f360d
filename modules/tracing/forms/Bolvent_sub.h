#pragma once
// The child dialog: the child's name and free information that every result record carries.
#include <string>

#include "modules/shared/ModuleExport.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::tracing {

// What the child dialog holds for the records (UTF-8).
struct ChildEntry {
    std::string name;
    std::string information;
    bool clearAfterRecord = true;  // "ﾃﾞｰﾀ保存後に情報をクリアする"
};

class TBolventSub : public ui::TForm {
public:
    TBolventSub();

    // The entries as the dialog shows them now.
    ChildEntry Entry() const;
    // Empties the information, as after a saved record when the dialog says so.
    void ClearInformation();
    // Shows the dialog modally; "キャンセル" puts the entries back as they were.
    void ShowEntry();

    void FormCreate(ui::TObject* Sender);
    void FormResize(ui::TObject* Sender);
    void edSubClick(ui::TObject* Sender);

    ui::TLabel* Label1;
    ui::TEdit* edSub;
    ui::TLabel* Label2;
    ui::TMemo* Memo1;
    ui::TCheckBox* CB;
    ui::TButton* btOK;
    ui::TButton* btCn;
};

}  // namespace velmora::tracing

// The child dialog of the open task, exported as "_BolventSub".
extern VELMORA_MODULE_EXPORT velmora::tracing::TBolventSub* BolventSub __asm__("_BolventSub");
