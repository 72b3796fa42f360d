/*
 * Both directions fetch the offline model on each call and answer with code 0 or an empty string
 * when it is absent or not loaded.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineIndexCodeConverter.h"

#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/VelmoraCharacterRecognizer.h"

namespace velmora {

std::uint16_t OfflineIndexCodeConverter::Utf8ToCode(const char* utf8) const {
    const MQDFOfflineRecognizer* offline = recognizer_.GetOfflineRecognizer();
    if (!utf8 || !offline || !offline->IsLoaded()) return 0;
    // ClassToCode answers 0 for the "no class" and "invalid text" results alike.
    return offline->ClassToCode(offline->Utf8ToClass(utf8));
}

void OfflineIndexCodeConverter::CodeToUtf8(std::uint16_t code, char out[5]) const {
    // Set first, so that the early return leaves a terminated string.
    out[0] = '\0';
    const MQDFOfflineRecognizer* offline = recognizer_.GetOfflineRecognizer();
    if (code == 0 || !offline || !offline->IsLoaded()) return;
    offline->CodeToUtf8(code, out);
}

}  // namespace velmora
