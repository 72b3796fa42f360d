#pragma once
// The statistical prototype of one class of the offline dictionaries, learnt from the class's
// compressed feature vectors: the mean, the leading eigenpairs of the covariance and the total
// variance, in the dictionaries' fixed-point units. Registration of a character and the offline
// model builder make their prototypes with this one function, so both give the same numbers.
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

constexpr int kRegisteredEigenvectorCount = 10;

struct MqdfPrototype {
    std::vector<std::int16_t> mean;          // D values, feature value x 10
    std::vector<std::int32_t> eigenvalues;   // k values, x 100, descending
    std::vector<std::int16_t> eigenvectors;  // k x D, eigenvector by eigenvector, components x 1000
    std::int32_t residual = 0;               // total variance x 100
};

// samples: count vectors of dimension values each, one after the other. The mean is taken in
// single precision; the covariance and the total variance (sum of squared deviations over every
// sample and dimension, divided by count - 1) in double precision; the k largest eigenpairs come
// from the symmetric eigen-solver. Each value converts as trunc(value x factor + 0.5), limited to
// the range of its integer type. Raises std::invalid_argument unless count >= 2,
// 2 <= dimension, 0 <= k <= dimension and samples holds count x dimension values.
MqdfPrototype MakeMqdfPrototype(std::span<const std::int16_t> samples, int count, int dimension,
                                int k = kRegisteredEigenvectorCount);

}  // namespace velmora
