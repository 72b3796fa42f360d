#pragma once
// The guidance proposal: the teacher ticks the worksheet groups to recommend; "決定" writes them
// into the advice code, closing otherwise leaves it as it was.
#include "AdviceGroups.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::outside {

class TTrovik : public ui::TForm {
public:
    TTrovik();

    // Ticks the boxes from the code the menu holds now.
    void ShowAdviceCode(int code);
    // The code the ticked boxes give.
    int TickedAdviceCode() const;

    ui::TLabel* lbTitle;
    ui::TCheckBox* cbWriting3;
    ui::TCheckBox* cbReadingGroup;
    ui::TCheckBox* cbWriting1;
    ui::TButton* btOk;
    ui::TButton* btCancel;
};

}  // namespace velmora::outside
