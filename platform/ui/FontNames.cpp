/*
 * Turns a requested face name into a font family through a fixed lookup table. A leading "@" is
 * taken off before the lookup and reported as a flag, so both variants of a face share one entry.
 */
#include "platform/ui/FontNames.h"

#include <QHash>

namespace velmora::ui {
namespace {

// Built on the first call and shared afterwards. Keys must match exactly, so each spelling of a
// face needs its own entry.
const QHash<QString, QString>& FontTable() {
    // Proportional ("P") faces go to the proportional IPA face, fixed-pitch ones to the
    // fixed-pitch face, so text widths keep their character.
    static const QHash<QString, QString> table = {
        {QStringLiteral("HG教科書体"), QStringLiteral("Klee One")},
        {QStringLiteral("HGP教科書体"), QStringLiteral("Klee One")},
        {QStringLiteral("HGPｺﾞｼｯｸM"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("HGSｺﾞｼｯｸM"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳＰゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("メイリオ"), QStringLiteral("Noto Sans CJK JP")},
        {QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"), QStringLiteral("MotoyaLMaru")},
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")},
    };
    return table;
}

}  // namespace

ResolvedFontName ResolveFontName(const QString& requested) {
    ResolvedFontName result;
    QString name = requested;
    if (name.startsWith(QLatin1Char('@'))) {
        result.vertical = true;
        name.remove(0, 1);
    }
    // The stripped name is also the default: "@Tahoma" gives "DejaVu Sans" with vertical set,
    // while an unlisted "@Foo" gives "Foo".
    result.family = FontTable().value(name, name);
    return result;
}

}  // namespace velmora::ui
