/*
 * Moves the trained tables between the model image's byte stream and their in-memory vectors. The
 * stream carries no counts or tags: position in it alone tells which table a value belongs to, so
 * the read and write helpers must visit tables and fields in the same order. Both directions go
 * through one helper per table kind, combined per parameter set.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineParameters.h"

namespace velmora {
namespace {

void ReadMeans(ByteCursor& cursor, std::vector<MeanEntry>& means) {
    // The loop length is the size the vector was constructed with, so the tables must already have
    // their fixed sizes before reading.
    for (auto& mean : means) {
        mean.x = cursor.Read<std::int16_t>("mean table");
        mean.y = cursor.Read<std::int16_t>("mean table");
    }
}

void ReadForms(ByteCursor& cursor, std::vector<GaussianForm>& forms) {
    for (auto& form : forms) {
        form.f0 = cursor.Read<float>("form table");
        form.f1 = cursor.Read<float>("form table");
        form.f2 = cursor.Read<float>("form table");
        form.f3 = cursor.Read<float>("form table");
    }
}

void ReadSet(ByteCursor& cursor, OnlineParameterSet& set) {
    ReadMeans(cursor, set.positionMeans);
    ReadForms(cursor, set.positionForms);
    ReadMeans(cursor, set.pairMeans);
    ReadForms(cursor, set.pairForms);
}

void WriteMeans(ByteWriter& writer, const std::vector<MeanEntry>& means) {
    for (const auto& mean : means) {
        writer.Write(mean.x);
        writer.Write(mean.y);
    }
}

void WriteForms(ByteWriter& writer, const std::vector<GaussianForm>& forms) {
    for (const auto& form : forms) {
        writer.Write(form.f0);
        writer.Write(form.f1);
        writer.Write(form.f2);
        writer.Write(form.f3);
    }
}

void WriteSet(ByteWriter& writer, const OnlineParameterSet& set) {
    // This order mirrors ReadSet; swapping two tables on one side alone would still give a block
    // of the right length, but with its values in the wrong tables.
    WriteMeans(writer, set.positionMeans);
    WriteForms(writer, set.positionForms);
    WriteMeans(writer, set.pairMeans);
    WriteForms(writer, set.pairForms);
}

}  // namespace

OnlineParameters ReadOnlineParameters(ByteCursor& cursor) {
    // Checks the whole block once, up front. Set A takes 1200 * (4 + 16) + 1000 * (4 + 16) = 44000
    // bytes, the transition rows 255 * 12 = 3060 and set B 2 * 255 * 20 = 10200, together 57260.
    cursor.Require(kParameterBlockSize, "parameter block");
    OnlineParameters parameters;
    ReadSet(cursor, parameters.setA);
    for (auto& row : parameters.transitions)
        for (auto& step : row.step) step = cursor.Read<float>("transition rows");
    ReadSet(cursor, parameters.setB);
    return parameters;
}

void WriteOnlineParameters(ByteWriter& writer, const OnlineParameters& parameters) {
    WriteSet(writer, parameters.setA);
    for (const auto& row : parameters.transitions)
        for (float step : row.step) writer.Write(step);
    WriteSet(writer, parameters.setB);
}

}  // namespace velmora
