#pragma once
// The lesson hub: the six individual-instruction lessons by their captions; "開始" starts the
// chosen one through its entry and the hub comes back when the lesson's window is closed.
// Each lesson library is loaded when it is first started, from the program folder, so the hub
// works with whichever lessons are there and says which one is missing.
#include <QString>
#include <string>
#include <vector>

#include "platform/ui/ClassLibrary.h"

namespace velmora::outside {

struct HubLesson {
    const char* library;  // file name in the program folder
    const char* entry;    // int entry(void)
    const char* caption;
};

// The six lessons in the order the hub lists them.
const std::vector<HubLesson>& HubLessons();

class TDumohub : public ui::TForm {
public:
    // `programFolder` (ending in '/') holds the lesson libraries.
    explicit TDumohub(std::string programFolder);

    void btStartClick(ui::TObject* Sender);
    // Starts lesson `index` of HubLessons(); a missing library or entry is reported, not fatal.
    void StartLesson(int index);

    ui::TLabel* lbTitle;
    ui::TListBox* LB1;
    ui::TButton* btStart;
    ui::TButton* btClose;

private:
    std::string programFolder_;
};

}  // namespace velmora::outside
