#pragma once
// The engine's conversion between one UTF-8 character and its Shift-JIS code, through the index
// tables of the one-character recognizer's offline model: a character the model does not know has
// no code, and a code without class has no text.
#include "Recognizer/CharacterCodeConverter.h"

namespace velmora {

class VelmoraCharacterRecognizer;

class OfflineIndexCodeConverter final : public CharacterCodeConverter {
public:
    // The recognizer is asked anew on every call: restricting it replaces its offline model.
    explicit OfflineIndexCodeConverter(VelmoraCharacterRecognizer& recognizer) : recognizer_(recognizer) {}
    std::uint16_t Utf8ToCode(const char* utf8) const override;
    void CodeToUtf8(std::uint16_t code, char out[5]) const override;

private:
    VelmoraCharacterRecognizer& recognizer_;
};

}  // namespace velmora
