#pragma once
// The child dialog: the child's name and free information that every result record carries.
#include "modules/shared/ModuleExport.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::tracing {

class TBolventSub : public ui::TForm {
public:
    TBolventSub();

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
