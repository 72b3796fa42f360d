#pragma once
// The tile menu: docked at the left edge of the screen's work area at full height, three small
// tiles that open the guide documents and five wide task tiles, each drawn with coloured squares
// naming the script it trains and its task name. Everything is laid out again on every resize in
// the unit S(v) = v × ClientHeight / 1024.
#include <array>
#include <string>

#include "modules/shared/ScaleToHeight.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::launcher {

class TForm1 : public ui::TForm {
public:
    static constexpr int kTileCount = 8;

    TForm1();

    void FormCreate(ui::TObject* Sender);
    void FormResize(ui::TObject* Sender);
    void PaintBox1Paint(ui::TObject* Sender);
    void PaintBox1MouseEnter(ui::TObject* Sender);
    void btClick(ui::TObject* Sender);
    void btCloseClick(ui::TObject* Sender);
    void Button1Click(ui::TObject* Sender);
    void Button2Click(ui::TObject* Sender);
    void CheckBox1Click(ui::TObject* Sender);
    void Button3Click(ui::TObject* Sender);

    // Left edge of the work area, its full height; the width follows from the height on resize.
    void DockToWorkArea(const ui::TRect& workArea);

    // Tile i is the panel Panel<i+1> and the paint box PaintBox<i+1> that fills it.
    std::array<ui::TPanel*, kTileCount> Panels{};
    std::array<ui::TPaintBox*, kTileCount> PaintBoxes{};
    ui::TButton* btClose;
    // Hidden: nothing makes it visible, so only a host that calls it opens the pad.
    ui::TButton* Button3;

    // Where the guide documents are looked for (ending in '/'): the program's own folder.
    std::string ProgramFolder;

private:
    int S(int v) const { return modules::ScaleToHeight(v, ClientHeight()); }
    int TileOf(ui::TObject* sender) const;
    void PaintTile(int tile, ui::TCanvas& canvas, int w, int h);
};

}  // namespace velmora::launcher

// The menu form while the program runs, exported as "_Form1".
extern velmora::launcher::TForm1* Form1 __asm__("_Form1");
