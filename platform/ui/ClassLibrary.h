#pragma once
// Everything a module form needs, in one include.
//
// How a module uses the layer (namespace velmora::ui):
// - A form derives from TForm; its constructor creates the controls with their names
//   (new TButton(this, "btStart", "スタート")), places them, binds handlers as lambdas
//   (btStart->OnClick = [this](TObject* s) { btStartClick(s); }), and the entry function
//   calls DoCreate (or Application().CreateForm), ShowModal, and Free.
// - Handlers may be unbound (= nullptr) or rebound at any time, also from inside
//   themselves. An exception a handler raises is shown by the exception display
//   (Guarded) and the loop goes on.
// - Drawing: TCanvas on bitmaps, paint boxes, images and the printer, with the class
//   library's pixel rules; colours are 0x00BBGGRR TColor values.
// - System services (sound, shell, clock, message boxes, dialogs) go through
//   platform/ui/Services.h, which tests replace with platform/ui/testkit/Fakes.h.
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Exception.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Printer.h"
#include "platform/ui/Services.h"
#include "platform/ui/StdCtrls.h"
