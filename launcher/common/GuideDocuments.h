#pragma once
// The three guide documents both menus open, relative to the program folder.
namespace velmora::launcher {

inline constexpr const char* kAssessmentDocument = "pdfdata\\a.pdf";
inline constexpr const char* kSupportPointsDocument = "pdfdata\\b.pdf";
inline constexpr const char* kUsageDocument = "pdfdata\\c.pdf";

}  // namespace velmora::launcher
