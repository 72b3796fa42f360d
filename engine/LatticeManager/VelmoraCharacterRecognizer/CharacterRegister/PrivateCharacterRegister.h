#pragma once
// Teaches the one-character recognizer new characters from one handwritten sample each: the
// sample becomes 301 training patterns (DistortionGenerator), each offline dictionary gets a
// prototype learnt from them, the online model a class without templates that keeps the online
// and offline class numbers in step, and registered private characters (Shift-JIS user area)
// are kept with their user value in "ja_JP_w_privateCharacter.res". Every registration either
// completes in the models and the file or is taken back.
//
// The models are the one-character recognizer's (not owned). Model files are rewritten in the
// resource directory through temporary files and renames.
#include <cstdint>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterClassFilter.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/DistortionGenerator.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/PrivateCharacterFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/RawPointList.h"
#include "VelmoraRecognizer.h"

namespace velmora {

class MRFOnlineRecognizer;
class MQDFOfflineRecognizer;

class PrivateCharacterRegister {
public:
    // Reads the private-character file of the resource directory; the register is failed when
    // it cannot be opened. A broken file raises ModelFileError.
    PrivateCharacterRegister(MRFOnlineRecognizer* online, MQDFOfflineRecognizer* offline);
    PrivateCharacterRegister(const PrivateCharacterRegister&) = delete;
    PrivateCharacterRegister& operator=(const PrivateCharacterRegister&) = delete;

    bool HasFailed() const { return failed_; }
    const std::vector<PrivateCharacterSample>& Characters() const { return characters_; }
    const PrivateUserValues& UserValues() const { return userValues_; }

    // The list as the exported interface hands it out; valid until the next change of the list.
    PrivateCharacterList* GetRegisteredList() { return &listRecord_; }

    // A private character with the user value (the category that admits it).
    bool Register(const RawPointList& sample, int code, int userValue);
    // An ordinary character new to the models, with its packed UTF-8 bytes; not kept in the file.
    bool RegisterNew(const RawPointList& sample, int utf8Bytes, int code);
    // Further offline prototypes for the existing class of code.
    bool RegisterSample(const RawPointList& sample, int code);
    // True, with nothing changed, for a private code that is not registered.
    bool Unregister(int code);

    // After the models were restricted to a character set: keeps the entries whose class
    // survived, in class-index order; the list stays as it was when none did.
    void RebuildList();
    // directory ends in '/'. False when failed or the file cannot be written.
    bool WriteFile(const char* directory) const;

private:
    enum class Addition { NewClass, NewClassWithUtf8, MorePrototypes };

    bool MakeTrainingPatterns(const RawPointList& sample, std::vector<CharacterPattern>& patterns) const;
    bool AddOffline(const std::vector<CharacterPattern>& patterns, Addition kind, std::int32_t utf8,
                    std::uint16_t code);
    bool AddOnline(std::uint16_t code);
    bool RemoveOnline(std::uint16_t code);
    bool WriteList(const std::vector<PrivateCharacterSample>& list) const;
    void ListChanged();

    DistortionGenerator generator_;
    MRFOnlineRecognizer* online_;
    MQDFOfflineRecognizer* offline_;
    std::vector<PrivateCharacterSample> characters_;
    PrivateUserValues userValues_{};
    bool failed_ = true;

    // The exported records of characters_ (their points point into characters_).
    std::vector<std::vector<StrokePoints>> strokeRecords_;
    std::vector<PrivateCharacterEntry> entryRecords_;
    PrivateCharacterList listRecord_{nullptr, 0};
};

// The sample's strokes as the register keeps them: a new stroke at every stroke start.
std::vector<std::vector<InkPoint>> SampleStrokes(const RawPointList& sample);

}  // namespace velmora
