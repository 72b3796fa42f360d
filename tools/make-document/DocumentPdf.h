#pragma once
// Typesets parsed document blocks on A4 pages and writes them as a PDF.
#include <QByteArray>
#include <QString>
#include <vector>

#include "DocumentText.h"

namespace velmora::tools {

// The PDF of `blocks`, with the Japanese text in `fontFamily`. The same blocks give the same
// bytes: the creation date and the document identifier are fixed.
QByteArray RenderDocumentPdf(const std::vector<DocumentBlock>& blocks, const QString& fontFamily);

// Replaces what the PDF writer stamps from the clock or at random with fixed values of the same
// length, so the cross-reference offsets stay valid.
QByteArray NormaliseVolatileFields(QByteArray pdf);

}  // namespace velmora::tools
