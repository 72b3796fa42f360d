#pragma once
// The input pad's side of a free line, shared by the line report and the explainer so that both
// read a line as the pad sends it: the categories its binding switches off and the points it sends.
#include <vector>

#include "LineInk.h"
#include "VelmoraRecognizer.h"

namespace velmora::report {

// The engine categories (the category numbers of the context's SetCategory) that the pad's
// binding switches off, in the order it switches them.
std::vector<int> CategoriesThePadSwitchesOff();

// Every non-empty stroke of the ink as the pad hands it over: the pen points taken as the
// captured ones, every third of them sent.
std::vector<std::vector<InkPoint>> PadSentStrokes(const LineInk& ink);

}  // namespace velmora::report
