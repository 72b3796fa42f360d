#pragma once
// The Windows font names the modules ask for, mapped to fonts installed on Debian.
#include <QString>

namespace velmora::ui {

struct ResolvedFontName {
    QString family;         // installed family to use
    bool vertical = false;  // the name carried the "@" of a vertical-writing variant
};

// Maps a requested face name ("HG教科書体", "@HGPｺﾞｼｯｸM", "Tahoma" …) to the installed
// family. Names without a mapping are passed through unchanged.
ResolvedFontName ResolveFontName(const QString& requested);

}  // namespace velmora::ui
