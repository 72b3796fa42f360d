#include "DiscriminantProjection.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "Common/RowMatrix.h"
#include "ParallelFor.h"
#include "Common/SymmetricEigenSolver.h"

namespace velmora::modelbuilder {

namespace {

using Matrix = std::vector<double>;

constexpr int kScatterSlices = 16;

// Lower-triangular L with L L^T = a (n x n); raises when a is not positive definite.
Matrix Cholesky(const Matrix& a, int n) {
    Matrix l(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) {
            double sum = a[i * n + j];
            for (int k = 0; k < j; ++k) sum -= l[i * n + k] * l[j * n + k];
            if (i == j) {
                if (sum <= 0) throw std::runtime_error("within-class scatter is not positive definite");
                l[i * n + i] = std::sqrt(sum);
            } else {
                l[i * n + j] = sum / l[j * n + j];
            }
        }
    }
    return l;
}

// Solves L x = b in place (L lower triangular).
void ForwardSolve(const Matrix& l, int n, double* b) {
    for (int i = 0; i < n; ++i) {
        double sum = b[i];
        for (int k = 0; k < i; ++k) sum -= l[i * n + k] * b[k];
        b[i] = sum / l[i * n + i];
    }
}

// Solves L^T x = b in place.
void BackSolveTransposed(const Matrix& l, int n, double* b) {
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int k = i + 1; k < n; ++k) sum -= l[k * n + i] * b[k];
        b[i] = sum / l[i * n + i];
    }
}

}  // namespace

ScatterMatrices ComputeScatter(const FeatureTable& table, int classCount, int threads) {
    const int d = table.dimension;
    const int count = table.Count();
    if (d <= 0 || count == 0 || classCount <= 0 || table.values.size() != static_cast<std::size_t>(count) * d) {
        throw std::invalid_argument("feature table is empty or inconsistent");
    }
    std::vector<double> classMeans(static_cast<std::size_t>(classCount) * d, 0.0);
    std::vector<int> classSizes(static_cast<std::size_t>(classCount), 0);
    for (int s = 0; s < count; ++s) {
        const int c = table.labels[s];
        if (c < 0 || c >= classCount) throw std::invalid_argument("feature table label out of range");
        ++classSizes[c];
        const auto row = table.Row(s);
        for (int j = 0; j < d; ++j) classMeans[static_cast<std::size_t>(c) * d + j] += row[j];
    }
    ScatterMatrices result;
    result.mean.assign(d, 0.0);
    for (int c = 0; c < classCount; ++c) {
        if (classSizes[c] == 0) throw std::invalid_argument("a class without samples");
        for (int j = 0; j < d; ++j) {
            result.mean[j] += classMeans[static_cast<std::size_t>(c) * d + j];
            classMeans[static_cast<std::size_t>(c) * d + j] /= classSizes[c];
        }
    }
    for (auto& m : result.mean) m /= count;

    // Within-class scatter: the samples are cut into a fixed number of slices, whatever the
    // thread count; each slice is summed into its own upper triangle and the slices are added in
    // order, so the result is the same bit for bit however many threads share the work.
    const int slices = std::clamp(count / 256, 1, kScatterSlices);
    std::vector<Matrix> partial(static_cast<std::size_t>(slices));
    std::vector<std::vector<double>> centred(static_cast<std::size_t>(tools::WorkerCount(slices, threads)),
                                             std::vector<double>(d));
    tools::ParallelFor(slices, threads, [&](std::size_t slice, int worker) {
        Matrix& sum = partial[slice];
        sum.assign(static_cast<std::size_t>(d) * d, 0.0);
        std::vector<double>& own = centred[worker];
        const int first = static_cast<int>(static_cast<long long>(count) * slice / slices);
        const int last = static_cast<int>(static_cast<long long>(count) * (slice + 1) / slices);
        for (int s = first; s < last; ++s) {
            const auto row = table.Row(s);
            const double* mean = classMeans.data() + static_cast<std::size_t>(table.labels[s]) * d;
            for (int j = 0; j < d; ++j) own[j] = row[j] - mean[j];
            for (int i = 0; i < d; ++i) {
                const double ci = own[i];
                if (ci == 0) continue;
                double* out = sum.data() + static_cast<std::size_t>(i) * d;
                for (int j = i; j < d; ++j) out[j] += ci * own[j];
            }
        }
    });

    result.within.assign(static_cast<std::size_t>(d) * d, 0.0);
    for (const auto& p : partial)
        for (std::size_t i = 0; i < p.size(); ++i) result.within[i] += p[i];
    result.between.assign(static_cast<std::size_t>(d) * d, 0.0);
    std::vector<double> offset(d);
    for (int c = 0; c < classCount; ++c) {
        for (int j = 0; j < d; ++j) offset[j] = classMeans[static_cast<std::size_t>(c) * d + j] - result.mean[j];
        for (int i = 0; i < d; ++i)
            for (int j = i; j < d; ++j)
                result.between[static_cast<std::size_t>(i) * d + j] += classSizes[c] * offset[i] * offset[j];
    }
    for (int i = 0; i < d; ++i) {
        for (int j = i; j < d; ++j) {
            const std::size_t upper = static_cast<std::size_t>(i) * d + j, lower = static_cast<std::size_t>(j) * d + i;
            result.within[upper] /= count;
            result.between[upper] /= count;
            result.within[lower] = result.within[upper];
            result.between[lower] = result.between[upper];
        }
    }
    return result;
}

ProjectionMatrix TrainDiscriminantProjection(const FeatureTable& table, int classCount,
                                             const DiscriminantSettings& settings) {
    const int d = table.dimension;
    if (settings.rows <= 0 || settings.rows > d || d < 2) throw std::invalid_argument("projection rows out of range");
    ScatterMatrices scatter = ComputeScatter(table, classCount, settings.threads);

    double trace = 0;
    for (int i = 0; i < d; ++i) trace += scatter.within[static_cast<std::size_t>(i) * d + i];
    const double ridge = std::max(settings.ridge * trace / d, 1e-9);
    for (int i = 0; i < d; ++i) scatter.within[static_cast<std::size_t>(i) * d + i] += ridge;
    const Matrix l = Cholesky(scatter.within, d);

    // M = L^-1 B L^-T: first A = L^-1 B column by column (B is symmetric, so its rows serve),
    // then M = L^-1 A^T.
    Matrix a(static_cast<std::size_t>(d) * d);
    std::vector<double> column(d);
    for (int j = 0; j < d; ++j) {
        for (int i = 0; i < d; ++i) column[i] = scatter.between[static_cast<std::size_t>(j) * d + i];
        ForwardSolve(l, d, column.data());
        for (int i = 0; i < d; ++i) a[static_cast<std::size_t>(i) * d + j] = column[i];
    }
    RowMatrix<double> m = SymmetricEigenSolver<double>::AllocateMatrix(d);
    for (int j = 0; j < d; ++j) {
        for (int i = 0; i < d; ++i) column[i] = a[static_cast<std::size_t>(j) * d + i];
        ForwardSolve(l, d, column.data());
        for (int i = 0; i < d; ++i) m[i][j] = column[i];
    }
    // Centred rows: every row w must give w . mean = 0, so that the projected means of all
    // components lie in one range about 0 (the dictionaries quantise every component with one
    // byte offset and scale). In the whitened space w = L^-T v this is v . u = 0 with
    // u = L^-1 mean, so M is taken on the complement of u: M' = P M P, P = I - u u^T / |u|^2.
    std::vector<double> u = scatter.mean;
    ForwardSolve(l, d, u.data());
    double norm = 0;
    for (double x : u) norm += x * x;
    if (norm > 0) {
        for (auto& x : u) x /= std::sqrt(norm);
        std::vector<double> mu(d, 0.0);  // M u
        for (int i = 0; i < d; ++i)
            for (int j = 0; j < d; ++j) mu[i] += m[i][j] * u[j];
        double umu = 0;
        for (int i = 0; i < d; ++i) umu += u[i] * mu[i];
        for (int i = 0; i < d; ++i)
            for (int j = 0; j < d; ++j) m[i][j] += -u[i] * mu[j] - mu[i] * u[j] + umu * u[i] * u[j];
    }
    for (int i = 0; i < d; ++i)
        for (int j = i + 1; j < d; ++j) m[i][j] = m[j][i] = 0.5 * (m[i][j] + m[j][i]);

    RowMatrix<double> vectors(settings.rows, d);
    std::vector<double> values(static_cast<std::size_t>(settings.rows));
    SymmetricEigenSolver<double>::Solve(m, d, vectors, values.data(), settings.rows);

    ProjectionMatrix projection;
    projection.rows = settings.rows;
    projection.columns = d;
    projection.values.resize(static_cast<std::size_t>(settings.rows) * d);
    for (int r = 0; r < settings.rows; ++r) {
        std::vector<double> w(vectors[r], vectors[r] + d);
        BackSolveTransposed(l, d, w.data());  // w^T S_w w = 1
        std::copy(w.begin(), w.end(), projection.values.begin() + static_cast<std::ptrdiff_t>(r) * d);
    }

    // One scale for all rows: the within-class deviation, unless a projected value (of a spread
    // subset of the table) would exceed the largest allowed magnitude.
    double largest = 0;
    const int stride = std::max(1, table.Count() / 20000);  // a spread subset is enough to size
    for (int s = 0; s < table.Count(); s += stride) {
        const auto row = table.Row(s);
        for (int r = 0; r < settings.rows; ++r) {
            const double* w = projection.Row(r);
            double sum = 0;
            for (int j = 0; j < d; ++j) sum += w[j] * row[j];
            largest = std::max(largest, std::fabs(sum));
        }
    }
    double scale = settings.withinDeviation;
    if (largest * scale > settings.largestValue) scale = settings.largestValue / largest;
    for (auto& v : projection.values) v *= scale;
    return projection;
}

}  // namespace velmora::modelbuilder
