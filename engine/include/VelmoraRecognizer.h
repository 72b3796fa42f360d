/* VelmoraRecognizer: handwriting recognition of Japanese text from online ink.
 *
 * The whole interface is this set of C functions. The global family works on one default engine,
 * context and dictionary that VelmoraInitialize creates and VelmoraClose releases; the handle
 * family lets a caller create engines, contexts, dictionaries and filters and walk block results.
 * A call stores its outcome in a process-wide error code (VelmoraGetErrorCode), one of the
 * VELMORA_ codes below, and the calls whose result is a code return the same values; except the
 * calls marked "no error code" below, which leave it as it was unless they fail inside (error 4).
 *
 * Result records belong to the context that made them and stay valid until the next call on that
 * context that rebuilds or clears them, or until it is closed. TextResult::text is Shift-JIS (two
 * bytes per character, CR LF at line ends); every other text is UTF-8.
 */
#ifndef VELMORA_RECOGNIZER_H
#define VELMORA_RECOGNIZER_H

#include <stdint.h>

#ifdef __cplusplus
#define VELMORA_EXTERN extern "C"
#else
#define VELMORA_EXTERN extern
#endif
#define VELMORA_API VELMORA_EXTERN __attribute__((visibility("default")))

#define VELMORA_CANDIDATE_COUNT 25

/* The error codes. */
#define VELMORA_SUCCESS 0
#define VELMORA_LOAD_FAILURE 3 /* a model or dictionary could not be loaded while one was created */
#define VELMORA_BAD_ARGUMENT 4 /* null handle or argument, out of range, engine unusable, not initialised */
#define VELMORA_REFUSED 5      /* a private character could not be registered or removed */

/* One pen position in the caller's pixels (y grows downwards). */
typedef struct InkPoint {
    int32_t x;
    int32_t y;
} InkPoint;

/* One recognised character of the global family. */
typedef struct CharacterResult {
    int32_t firstStroke;
    /* Last stroke index; for one-character recognition the number of strokes instead. */
    int32_t lastStroke;
    /* Shift-JIS code of each candidate, high byte then low byte, and a terminating zero. */
    char codeBytes[2 * VELMORA_CANDIDATE_COUNT];
    char codeBytesEnd;
    double scores[VELMORA_CANDIDATE_COUNT];
    uint16_t codes[VELMORA_CANDIDATE_COUNT]; /* 0 = no candidate */
    char texts[VELMORA_CANDIDATE_COUNT][5];  /* UTF-8 with a NUL */
    int32_t left, top, right, bottom;        /* box of the character's ink */
} CharacterResult;

typedef struct TextResult {
    char* text; /* Shift-JIS; null for one-character recognition */
    CharacterResult* first;
    int32_t count;
} TextResult;

typedef struct CandidateRecord {
    double score;
    uint16_t code; /* Shift-JIS; 0 = no candidate */
    char text[6];  /* UTF-8 with a NUL */
} CandidateRecord;

/* One character hypothesis; a list of blocks ends with a block whose firstStroke is -1. */
typedef struct CharacterBlock {
    int32_t firstStroke;
    int32_t lastStroke;
    int32_t left;
    int32_t right;
    CandidateRecord candidates[VELMORA_CANDIDATE_COUNT];
    CandidateRecord* candidatePointers[VELMORA_CANDIDATE_COUNT];
    int32_t selected;
} CharacterBlock;

typedef struct RecognitionResult {
    char* text;        /* UTF-8 texts of the selected candidates in reading order */
    int16_t* blockIds; /* block index of each recognised character, then -1 */
    CharacterBlock* blocks;
    CharacterBlock* cursor;
    int32_t blockCount; /* blocks before the end marker */
    int32_t characterCount;
} RecognitionResult;

/* The address of a result's cursor field. */
typedef CharacterBlock** CharacterBlockIterator;

/* Opaque handles; the interface tests them only for null. */
typedef struct VelmoraRecognizerObject* VelmoraRecognizerHandle;
typedef struct VelmoraContextObject* VelmoraContextHandle;
typedef struct VelmoraDictionaryObject* VelmoraDictionaryHandle;
typedef struct VelmoraFilterObject* VelmoraFilterHandle;

/* Records of private-character registration, owned by the engine; valid until the next
   registration or removal on the same engine. */
typedef struct StrokePoints {
    InkPoint* points;
    int32_t count;
} StrokePoints;

typedef struct PrivateCharacterEntry {
    StrokePoints* strokes;
    int32_t strokeCount;
    int16_t code;      /* Shift-JIS user-defined area */
    int32_t userValue; /* the character category (1 to 9) that admits it; 0 admits it in none */
} PrivateCharacterEntry;

typedef struct PrivateCharacterList {
    PrivateCharacterEntry* entries; /* in registration order */
    int32_t count;
} PrivateCharacterList;

/* Global family: life cycle. */
VELMORA_API int VelmoraInitializeDirectory(const char* directory);
/* 1 when initialised; 0 with error 3 when a model does not load. Once initialised it returns 1 and
   sets no error code. */
VELMORA_API int VelmoraInitialize(void);
VELMORA_API void VelmoraClose(void);
VELMORA_API int VelmoraGetErrorCode(void); /* no error code */
/* Why the last call that ended with error 3 in this process failed, naming the model file (UTF-8).
   Copies as much of the text as fits in size - 1 bytes, cut before a character, and a NUL into
   text (nothing when text is null or size < 1), and returns the whole text's length in bytes; 0
   when nothing has failed to load. No error code. */
VELMORA_API int VelmoraGetLoadFailure(char* text, int size);

/* Global family: ink and recognition. */
VELMORA_API int VelmoraAddBoundingBox(int left, int top, int right, int bottom);
VELMORA_API int VelmoraClearBoundingBox(void);
VELMORA_API int VelmoraAddStroke(const InkPoint* points, int count);
VELMORA_API int VelmoraClearAll(void);
VELMORA_API void VelmoraRecognize(void);
VELMORA_API TextResult* VelmoraGetRecognitionResult(void);
VELMORA_API int VelmoraSetOnlyOneLineRecognition(int on);
VELMORA_API int VelmoraSetHeavySegment(int value);
VELMORA_API int VelmoraRegisterWord(const char* sjisWord);
/* These two answer 4 before VelmoraInitialize without storing it. */
VELMORA_API int VelmoraSetRecognitionCode(const char* sjisText);
VELMORA_API int VelmoraWriteDictionaries(const char* directory);

/* Global family: categories, custom filter, private characters; no error code (without
   VelmoraInitialize they do nothing and return 0 or null). */
VELMORA_API void VelmoraSetHiragana(int on);
VELMORA_API void VelmoraSetKatakana(int on);
VELMORA_API void VelmoraSetAlphabet(int on);
VELMORA_API void VelmoraSetJis1Kanji(int on);
VELMORA_API void VelmoraSetJis2Kanji(int on);
VELMORA_API void VelmoraSetNumeric(int on);
VELMORA_API void VelmoraSetSymbol(int on);
VELMORA_API void VelmoraSetGreek(int on);
VELMORA_API void VelmoraSetPunctuation(int on);
VELMORA_API int VelmoraGetHiragana(void);
VELMORA_API int VelmoraGetKatakana(void);
VELMORA_API int VelmoraGetAlphabet(void);
VELMORA_API int VelmoraGetJis1Kanji(void);
VELMORA_API int VelmoraGetJis2Kanji(void);
VELMORA_API int VelmoraGetNumeric(void);
VELMORA_API int VelmoraGetSymbol(void);
VELMORA_API int VelmoraGetGreek(void);
VELMORA_API int VelmoraGetPunctuation(void);
VELMORA_API void VelmoraSetCustomFilterCode(const char* sjisText);
VELMORA_API void VelmoraClearCustomFilter(void);
VELMORA_API const char* VelmoraGetCustomFilter(void);
VELMORA_API int VelmoraPrivateCharacterRegister(int code, int value);
VELMORA_API int VelmoraPrivateCharacterUnregister(int code);
VELMORA_API int VelmoraGetPrivateCharacterRegisterCount(void);
VELMORA_API PrivateCharacterEntry* VelmoraGetOnePrivateCharacterRegister(int index);
VELMORA_API PrivateCharacterList* VelmoraGetPrivateCharacterRegister(void);

/* Handle family: objects and modes. */
VELMORA_API VelmoraRecognizerHandle VelmoraCreateRecognizer(void);
VELMORA_API int VelmoraCloseRecognizer(VelmoraRecognizerHandle engine);
VELMORA_API int VelmoraSetThreadingMode(int mode);
VELMORA_API VelmoraContextHandle VelmoraCreateRecognitionContext(VelmoraRecognizerHandle engine);
VELMORA_API int VelmoraCloseRecognitionContext(VelmoraContextHandle context);
VELMORA_API VelmoraDictionaryHandle VelmoraCreateDictionary(VelmoraRecognizerHandle engine, const char* path);
VELMORA_API int VelmoraCloseDictionary(VelmoraDictionaryHandle dictionary);
VELMORA_API int VelmoraAttachDictionary(VelmoraContextHandle context, VelmoraDictionaryHandle dictionary);
VELMORA_API int VelmoraDetachDictionary(VelmoraContextHandle context, VelmoraDictionaryHandle dictionary);
VELMORA_API VelmoraFilterHandle VelmoraCreateRecognitionFilterWithCategory(VelmoraRecognizerHandle engine,
                                                                           int category);
VELMORA_API VelmoraFilterHandle VelmoraCreateRecognitionFilterWithCharacters(VelmoraRecognizerHandle engine,
                                                                             const char* utf8Chars[], int count);
VELMORA_API int VelmoraCloseRecognitionFilter(VelmoraFilterHandle filter);
VELMORA_API int VelmoraAttachFilter(VelmoraContextHandle context, VelmoraFilterHandle filter);
VELMORA_API int VelmoraDetachFilter(VelmoraContextHandle context);

/* Handle family: per-context calls. */
VELMORA_API int VelmoraAddBounding(VelmoraContextHandle context, int left, int top, int right, int bottom);
VELMORA_API int VelmoraClearBounding(VelmoraContextHandle context);
VELMORA_API int VelmoraAddPoints(VelmoraContextHandle context, const InkPoint* points, int count);
VELMORA_API int VelmoraClear(VelmoraContextHandle context);
VELMORA_API int VelmoraSetOneLineRecognition(VelmoraContextHandle context, int on);
VELMORA_API int VelmoraSetHeavySegmentation(VelmoraContextHandle context, int value);
VELMORA_API int VelmoraSetRecognitionCodes(VelmoraContextHandle context, const char* sjisText);
VELMORA_API int VelmoraSetInputLinePosition(VelmoraContextHandle context, int16_t top, int16_t bottom);
VELMORA_API int VelmoraSetGuideLines(VelmoraContextHandle context, int16_t first, int16_t second);
VELMORA_API void VelmoraRecognizeWithoutResult(VelmoraContextHandle context);
VELMORA_API RecognitionResult* VelmoraContextRecognize(VelmoraContextHandle context);
VELMORA_API RecognitionResult* VelmoraGetCharacterBlock(VelmoraContextHandle context);
VELMORA_API const char* VelmoraGetSegmentationResult(VelmoraContextHandle context);
VELMORA_API int VelmoraOneCharacterRecognize(VelmoraContextHandle context, char* texts[], double scores[], int count);
VELMORA_API int VelmoraRegisterPrivateCharacter(VelmoraContextHandle context, int code, int value);
VELMORA_API int VelmoraUnregisterPrivateCharacter(VelmoraContextHandle context, int code);
VELMORA_API int VelmoraGetPrivateCharacterCount(VelmoraContextHandle context);
VELMORA_API PrivateCharacterEntry* VelmoraGetOnePrivateCharacter(VelmoraContextHandle context, int index);
VELMORA_API PrivateCharacterList* VelmoraGetPrivateCharacter(VelmoraContextHandle context);
VELMORA_API int VelmoraCharacterRegister(VelmoraContextHandle context, const char* utf8Chars[], int count);
VELMORA_API int VelmoraNewCharacterRegister(VelmoraContextHandle context);
VELMORA_API int VelmoraRegisterString(VelmoraContextHandle context, const char* utf8Chars[], int count);

/* Handle family: result walkers. */
VELMORA_API CharacterBlockIterator VelmoraGetCharacterBlockIterator(RecognitionResult* result);
VELMORA_API int VelmoraGetCharacterBlockCount(RecognitionResult* result);
VELMORA_API int VelmoraGetResultText(RecognitionResult* result, char* buffer, int size);
VELMORA_API int VelmoraGetResultBlockId(RecognitionResult* result, int16_t* buffer, int size);
VELMORA_API int VelmoraCloseRecognitionResult(RecognitionResult* result);
VELMORA_API int VelmoraHasNextBlock(CharacterBlockIterator iterator);
VELMORA_API CharacterBlock* VelmoraNextBlock(CharacterBlockIterator iterator);
VELMORA_API int VelmoraStopBlockIteration(CharacterBlockIterator iterator);
VELMORA_API int VelmoraGetBlockInfo(CharacterBlock* block, int out[2]);
VELMORA_API int VelmoraCloseBlockHandle(void);
VELMORA_API int VelmoraGetCandidateHandles(CharacterBlock* block, CandidateRecord* out[], int size);
VELMORA_API int VelmoraGetCandidateInfo(CandidateRecord* candidate, double* score);
VELMORA_API int VelmoraGetCandidateString(CandidateRecord* candidate, char* buffer, int size);

#endif /* VELMORA_RECOGNIZER_H */
