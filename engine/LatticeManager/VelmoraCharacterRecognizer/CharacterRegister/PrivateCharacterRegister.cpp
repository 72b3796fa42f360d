/*
 * Adds characters to the offline dictionaries and the online model in step and keeps the private
 * ones in a list and a file. Register and RegisterNew distort the sample into training patterns,
 * add the offline class first, then the online class, whose number is derived from the offline
 * index; Register writes the list last, and a failing step takes back the earlier ones. New lists
 * and maps are built as copies and replace the members only once they are on disk. Every change of
 * the list ends in ListChanged, because the exported records point into it.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/PrivateCharacterRegister.h"

#include <algorithm>
#include <array>
#include <string>

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "Common/ResourceDirectory.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/MqdfPrototype.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/MRFOnlineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/SampleTemplate.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/StrokePointList.h"

namespace velmora {
namespace {

// The prototype mean area holds this many feature values; larger dictionaries are refused.
constexpr int kMaxPrototypeDimension = 300;

// AddOffline relies on this order: the first two dictionaries take their samples from the primary
// vector, the last two from secondary vectors, and Fine comes first so that its refusal can end
// the loop before another dictionary has grown.
constexpr std::array<OfflineDictionary, 4> kDictionaries = {OfflineDictionary::Fine, OfflineDictionary::Coarse,
                                                            OfflineDictionary::CoarseC, OfflineDictionary::CoarseDC};

// Takes the code as int, before it is narrowed to 16 bits: 0x1F040 is refused here instead of
// wrapping round to 0xF040.
bool IsPrivateCode(int code) { return code >= 0xF040 && code <= 0xF9FC && (code & 0xFF) != 0x7F; }

// The result points into list, so it holds only until that list is changed or replaced; with
// duplicate codes the first entry wins.
const PrivateCharacterSample* FindEntry(const std::vector<PrivateCharacterSample>& list, std::uint16_t code) {
    const auto it =
        std::find_if(list.begin(), list.end(), [code](const PrivateCharacterSample& s) { return s.code == code; });
    return it == list.end() ? nullptr : &*it;
}

// The class index of code when it lies inside the class-index tables, else -1.
int ClassIndexOf(std::uint16_t code) {
    // A negative result passes through unchanged, which is why callers test for a value below 0
    // and not for -1 alone.
    const int classIndex = SjisToClassIndex(code);
    return classIndex < kClassIndexCount ? classIndex : -1;
}

// A kept sample as the pattern that its registration was made from.
CharacterPattern PatternOfStrokes(const std::vector<std::vector<InkPoint>>& kept) {
    std::vector<Stroke> strokes(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) strokes[i].points = kept[i];
    std::vector<RawPoint> buffer;
    return BuildPattern(StrokesToPointList(strokes.data(), static_cast<int>(strokes.size()), buffer));
}

}  // namespace

std::vector<std::vector<InkPoint>> SampleStrokes(const RawPointList& sample) {
    std::vector<std::vector<InkPoint>> strokes;
    for (const RawPoint& point : sample.Points()) {
        // The second condition opens a stroke even when the first point is not marked as a start,
        // so back() always has an element. Start, point, point, start, point gives strokes of
        // three and two points.
        if (point.state == kRawPointStrokeStart || strokes.empty()) strokes.emplace_back();
        strokes.back().push_back(InkPoint{point.x, point.y});
    }
    return strokes;
}

PrivateCharacterRegister::PrivateCharacterRegister(MRFOnlineRecognizer* online, MQDFOfflineRecognizer* offline)
    : online_(online), offline_(offline) {
    auto samples = ReadPrivateCharacterFile(MakeResourcePath(kPrivateCharacterFileName));
    // failed_ keeps its initial true on this path, so registering, removing, rebuilding and
    // writing all refuse from then on. A file that can be read but holds no entries is not a
    // failure.
    if (!samples) return;
    characters_ = std::move(*samples);
    failed_ = false;
    ListChanged();
    GiveTemplatesToEarlierRegistrations();
}

// Collects the registered characters whose mapped online class is beyond the class list or has no
// template, then builds one new image for all of them. With 10 known classes and a character
// mapped to 12, count becomes 13: records 10 and 11 are filled in without templates and 12 gets
// the template of its kept strokes.
void PrivateCharacterRegister::GiveTemplatesToEarlierRegistrations() {
    if (online_->HasFailed() || !offline_->IsLoaded()) return;
    const OnlineClassMap& map = online_->FullClassMap();
    const std::vector<OnlineClass>& known = online_->Classes();
    std::vector<std::pair<std::size_t, const PrivateCharacterSample*>> missing;
    std::size_t count = known.size();
    for (const PrivateCharacterSample& entry : characters_) {
        const int classIndex = ClassIndexOf(entry.code);
        if (classIndex < 0 || map[classIndex] == kNoClass) continue;
        const auto number = static_cast<std::size_t>(map[classIndex]);
        if (number < known.size() && !known[number].templates.empty()) continue;
        // The stored pointer refers to an element of characters_, which must therefore not change
        // before the loop below has used it.
        missing.emplace_back(number, &entry);
        count = std::max(count, number + 1);
    }
    if (missing.empty()) return;
    std::vector<OnlineClassTemplates> classes = OnlineClassesUpTo(count);
    for (const auto& [number, entry] : missing)
        classes[number] =
            OnlineClassTemplates{entry->code, SampleTemplates(PatternOfStrokes(entry->strokes), entry->code)};
    online_->InstallImage(online_->BuildImage(classes), "the online model with the registered characters");
}

// Rebuilds all exported records, since a changed list may have moved the points they refer to. The
// chain runs from listRecord_ through entryRecords_ and strokeRecords_ to the points in
// characters_, so each level must be complete before the next one stores its address.
void PrivateCharacterRegister::ListChanged() {
    userValues_ = UserValuesOf(characters_);
    strokeRecords_.assign(characters_.size(), {});
    entryRecords_.assign(characters_.size(), PrivateCharacterEntry{});
    for (std::size_t i = 0; i < characters_.size(); ++i) {
        PrivateCharacterSample& sample = characters_[i];
        for (std::vector<InkPoint>& stroke : sample.strokes)
            strokeRecords_[i].push_back(
                StrokePoints{stroke.empty() ? nullptr : stroke.data(), static_cast<std::int32_t>(stroke.size())});
        // The address is taken only after the last push_back for this entry, as growth could move
        // the stroke records. The code keeps its bits but turns negative in the signed field:
        // 0xF040 is handed out as -4032.
        entryRecords_[i] = PrivateCharacterEntry{strokeRecords_[i].empty() ? nullptr : strokeRecords_[i].data(),
                                                 static_cast<std::int32_t>(strokeRecords_[i].size()),
                                                 static_cast<std::int16_t>(sample.code), sample.userValue};
    }
    listRecord_ = PrivateCharacterList{entryRecords_.empty() ? nullptr : entryRecords_.data(),
                                       static_cast<std::int32_t>(entryRecords_.size())};
}

// Replaces whatever patterns held with a fresh array for the generator to fill; a pattern without
// strokes is refused before that.
bool PrivateCharacterRegister::MakeTrainingPatterns(const CharacterPattern& pattern,
                                                    std::vector<CharacterPattern>& patterns) const {
    if (pattern.strokes.empty()) return false;
    patterns = DistortionGenerator::CreatePatternArray();
    return generator_.Generate(pattern, patterns);
}

bool PrivateCharacterRegister::Register(const RawPointList& sample, int code, int userValue) {
    if (failed_ || modelsRestricted_ || sample.Empty() || !IsPrivateCode(code)) return false;
    const auto sjis = static_cast<std::uint16_t>(code);
    // AddOnline would refuse such a code as well, but only after the offline dictionaries had been
    // extended.
    if (ClassIndexOf(sjis) < 0) return false;
    // A registered code is refused, not overwritten; it has to be unregistered before it can get a
    // new sample.
    if (FindEntry(characters_, sjis)) return false;
    const CharacterPattern pattern = BuildPattern(sample);
    std::vector<CharacterPattern> patterns;
    if (!MakeTrainingPatterns(pattern, patterns)) return false;
    // The offline class must exist before AddOnline runs, because that reads the class number from
    // the offline index.
    if (!AddOffline(patterns, Addition::NewClass, 0, sjis)) return false;
    if (!AddOnline(sjis, pattern)) {
        offline_->RemoveClassForCode(sjis);
        return false;
    }
    std::vector<PrivateCharacterSample> next = characters_;
    next.push_back(PrivateCharacterSample{SampleStrokes(sample), sjis, userValue});
    // The file comes last, so a failed write leaves characters_ untouched and only the two models
    // have to be undone. RemoveOnline consults the online map alone and can therefore follow the
    // offline removal.
    if (!WriteList(next)) {
        offline_->RemoveClassForCode(sjis);
        RemoveOnline(sjis);
        return false;
    }
    characters_ = std::move(next);
    ListChanged();
    return true;
}

// Neither the private range nor the list is involved here, so the models are all there is to undo.
// When AddOnline fails it has left the online model as it was, and removing the offline class is
// enough.
bool PrivateCharacterRegister::RegisterNew(const RawPointList& sample, int utf8Bytes, int code) {
    if (failed_ || modelsRestricted_ || sample.Empty()) return false;
    const auto sjis = static_cast<std::uint16_t>(code);
    const CharacterPattern pattern = BuildPattern(sample);
    std::vector<CharacterPattern> patterns;
    if (!MakeTrainingPatterns(pattern, patterns)) return false;
    if (!AddOffline(patterns, Addition::NewClassWithUtf8, utf8Bytes, sjis)) return false;
    if (!AddOnline(sjis, pattern)) {
        offline_->RemoveClassForCode(sjis);
        return false;
    }
    return true;
}

bool PrivateCharacterRegister::RegisterSample(const RawPointList& sample, int code) {
    if (failed_ || modelsRestricted_ || sample.Empty()) return false;
    const auto sjis = static_cast<std::uint16_t>(code);
    std::vector<CharacterPattern> patterns;
    if (!MakeTrainingPatterns(BuildPattern(sample), patterns)) return false;
    if (!AddOffline(patterns, Addition::MorePrototypes, 0, sjis)) return false;
    const int classIndex = ClassIndexOf(sjis);
    // The online model receives no template from a further sample; this only reports whether it
    // has a class for the code.
    return classIndex >= 0 && online_->FullClassMap()[classIndex] != kNoClass;
}

// Gathers the training vectors of each dictionary in one flat array, pattern after pattern (301
// patterns of dimension 100 make 30,100 values), learns one prototype from each array and adds it
// under the code.
bool PrivateCharacterRegister::AddOffline(const std::vector<CharacterPattern>& patterns, Addition kind,
                                          std::int32_t utf8, std::uint16_t code) {
    std::array<int, kDictionaries.size()> dimensions{};
    for (std::size_t d = 0; d < kDictionaries.size(); ++d) {
        dimensions[d] = offline_->Dictionary(kDictionaries[d]).GetDimension();
        // All dimensions are checked before the first addition, so a refusal here leaves every
        // dictionary as it was.
        if (dimensions[d] < 2 || dimensions[d] > kMaxPrototypeDimension) return false;
    }
    // The fine and the coarse samples are the leading values of one primary vector.
    if (dimensions[0] > offline_->PrimaryDimension() || dimensions[1] > offline_->PrimaryDimension()) return false;

    std::array<std::vector<std::int16_t>, kDictionaries.size()> samples;
    for (const CharacterPattern& pattern : patterns) {
        CharacterPattern primary = pattern;
        offline_->ComputePrimaryVector(primary);
        // The values are copied out at once, because the secondary computations below deliver
        // their results through the same CompressedVector call.
        const auto vector = offline_->CompressedVector();
        for (std::size_t d = 0; d < 2; ++d)
            samples[d].insert(samples[d].end(), vector.begin(), vector.begin() + dimensions[d]);
        // Each of these dictionaries needs its own projection to its own dimension, made from a
        // new copy of the pattern.
        for (std::size_t d = 2; d < kDictionaries.size(); ++d) {
            CharacterPattern secondary = pattern;
            offline_->ComputeSecondaryVector(secondary, dimensions[d]);
            const auto projected = offline_->CompressedVector();
            samples[d].insert(samples[d].end(), projected.begin(), projected.begin() + dimensions[d]);
        }
    }

    const int count = static_cast<int>(patterns.size());
    bool accepted = true;
    for (std::size_t d = 0; d < kDictionaries.size(); ++d) {
        const MQDFDictionary& dictionary = offline_->Dictionary(kDictionaries[d]);
        // A mean-layout dictionary keeps only the mean; its eigenpairs are computed but unused.
        const int k = dictionary.IsMeanLayout() ? std::min(kRegisteredEigenvectorCount, dimensions[d])
                                                : dictionary.EigenvectorCount();
        if (k > dimensions[d]) {
            accepted = false;
            continue;
        }
        const MqdfPrototype prototype = MakeMqdfPrototype(samples[d], count, dimensions[d], k);
        bool added = false;
        if (kind == Addition::MorePrototypes) {
            added = offline_->AddPrototypeForCode(kDictionaries[d], prototype.mean, prototype.eigenvalues,
                                                  prototype.eigenvectors, prototype.residual, code);
        } else if (kDictionaries[d] == OfflineDictionary::Fine) {
            added = kind == Addition::NewClassWithUtf8
                        ? offline_->AddFineClassWithUtf8(prototype.mean, prototype.eigenvalues, prototype.eigenvectors,
                                                         prototype.residual, utf8, code)
                        : offline_->AddFineClass(prototype.mean, prototype.eigenvalues, prototype.eigenvectors,
                                                 prototype.residual, code);
        } else {
            added = offline_->AddCoarseClass(kDictionaries[d], prototype.mean, prototype.eigenvalues,
                                             prototype.eigenvectors, prototype.residual, code);
        }
        // Without the fine class the code has no class of its own yet (or an existing one that
        // must not be touched): nothing to take back.
        if (!added && kind != Addition::MorePrototypes && kDictionaries[d] == OfflineDictionary::Fine) return false;
        accepted = accepted && added;
    }
    // A new class is kept only if all four dictionaries took it; otherwise it is removed by its
    // code. For MorePrototypes that removal would take the existing class with it, so prototypes
    // already added stay.
    if (!accepted && kind != Addition::MorePrototypes) offline_->RemoveClassForCode(code);
    return accepted;
}

bool PrivateCharacterRegister::AddOnline(std::uint16_t code, const CharacterPattern& sample) {
    const int classIndex = ClassIndexOf(code);
    // A code that already has an online class is refused, so its record and map entry are not
    // replaced.
    if (classIndex < 0 || online_->FullClassMap()[classIndex] != kNoClass) return false;
    // The new class takes the offline class number of the code, so both models number it alike
    // also when earlier registrations left mapped classes beyond the online class list.
    const int offlineClass = offline_->Index().classIndexMap[classIndex];
    // The larger value keeps the number from falling on an existing record: with 100 online
    // classes, offline number 103 gives 103, while offline number 90 gives 100.
    const int number = std::max(offlineClass, static_cast<int>(online_->Classes().size()));
    if (number >= kMaxOnlineClasses) return false;
    OnlineClassMap next = online_->FullClassMap();
    next[classIndex] = static_cast<std::int16_t>(number);
    // Since number is not below the current class count, the list is padded to exactly that length
    // and the push_back lands at index number, where the map entry points.
    std::vector<OnlineClassTemplates> classes = OnlineClassesUpTo(static_cast<std::size_t>(number));
    classes.push_back(OnlineClassTemplates{code, SampleTemplates(sample, code)});
    return SaveOnlineModel(next, classes);
}

bool PrivateCharacterRegister::RemoveOnline(std::uint16_t code) {
    const int classIndex = ClassIndexOf(code);
    if (classIndex < 0) return false;
    const int removed = online_->FullClassMap()[classIndex];
    if (removed == kNoClass) return false;
    // The classes behind the removed one move one number down in the map and in the image alike,
    // as they do in the offline index.
    OnlineClassMap next = online_->FullClassMap();
    next[classIndex] = kNoClass;
    // With class 5 removed, 6 becomes 5 and 7 becomes 6, while 0 to 4 stay. Without this the map
    // would point one record too far after the erase.
    for (std::int16_t& entry : next)
        if (entry > removed) --entry;
    std::vector<OnlineClassTemplates> classes = online_->ClassTemplates();
    // The map may name a class beyond the image; then there is no record to erase and only the map
    // changes.
    if (static_cast<std::size_t>(removed) < classes.size()) classes.erase(classes.begin() + removed);
    return SaveOnlineModel(next, classes);
}

// Pads but does not shorten: a list already longer than count is returned whole. The current size
// is the number of the record about to be added, and the offline index supplies its code.
std::vector<OnlineClassTemplates> PrivateCharacterRegister::OnlineClassesUpTo(std::size_t count) const {
    std::vector<OnlineClassTemplates> classes = online_->ClassTemplates();
    while (classes.size() < count)
        classes.push_back(OnlineClassTemplates{offline_->ClassToCode(static_cast<int>(classes.size())), {}});
    return classes;
}

// An empty result means that the sample yields no template; the class is still created, with an
// empty template list.
std::vector<std::vector<TemplatePoint>> PrivateCharacterRegister::SampleTemplates(const CharacterPattern& sample,
                                                                                  std::uint16_t code) const {
    std::vector<TemplatePoint> points =
        TemplateFromSample(OnlineFeatureRecords(sample), IsKanjiCode(code), online_->Parameters(), online_->Classes());
    if (points.empty()) return {};
    return {std::move(points)};
}

// The image is built before either file is touched, then the map is written, then the image, and
// the model in memory changes last. The map passed in must be a separate copy, as the model's own
// map still has to supply the previous state.
bool PrivateCharacterRegister::SaveOnlineModel(const OnlineClassMap& map,
                                               std::span<const OnlineClassTemplates> classes) {
    const std::string mapPath = MakeResourcePath(kOnlineClassMapFileName);
    const std::string imagePath = ModelImagePath(MakeResourcePath(kOnlineTemplateFileName));
    std::vector<std::uint8_t> image = online_->BuildImage(classes);
    const OnlineClassMap previous = online_->FullClassMap();
    if (!WriteOnlineClassMap(mapPath, map)) return false;
    if (!WriteFileAtomically(imagePath, image)) {
        // The map on disk already describes the new classes at this point, so the previous one is
        // written back to match the image that was not replaced.
        WriteOnlineClassMap(mapPath, previous);
        return false;
    }
    online_->FullClassMap() = map;
    online_->InstallImage(std::move(image), imagePath);
    return true;
}

bool PrivateCharacterRegister::Unregister(int code) {
    if (failed_ || !IsPrivateCode(code)) return false;
    const auto sjis = static_cast<std::uint16_t>(code);
    // This comes before the test for restricted models, so an unregistered private code gives true
    // even after RebuildList.
    if (!FindEntry(characters_, sjis)) return true;
    if (modelsRestricted_) return false;
    if (!offline_->RemoveClassForCode(sjis)) return false;
    if (!RemoveOnline(sjis)) return false;
    std::vector<PrivateCharacterSample> next = characters_;
    std::erase_if(next, [sjis](const PrivateCharacterSample& s) { return s.code == sjis; });
    if (!WriteList(next)) return false;
    characters_ = std::move(next);
    ListChanged();
    return true;
}

// Walks the private class indices, turns each surviving online class number into a code through
// the offline model, and looks that code up in the list. This depends on both models numbering
// their classes alike.
void PrivateCharacterRegister::RebuildList() {
    if (failed_) return;
    // Set before the early return below, so the refusal also holds when no entry survived and the
    // list stays unchanged.
    modelsRestricted_ = true;
    std::vector<PrivateCharacterSample> kept;
    const OnlineClassMap& full = online_->FullClassMap();
    for (int index = kFirstPrivateClassIndex; index < kClassIndexCount; ++index) {
        if (full[index] == kNoClass) continue;
        if (const PrivateCharacterSample* entry = FindEntry(characters_, offline_->ClassToCode(full[index])))
            kept.push_back(*entry);
    }
    if (kept.empty()) return;
    characters_ = std::move(kept);
    ListChanged();
}

// An empty resource path counts as a failed write, which makes Register undo its additions.
bool PrivateCharacterRegister::WriteList(const std::vector<PrivateCharacterSample>& list) const {
    const std::string path = MakeResourcePath(kPrivateCharacterFileName);
    return !path.empty() && WritePrivateCharacterFile(path, list);
}

// The directory and the file name are joined without a separator. Restricted models do not prevent
// this call: after RebuildList it writes the entries that were kept.
bool PrivateCharacterRegister::WriteFile(const char* directory) const {
    if (failed_ || !directory) return false;
    return WritePrivateCharacterFile(std::string(directory) + kPrivateCharacterFileName, characters_);
}

}  // namespace velmora
