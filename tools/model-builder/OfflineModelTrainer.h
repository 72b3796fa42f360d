#pragma once
// Trains the offline recognizer's models from the collected features: the two discriminant
// projections, one MQDF prototype per class for the fine dictionary (with the prototype function
// that registration uses), the class means of the three coarse dictionaries on prefixes of the
// projected vectors, and the common residual variance delta by the dictionaries' own rule.
#include "FeatureCollector.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/MqdfPrototype.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineModelFiles.h"

namespace velmora::modelbuilder {

struct OfflineTrainingSettings {
    int fineDimension = 160;            // rows of DimCompression; the fine dictionary's D
    int coarseDimension = 48;           // prefix of those rows for the Coarse dictionary
    int secondaryDimension = 100;       // rows of DimCompressionC; the CoarseDC dictionary's D
    int secondaryCoarseDimension = 32;  // prefix for the CoarseC dictionary
    int eigenvectors = kRegisteredEigenvectorCount;
    int deltaCandidates = 20;  // classes per held-out sample rescored when measuring them
    // Every fine-dictionary distance's quadratic terms times this: eigenvalues and residual
    // variances are stored divided by it (delta by the rule follows them); the log-determinants all
    // move by the same amount. It sets how the fixed weights balance the offline score against the
    // online and structure scores: the boxed path's node weights count the online score about ten
    // times the offline one, and the offline classifier reads kanji better. At 3 the tracing check
    // read every group of the recognition report 0.1 to 0.3 points better than at 1, free lines
    // 3.0 % against 3.1 % and boxed lines 1.0 % against 1.1 %; the one-character call, whose fusion
    // counts the offline score more, 0.2 to 0.5 points worse (at 2.5 the check lost katakana, at
    // 3.5 and above small kana and line speed). A registered character's prototype is the engine's
    // own, at scale 1.
    double distanceScale = 3.0;
    // The discriminant projections learn from KanjiVG's samples alone; font samples still make the
    // class prototypes. Font samples widen the classes the projections weigh. With hiragana and
    // kanji font samples on the standard set, kanji read 0.1 point better in both paths and
    // katakana no better than with the projections learnt from every sample, so it is off.
    bool projectionWithoutFonts = false;
    // A font sample nearer, in the projected space, to the KanjiVG mean of a class no font trains
    // than to its own class's stays out of the class prototypes: a typeface draws り and へ much as
    // a child writes リ and ヘ, and the font samples drew the hiragana's prototypes onto katakana
    // that had no font samples to hold their ground (the one-character call read リ as り). With
    // hiragana and kanji font samples it mended that リ but not レ read as し (a font's し lies
    // nearer し than レ and still draws し's mean towards レ); under two seeds the call read
    // katakana at 97.1 and 97.5 % for the default's 97.3 and 97.4 %, so it is off.
    bool leaveFontSamplesNearUntrained = false;
    // A class's total variance, which sets the dictionary's common residual variance delta by the
    // rule, from its KanjiVG samples alone (the eigenvalues keep the font samples): the font
    // classes' wider spread raised delta for every class (15 % with the projections learnt without
    // fonts), and KanjiVG alone's models with that delta read katakana 0.2 points lower in the
    // tracing check. With the projections without fonts delta is KanjiVG alone's; the call still
    // read katakana lower (97.0 % for 97.3 %), so it is off.
    bool residualWithoutFonts = false;
    // The shared grids the images quantise on (the byte means' range of the fine and coarse
    // images, the fine image's eigenvector codebook) from the classes' prototypes of their KanjiVG
    // samples alone, so that font samples cannot move them: one font class that widened the range
    // re-rounded every class, those without font samples too. Without font samples it is the same
    // grid. A font-trained value beyond the grid takes its nearest end.
    bool gridWithoutFonts = false;
    // With leaveFontSamplesNearUntrained, a font sample stays only when its distance to its own
    // class's KanjiVG mean is at most this share of its distance to the nearest class no font
    // trains (1: nearer at all). Under 1 a kana's own small or large form (sameShapeAs) is not
    // counted: both learn the one shape, which only the size tells apart.
    double nearUntrainedMargin = 1.0;
    std::vector<int> sameShapeAs;  // per class: the class of its small or large form, or -1
    int threads = 2;
};

struct TrainedOfflineModel {
    OfflineModel model;      // the files' tables; the index is left to the caller (class list)
    double delta = 0;        // stored in the fine image: the rule's, from the residual variances
    double heldOutTop1 = 0;  // fine-stage top-1 of the held-out samples at that delta
    std::vector<int> fontSamplesLeftOut;  // per class: font samples kept out of its prototypes
    // With gridWithoutFonts: the components that lay beyond their grid and took its end, of the
    // fine means, the three coarse images' means and the fine eigenvectors.
    std::size_t fineMeansOffGrid = 0, coarseMeansOffGrid = 0, eigenvectorsOffGrid = 0;
};

// training and heldOut hold the samples of classes 0..classCount-1 (every class at least two
// training samples), grouped by class in class order.
TrainedOfflineModel TrainOfflineModel(const CollectedFeatures& training, const CollectedFeatures& heldOut,
                                      int classCount, const OfflineTrainingSettings& settings, ProgressBar& progress);

// Marks (1) the font rows of a table grouped by class whose distance to the mean of their own
// class's KanjiVG rows is more than `margin` times their distance to the mean of the KanjiVG rows
// of a class without font rows (at margin 1: that lie nearer to such a class). Nothing is marked
// when every class has font rows. sameShapeAs (per class, or empty) names for a class the one
// class without font rows that is not counted against its rows (-1: none).
std::vector<std::uint8_t> FontRowsNearUntrainedClasses(const FeatureTable& projected,
                                                       const std::vector<std::uint8_t>& fromFont, int classCount,
                                                       int threads, double margin = 1.0,
                                                       const std::vector<int>& sameShapeAs = {});

// The projected vectors of a feature table (first `rows` rows of the matrix) as the engine
// computes them.
FeatureTable ProjectTable(const FeatureTable& features, const CompressionMatrix& matrix, int rows);

}  // namespace velmora::modelbuilder
