/* Compiled as C by the build: the public header must stay valid C for every caller. */
#include "VelmoraRecognizer.h"

int VelmoraPublicHeaderIsC(void) {
    TextResult text = {0};
    CharacterBlockIterator iterator = 0;
    (void)iterator;
    int codes[] = {VELMORA_SUCCESS, VELMORA_LOAD_FAILURE, VELMORA_BAD_ARGUMENT, VELMORA_REFUSED};
    return text.count + (int)sizeof(CharacterBlock) + codes[0];
}
