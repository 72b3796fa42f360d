// Until the worksheets are drawn, every sheet reports that it had nothing to draw.
#include "SheetRenderer.h"

namespace velmora::print {

SheetRenderer PrW;

bool SheetRenderer::DrawHiraganaSearch(ui::TCanvas&, int, int, bool) { return false; }
bool SheetRenderer::DrawHiraganaQuiz(ui::TCanvas&, int, int, bool) { return false; }
bool SheetRenderer::DrawKanjiReading(ui::TCanvas&, int, int, bool) { return false; }
bool SheetRenderer::DrawKanjiWriting1(ui::TCanvas&, int, int) { return false; }
bool SheetRenderer::DrawKanjiWriting2(ui::TCanvas&, int, int) { return false; }
bool SheetRenderer::DrawKanjiWriting3(ui::TCanvas&, int, int) { return false; }
bool SheetRenderer::DrawKanjiRetention(ui::TCanvas&, int, int) { return false; }

bool SheetRenderer::DrawSheet(int sheet, ui::TCanvas& canvas, int width, int height, bool vertical) {
    switch (sheet) {
        case kHiraganaSearch: return DrawHiraganaSearch(canvas, width, height, vertical);
        case kKanjiReading: return DrawKanjiReading(canvas, width, height, vertical);
        case kKanjiWriting1: return DrawKanjiWriting1(canvas, width, height);
        case kKanjiWriting2: return DrawKanjiWriting2(canvas, width, height);
        case kKanjiWriting3: return DrawKanjiWriting3(canvas, width, height);
        case kKanjiRetention: return DrawKanjiRetention(canvas, width, height);
        case kHiraganaQuiz: return DrawHiraganaQuiz(canvas, width, height, vertical);
        default: return false;
    }
}

void SheetRenderer::BeginBatch() {
    inBatch_ = true;
    reportedInBatch_ = false;
}

void SheetRenderer::EndBatch() { inBatch_ = false; }

}  // namespace velmora::print
