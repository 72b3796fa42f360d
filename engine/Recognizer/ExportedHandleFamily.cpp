// Exported handle family: filters and the per-context calls.
#include <cstring>
#include <string>
#include <vector>

#include "Recognizer/ExportBoundary.h"

using namespace velmora;

namespace {

// Needs a context that exists, so OnContext tests the handle for null before calling this.
bool EngineUsable(const RecognitionContext& context) { return !context.Engine().Failed(); }

// Runs operation on the context; a null context (or, with needsEngine, a failed engine) fails
// with error 4. The operation returns the result and sets no code of its own.
template <typename Result, typename Operation>
Result OnContext(VelmoraContextHandle handle, Result failure, bool needsEngine, Operation&& operation) {
    return Guarded(failure, [&] {
        RecognitionContext* context = ToContext(handle);
        // With needsEngine false the engine's state is not looked at, so setup calls such as
        // adding points or filters also work on a context whose engine has failed.
        if (!context || (needsEngine && !EngineUsable(*context))) return Finish(VELMORA_BAD_ARGUMENT, failure);
        // Runs before the success code is set, so an exception here leaves error 4 rather than
        // success. A null result from an operation that completed still counts as success.
        Result result = operation(*context);
        return Finish(VELMORA_SUCCESS, result);
    });
}

// The Shift-JIS codes of one-character UTF-8 entries through the engine's conversion; empty
// when an argument is null, count < 1 or an entry has no code.
std::vector<std::uint16_t> CodesOf(const RecognitionEngine& engine, const char* utf8Chars[], int count) {
    // The result is all or nothing: with three entries of which the second is null, the code
    // already collected for the first is dropped and the list comes back empty. Callers can
    // therefore treat empty as the single sign of failure.
    std::vector<std::uint16_t> codes;
    if (!utf8Chars || count < 1) return codes;
    const CharacterCodeConverter& converter = engine.Lattice().CodeConverter();
    for (int i = 0; i < count; ++i) {
        // A null entry is mapped to 0, so it takes the same exit as a character that has no code.
        const std::uint16_t code = utf8Chars[i] ? converter.Utf8ToCode(utf8Chars[i]) : 0;
        if (code == 0) return {};
        codes.push_back(code);
    }
    return codes;
}

}  // namespace

VELMORA_API VelmoraFilterHandle VelmoraCreateRecognitionFilterWithCategory(VelmoraRecognizerHandle engine,
                                                                           int category) {
    // The lambda's return type is spelled out because its branches differ: the failing Finish
    // yields std::nullptr_t, the other a handle.
    return Guarded<VelmoraFilterHandle>(nullptr, [&]() -> VelmoraFilterHandle {
        // The engine is only checked for null; a category filter needs no code conversion.
        if (!engine) return Finish(VELMORA_BAD_ARGUMENT, nullptr);
        // The filter is a plain heap object owned by the caller, who frees it with
        // VelmoraCloseRecognitionFilter.
        auto* filter = new RecognitionFilter{category, {}};
        return Finish(VELMORA_SUCCESS, ToHandle(filter));
    });
}

VELMORA_API VelmoraFilterHandle VelmoraCreateRecognitionFilterWithCharacters(VelmoraRecognizerHandle engine,
                                                                             const char* utf8Chars[], int count) {
    return Guarded<VelmoraFilterHandle>(nullptr, [&]() -> VelmoraFilterHandle {
        std::vector<std::uint16_t> codes;
        if (engine) codes = CodesOf(*ToEngine(engine), utf8Chars, count);
        // One test covers a null engine, which skipped the conversion above, as well as a null
        // array, a count below 1 and an entry without a code.
        if (codes.empty()) return Finish(VELMORA_BAD_ARGUMENT, nullptr);
        auto* filter = new RecognitionFilter{0, std::move(codes)};
        return Finish(VELMORA_SUCCESS, ToHandle(filter));
    });
}

VELMORA_API int VelmoraCloseRecognitionFilter(VelmoraFilterHandle filter) {
    return Guarded(VELMORA_BAD_ARGUMENT, [&] {
        if (!filter) return Finish(VELMORA_BAD_ARGUMENT);
        // Ends the handle's life: it must not be passed to another call afterwards. The call
        // leaves any context alone, so detaching is a separate step.
        delete ToFilter(filter);
        return Finish(VELMORA_SUCCESS);
    });
}

VELMORA_API int VelmoraAttachFilter(VelmoraContextHandle context, VelmoraFilterHandle filter) {
    if (!filter) return Finish(VELMORA_BAD_ARGUMENT);
    return OnContext(context, VELMORA_BAD_ARGUMENT, false, [&](RecognitionContext& c) {
        c.AttachFilter(ToFilter(filter));
        return VELMORA_SUCCESS;
    });
}

VELMORA_API int VelmoraDetachFilter(VelmoraContextHandle context) {
    // No filter handle is taken, since the filters are removed together rather than one by one.
    return OnContext(context, VELMORA_BAD_ARGUMENT, false, [](RecognitionContext& c) {
        c.DetachAllFilters();
        return VELMORA_SUCCESS;
    });
}

VELMORA_API int VelmoraAddBounding(VelmoraContextHandle context, int left, int top, int right, int bottom) {
    // The true asks for a usable engine, so boxes are refused with error 4 when the engine has
    // failed.
    return OnContext(context, VELMORA_BAD_ARGUMENT, true, [&](RecognitionContext& c) {
        c.AddBoundingBox(left, top, right, bottom);
        return VELMORA_SUCCESS;
    });
}

VELMORA_API int VelmoraClearBounding(VelmoraContextHandle context) {
    return OnContext(context, VELMORA_BAD_ARGUMENT, true, [](RecognitionContext& c) {
        c.ClearBoundingBoxes();
        return VELMORA_SUCCESS;
    });
}

VELMORA_API int VelmoraAddPoints(VelmoraContextHandle context, const InkPoint* points, int count) {
    // Null points with count 0 pass through to AddStroke. A null context skips this test and gets
    // the same error from OnContext.
    if (context && !points && count > 0) return Finish(VELMORA_BAD_ARGUMENT);
    return OnContext(context, VELMORA_BAD_ARGUMENT, false, [&](RecognitionContext& c) {
        c.AddStroke(points, count);
        return VELMORA_SUCCESS;
    });
}

VELMORA_API int VelmoraClear(VelmoraContextHandle context) {
    return OnContext(context, VELMORA_BAD_ARGUMENT, false, [](RecognitionContext& c) {
        c.Clear();
        return VELMORA_SUCCESS;
    });
}

VELMORA_API int VelmoraSetOneLineRecognition(VelmoraContextHandle context, int on) {
    return OnContext(context, VELMORA_BAD_ARGUMENT, false, [&](RecognitionContext& c) {
        c.SetOneLineRecognition(on != 0);
        return VELMORA_SUCCESS;
    });
}

VELMORA_API int VelmoraSetHeavySegmentation(VelmoraContextHandle context, int value) {
    return OnContext(context, VELMORA_BAD_ARGUMENT, false, [&](RecognitionContext& c) {
        c.SetHeavySegmentation(value == 1);
        return VELMORA_SUCCESS;
    });
}

VELMORA_API int VelmoraSetRecognitionCodes(VelmoraContextHandle context, const char* sjisText) {
    return OnContext(context, VELMORA_BAD_ARGUMENT, false, [&](RecognitionContext& c) {
        c.SetRecognitionCodes(sjisText);
        return VELMORA_SUCCESS;
    });
}

VELMORA_API int VelmoraSetInputLinePosition(VelmoraContextHandle context, int16_t top, int16_t bottom) {
    // The line must have a positive height: top 10 with bottom 10 is refused, top 10 with bottom
    // 11 is accepted.
    if (context && top >= bottom) return Finish(VELMORA_BAD_ARGUMENT);
    return OnContext(context, VELMORA_BAD_ARGUMENT, false, [&](RecognitionContext& c) {
        c.SetInputLinePosition(top, bottom);
        return VELMORA_SUCCESS;
    });
}

VELMORA_API int VelmoraSetGuideLines(VelmoraContextHandle context, int16_t first, int16_t second) {
    // Equal positions are refused too, so first must lie strictly below second in value.
    if (context && first >= second) return Finish(VELMORA_BAD_ARGUMENT);
    return OnContext(context, VELMORA_BAD_ARGUMENT, false, [&](RecognitionContext& c) {
        c.SetGuideLines(first, second);
        return VELMORA_SUCCESS;
    });
}

VELMORA_API void VelmoraRecognizeWithoutResult(VelmoraContextHandle context) {
    // The 0 only sets the result type; the recognizer's own return value is discarded and the last
    // error code is the only feedback.
    OnContext(context, 0, true, [](RecognitionContext& c) { return c.Recognize(); });
}

VELMORA_API RecognitionResult* VelmoraContextRecognize(VelmoraContextHandle context) {
    return OnContext<RecognitionResult*>(context, nullptr, true, [](RecognitionContext& c) {
        // Must come before the fetch below, which hands out the blocks of this run. The value it
        // returns is not passed on, so success here means that nothing threw.
        c.Recognize();
        return c.GetCharacterBlocks();
    });
}

VELMORA_API RecognitionResult* VelmoraGetCharacterBlock(VelmoraContextHandle context) {
    return OnContext<RecognitionResult*>(context, nullptr, true,
                                         [](RecognitionContext& c) { return c.GetCharacterBlocks(); });
}

VELMORA_API const char* VelmoraGetSegmentationResult(VelmoraContextHandle context) {
    // Neither this return nor a normal result touches the last error code; only an exception sets
    // it.
    if (!context) return nullptr;
    return Guarded<const char*>(nullptr, [&] { return ToContext(context)->GetSegmentationResult(); });
}

VELMORA_API int VelmoraOneCharacterRecognize(VelmoraContextHandle context, char* texts[], double scores[], int count) {
    // The arrays must have kCandidateCount slots even when fewer candidates are expected, since
    // the loop below may fill that many.
    if (!context || !texts || !scores || count < kCandidateCount) return Finish(VELMORA_BAD_ARGUMENT, 0);
    return Guarded(0, [&] {
        const TextResult* result = ToContext(context)->RecognizeOneCharacter();
        int copied = 0;
        // An empty result leaves copied at 0 and still ends in success, so 0 with VELMORA_SUCCESS
        // means no candidates, while 0 with error 4 means a refused call.
        if (result->count > 0 && result->first) {
            const CharacterResult& first = *result->first;
            // A zero code ends the candidate list early: two codes followed by 0 give a return
            // value of 2. The bound is tested first so that codes is not read past its last slot.
            for (; copied < kCandidateCount && first.codes[copied] != 0; ++copied) {
                // Slots are checked as they are reached. If the third is null and there are three
                // candidates, the call returns 0 although the first two texts and scores have been
                // written.
                if (!texts[copied]) return Finish(VELMORA_BAD_ARGUMENT, 0);
                scores[copied] = first.scores[copied];
                // Copies at most four text bytes and the byte after them, so each caller buffer
                // needs room for 5. A three-byte UTF-8 character takes 4 bytes with its
                // terminator.
                std::memcpy(texts[copied], first.texts[copied], strnlen(first.texts[copied], 4) + 1);
            }
        }
        return Finish(VELMORA_SUCCESS, copied);
    });
}

VELMORA_API int VelmoraRegisterPrivateCharacter(VelmoraContextHandle context, int code, int value) {
    if (!context) return Finish(VELMORA_BAD_ARGUMENT);
    return Guarded(VELMORA_BAD_ARGUMENT, [&] {
        // A refusal gets its own code, apart from the bad-argument one, and the one-argument
        // Finish makes the returned value and the last error code agree.
        return Finish(ToContext(context)->RegisterPrivateCharacter(code, value) ? VELMORA_SUCCESS : VELMORA_REFUSED);
    });
}

VELMORA_API int VelmoraUnregisterPrivateCharacter(VelmoraContextHandle context, int code) {
    if (!context) return Finish(VELMORA_BAD_ARGUMENT);
    return Guarded(VELMORA_BAD_ARGUMENT, [&] {
        return Finish(ToContext(context)->UnregisterPrivateCharacter(code) ? VELMORA_SUCCESS : VELMORA_REFUSED);
    });
}

VELMORA_API int VelmoraGetPrivateCharacterCount(VelmoraContextHandle context) {
    // A count of 0 is ambiguous by itself; the last error code tells an empty list from a null
    // context.
    return OnContext(context, 0, false, [](RecognitionContext& c) { return c.GetPrivateCharacterCount(); });
}

VELMORA_API PrivateCharacterEntry* VelmoraGetOnePrivateCharacter(VelmoraContextHandle context, int index) {
    return OnContext<PrivateCharacterEntry*>(context, nullptr, false,
                                             [&](RecognitionContext& c) { return c.GetPrivateCharacter(index); });
}

VELMORA_API PrivateCharacterList* VelmoraGetPrivateCharacter(VelmoraContextHandle context) {
    return OnContext<PrivateCharacterList*>(context, nullptr, false,
                                            [](RecognitionContext& c) { return c.GetPrivateCharacterList(); });
}

VELMORA_API int VelmoraCharacterRegister(VelmoraContextHandle context, const char* utf8Chars[], int count) {
    if (!context || !utf8Chars || count < 1) return Finish(VELMORA_BAD_ARGUMENT);
    return Guarded(VELMORA_BAD_ARGUMENT, [&] {
        RecognitionContext& c = *ToContext(context);
        auto& converter = c.Engine().Lattice().CodeConverter();
        for (int i = 0; i < count; ++i) {
            const std::uint16_t code = utf8Chars[i] ? converter.Utf8ToCode(utf8Chars[i]) : 0;
            // Samples are registered one at a time and not rolled back: if the second of three
            // entries fails, the first stays registered and the third is never tried.
            if (code == 0 || !c.RegisterCharacterSample(code)) return Finish(VELMORA_BAD_ARGUMENT);
        }
        return Finish(VELMORA_SUCCESS);
    });
}

VELMORA_API int VelmoraNewCharacterRegister(VelmoraContextHandle context) {
    // Only validates the handle; the context itself is not changed.
    return Finish(context ? VELMORA_SUCCESS : VELMORA_BAD_ARGUMENT);
}

VELMORA_API int VelmoraRegisterString(VelmoraContextHandle context, const char* utf8Chars[], int count) {
    if (!context) return Finish(VELMORA_BAD_ARGUMENT);
    return Guarded(VELMORA_BAD_ARGUMENT, [&] {
        RecognitionContext& c = *ToContext(context);
        // The whole string is converted before anything is registered, so one bad entry leaves the
        // context as it was.
        const std::vector<std::uint16_t> codes = CodesOf(c.Engine(), utf8Chars, count);
        if (codes.empty()) return Finish(VELMORA_BAD_ARGUMENT);
        std::string word;
        for (std::uint16_t code : codes) {
            // RegisterWord takes text as bytes, so each code is split with its high byte first:
            // 0x82A0 becomes 0x82 followed by 0xA0.
            word.push_back(static_cast<char>(code >> 8));
            word.push_back(static_cast<char>(code & 0xFF));
        }
        c.RegisterWord(word.c_str());
        return Finish(VELMORA_SUCCESS);
    });
}
