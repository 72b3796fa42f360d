#pragma once
// Placing the controls of the lessons' one-shot layouts: bounds and font height in one step, with
// a caption that the layout unit makes wider than its control set in a smaller font instead of
// being cut at the control's edges.
#include <initializer_list>

#include "platform/ui/ClassLibrary.h"

namespace velmora::lessons {

void Place(ui::TControl& control, int left, int top, int width, int height, int fontHeight);
// A label keeps the size of its text in the new font.
void PlaceLabel(ui::TLabel& label, int left, int top, int fontHeight);
int Bottom(const ui::TControl& control);

// Makes the font of a button, check box, radio button or shown radio group smaller, its sign kept,
// until the ink of every caption it draws (and its indicator) fits inside its button; other
// controls are left as they are.
void FitCaption(ui::TControl& control);
// The same for controls that stand together: all take the smallest font that one of them needs.
void FitCaptions(std::initializer_list<ui::TControl*> controls);

}  // namespace velmora::lessons
