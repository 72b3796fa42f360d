#pragma once
// The main menu: a button per task, two document buttons and a check box that opens the usage
// guide. A task button calls its module's entry, which returns when the module's windows close.
#include <string>

#include "platform/ui/ClassLibrary.h"

namespace velmora::launcher {

class TForm1 : public ui::TForm {
public:
    TForm1();

    void FormCreate(ui::TObject* Sender);
    void bt10Click(ui::TObject* Sender);
    void btCloseClick(ui::TObject* Sender);
    void Button1Click(ui::TObject* Sender);
    void Button2Click(ui::TObject* Sender);
    void CheckBox1Click(ui::TObject* Sender);

    ui::TButton* bt1;
    ui::TButton* bt2;
    ui::TButton* bt3;
    ui::TButton* bt4;
    ui::TButton* bt6;
    ui::TButton* Button1;
    ui::TButton* Button2;
    ui::TButton* bt5;
    ui::TButton* bt9;
    ui::TButton* bt10;
    ui::TButton* bt7;
    ui::TButton* bt8;
    ui::TButton* btClose;
    ui::TCheckBox* CheckBox1;
    ui::TLabel* Label1;

    // The advice code handed to the guidance proposal (by address) and to the lesson hub and the
    // print module (by value); kept for this run only.
    int AdviceCode = 0;
    // Where the guide documents are looked for (ending in '/'): the program's own folder.
    std::string ProgramFolder;
};

}  // namespace velmora::launcher

// The menu form while the program runs, exported as "_Form1".
extern velmora::launcher::TForm1* Form1 __asm__("_Form1");
