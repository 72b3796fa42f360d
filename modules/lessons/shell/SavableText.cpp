#include "SavableText.h"

#include <string>

#include "platform/core/QuotedPrefix.h"
#include "platform/core/TextEncoding.h"

namespace velmora::lessons {
namespace {

struct StandIn {
    char32_t character;
    const char* insteads;  // '|' between alternatives
};

// Radicals as an input method offers them, by the names a teacher writes; kanji whose Shift-JIS
// form is another code.
constexpr StandIn kStandIns[] = {
    {U'亻', "にんべん"},     {U'氵', "さんずい"},   {U'扌', "てへん"},       {U'艹', "くさかんむり"},
    {U'⺮', "たけかんむり"}, {U'辶', "しんにょう"}, {U'⻌', "しんにょう"},   {U'阝', "こざとへん|おおざと"},
    {U'⻖', "こざとへん"},   {U'⻏', "おおざと"},   {U'忄', "りっしんべん"}, {U'礻', "しめすへん"},
    {U'衤', "ころもへん"},   {U'犭', "けものへん"}, {U'灬', "れっか"},       {U'罒', "あみがしら"},
    {U'疒', "やまいだれ"},   {U'刂', "りっとう"},   {U'𠮷', "吉"},           {U'剝', "剥"},
    {U'頰', "頬"},           {U'塡', "填"},         {U'𠮟', "叱"},           {U'屛', "屏"},
    {U'鷗', "鴎"},           {U'繫', "繋"},
};

QString Character(char32_t c) { return QString::fromStdString(platform::EncodeUtf8(c)); }

}  // namespace

QStringList SavableStandIns(char32_t character) {
    for (const StandIn& standIn : kStandIns) {
        if (standIn.character == character) return QString::fromUtf8(standIn.insteads).split(QLatin1Char('|'));
    }
    return {};
}

QString UnsavableTextMessage(const QString& text) {
    const std::string utf8 = text.toStdString();
    const std::u32string outside = platform::CharactersOutsideCp932(utf8);
    if (outside.empty()) return {};
    QString message = QStringLiteral("保存できない文字があります:");
    for (const char32_t c : outside) message += QStringLiteral(" 「") + Character(c) + QStringLiteral("」");
    message += QStringLiteral("\n→ ") + QString::fromStdString(platform::QuotedPrefix(utf8));
    for (const char32_t c : outside) {
        const QStringList insteads = SavableStandIns(c);
        if (insteads.isEmpty()) continue;
        message += QStringLiteral("\n「") + Character(c) + QStringLiteral("」は「") +
                   insteads.join(QStringLiteral("」か「")) + QStringLiteral("」と書いてください。");
    }
    return message;
}

}  // namespace velmora::lessons
