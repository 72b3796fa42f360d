#pragma once
// Teaches the one-character recognizer new characters from one handwritten sample each: the
// sample becomes 301 training patterns (DistortionGenerator), each offline dictionary gets a
// prototype learnt from them, the online model a class numbered like the offline one with one
// template made from the sample itself (SampleTemplate.h), and registered private characters
// (Shift-JIS user area) are kept with their user value in "ja_JP_w_privateCharacter.res". Every
// registration either completes in the models and the file or is taken back.
//
// The models are the one-character recognizer's (not owned). Model files are rewritten in the
// resource directory through temporary files and renames; the online class map and the template
// image are rewritten together, so that the next start reads the classes and templates that the
// registrations and removals left. A map from an earlier run may name classes beyond the image
// (characters registered while the image was not rewritten): the register gives them their
// template from the kept sample in memory when it is made.
#include <cstdint>
#include <span>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterClassFilter.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/DistortionGenerator.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/PrivateCharacterFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineClassMap.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"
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
    // survived, in class-index order; the list stays as it was when none did. From then on every
    // registration and removal is refused: it would write the restricted models over the model
    // files of the resource directory. (Restricting again starts from a new register.)
    void RebuildList();
    // directory ends in '/'. False when failed or the file cannot be written.
    bool WriteFile(const char* directory) const;

private:
    enum class Addition { NewClass, NewClassWithUtf8, MorePrototypes };

    bool MakeTrainingPatterns(const CharacterPattern& pattern, std::vector<CharacterPattern>& patterns) const;
    bool AddOffline(const std::vector<CharacterPattern>& patterns, Addition kind, std::int32_t utf8,
                    std::uint16_t code);
    // A class for code with the sample's template (none when the sample cannot make one).
    bool AddOnline(std::uint16_t code, const CharacterPattern& sample);
    bool RemoveOnline(std::uint16_t code);
    // The online classes as the image writer takes them, at least `count` of them: records that
    // the map names beyond the image come in as classes without templates, with their offline code.
    std::vector<OnlineClassTemplates> OnlineClassesUpTo(std::size_t count) const;
    std::vector<std::vector<TemplatePoint>> SampleTemplates(const CharacterPattern& sample, std::uint16_t code) const;
    // Writes the class map and the template image of `classes`, then uses both; when either file
    // cannot be written, the files and the model stay as they were and the result is false.
    bool SaveOnlineModel(const OnlineClassMap& map, std::span<const OnlineClassTemplates> classes);
    // Registered characters whose online class has no template (an earlier run's registration)
    // get the template of their kept sample, in memory only.
    void GiveTemplatesToEarlierRegistrations();
    bool WriteList(const std::vector<PrivateCharacterSample>& list) const;
    void ListChanged();

    DistortionGenerator generator_;
    MRFOnlineRecognizer* online_;
    MQDFOfflineRecognizer* offline_;
    std::vector<PrivateCharacterSample> characters_;
    PrivateUserValues userValues_{};
    bool failed_ = true;
    bool modelsRestricted_ = false;

    // The exported records of characters_ (their points point into characters_).
    std::vector<std::vector<StrokePoints>> strokeRecords_;
    std::vector<PrivateCharacterEntry> entryRecords_;
    PrivateCharacterList listRecord_{nullptr, 0};
};

// The sample's strokes as the register keeps them: a new stroke at every stroke start.
std::vector<std::vector<InkPoint>> SampleStrokes(const RawPointList& sample);

}  // namespace velmora
