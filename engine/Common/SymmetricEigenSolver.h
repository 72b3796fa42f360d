#pragma once
// Eigenpairs of a real symmetric matrix: Householder reduction to tridiagonal form with the
// reflections accumulated, then shifted QL-type steps built from Givens rotations that split the
// eigenvalues off from the top, one leading position at a time. One implementation serves double
// precision (the k largest pairs for the offline prototypes of registered characters) and single
// precision (every pair, for the total-least-squares line fit).
//
// Every threshold is the absolute 1e-6 of the model contract. Two guards keep the iteration sound:
// the 2 x 2 shift takes its discriminant as (a - d)^2 / 4 + c^2, which cannot go negative through
// rounding, and each leading position takes at most kMaxStepsPerPosition steps (in exact arithmetic
// the shifted steps converge cubically, so the cap only ends rounding-level stagnation).
#include <cmath>
#include <limits>
#include <vector>

#include "Common/RowMatrix.h"

namespace velmora {

template <typename Real>
class SymmetricEigenSolver {
public:
    static constexpr Real kThreshold = Real(1e-6);
    static constexpr int kMaxStepsPerPosition = 200;

    static RowMatrix<Real> AllocateMatrix(int n) { return SquareRowMatrix<Real>(n); }

    // The k largest eigenvalues of the n x n matrix a (unchanged; n >= 2, k <= n), in descending
    // order, into values; eigenvector i into row i of vectors (k x n). Returns their sum.
    static Real Solve(const RowMatrix<Real>& a, int n, RowMatrix<Real>& vectors, Real* values, int k) {
        RowMatrix<Real> w = Copy(a, n);
        RowMatrix<Real> v = AllocateMatrix(n);
        Decompose(w, n, v);
        return Select(w, v, n, k, values, [&](int i) { return vectors[i]; });
    }

    // Every eigenpair in descending order: eigenvector i as the n values from vectors[i * n].
    // Returns the sum of all eigenvalues.
    static Real SolveAll(const RowMatrix<Real>& a, int n, Real* values, Real* vectors) {
        RowMatrix<Real> w = Copy(a, n);
        RowMatrix<Real> v = AllocateMatrix(n);
        Decompose(w, n, v);
        return Select(w, v, n, n, values, [&](int i) { return vectors + static_cast<std::size_t>(i) * n; });
    }

    // Eigenvalues onto w's diagonal, eigenvector of w[i][i] in column i of v.
    static void Decompose(RowMatrix<Real>& w, int n, RowMatrix<Real>& v) {
        SetIdentity(v, n);
        Tridiagonalize(w, n, v);
        std::vector<Real> cumulative(static_cast<std::size_t>(n), Real(0));
        Real running = 0;
        for (int i = 0; i + 1 < n; ++i) {
            running += DeflateAt(w, n, i, v);
            cumulative[static_cast<std::size_t>(i)] = running;
        }
        cumulative[static_cast<std::size_t>(n - 1)] = w[n - 1][n - 1] + running;
        for (int i = 0; i < n; ++i) w[i][i] = cumulative[static_cast<std::size_t>(i)];
    }

    static void Tridiagonalize(RowMatrix<Real>& w, int n, RowMatrix<Real>& v) {
        std::vector<Real> x(static_cast<std::size_t>(n)), u(static_cast<std::size_t>(n)),
            p(static_cast<std::size_t>(n)), q(static_cast<std::size_t>(n));
        for (int i = 0; i + 2 < n; ++i) {
            for (int j = 0; j < n; ++j) x[static_cast<std::size_t>(j)] = w[i][j];
            if (HouseholderVector(x.data(), n, i, u.data()) == 1) continue;
            ApplyReflection(v, u.data(), n, i);
            MultiplyMatrixVector(w, u.data(), n, p.data());
            const Real kappa = Dot(u.data(), p.data(), n);
            for (int j = 0; j < n; ++j)
                q[static_cast<std::size_t>(j)] =
                    p[static_cast<std::size_t>(j)] - kappa * u[static_cast<std::size_t>(j)];
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c)
                    w[r][c] -= 2 * u[static_cast<std::size_t>(r)] * q[static_cast<std::size_t>(c)] +
                               2 * q[static_cast<std::size_t>(r)] * u[static_cast<std::size_t>(c)];
        }
    }

    // 1 when x beyond position i is all zero; else 0 and the unit reflection vector in v.
    static int HouseholderVector(const Real* x, int n, int i, Real* v) {
        Real sigma = 0;
        for (int j = i + 1; j < n; ++j) sigma += x[j] * x[j];
        if (sigma == 0) return 1;
        const Real d = std::sqrt(sigma);
        const Real a = x[i + 1];
        const Real sign = a < 0 ? Real(-1) : Real(1);
        const Real e = std::sqrt(2 * a * sign * d + 2 * sigma);
        for (int j = 0; j <= i; ++j) v[j] = 0;
        v[i + 1] = (a + sign * d) / e;
        for (int j = i + 2; j < n; ++j) v[j] = x[j] / e;
        return 0;
    }

    // m <- m (I - 2 v v^T), v being zero up to position i.
    static void ApplyReflection(RowMatrix<Real>& m, const Real* v, int n, int i) {
        for (int r = 0; r < n; ++r) {
            Real b = 0;
            for (int j = i + 1; j < n; ++j) b += v[j] * m[r][j];
            for (int j = i + 1; j < n; ++j) m[r][j] -= 2 * b * v[j];
        }
    }

    // Shifted steps until w[i][i + 1] is at most the threshold; returns the shift taken there.
    static Real DeflateAt(RowMatrix<Real>& w, int n, int i, RowMatrix<Real>& v) {
        Real shift = 0;
        for (int step = 0; std::fabs(w[i][i + 1]) > kThreshold && step < kMaxStepsPerPosition; ++step) {
            const Real mu = ShiftNearLeading(w[i][i], w[i][i + 1], w[i + 1][i + 1]);
            shift += mu;
            for (int j = i; j < n; ++j) w[j][j] -= mu;
            QrStep(w, n, i, v);
        }
        const Real a = w[i][i];
        if (std::fabs(a) > kThreshold) {
            for (int j = i; j < n; ++j) w[j][j] -= a;
            shift += a;
        }
        return shift;
    }

    // The eigenvalue of [[a, c], [c, d]] nearer to a (the larger one on a tie), computed without
    // cancellation: a + c^2 / (r + delta) or a - c^2 / (r - delta), delta = (a - d) / 2.
    static Real ShiftNearLeading(Real a, Real c, Real d) {
        const Real delta = (a - d) / 2;
        const Real r = std::hypot(delta, c);
        const Real denominator = r + std::fabs(delta);
        if (denominator == 0) return a;
        const Real correction = c * c / denominator;
        return delta >= 0 ? a + correction : a - correction;
    }

    // One step on rows and columns l..n-1 (w tridiagonal there); true when no rotation was needed.
    static bool QrStep(RowMatrix<Real>& w, int n, int l, RowMatrix<Real>& v) {
        const int m = n - l;  // size of the trailing block; local index t - l
        std::vector<Real> beta(static_cast<std::size_t>(n)), gamma(static_cast<std::size_t>(n));
        RowMatrix<Real> h = SquareRowMatrix<Real>(m);
        SetIdentity(h, m);
        beta[static_cast<std::size_t>(n - 1)] = w[n - 1][n - 1];
        gamma[static_cast<std::size_t>(n - 2)] = w[n - 1][n - 2];
        bool rotated = false;
        for (int t = n - 2; t >= l; --t) {
            const Real d = w[t][t];
            const Real u = w[t + 1][t];
            const Real g = beta[static_cast<std::size_t>(t) + 1];
            if (std::fabs(u) < kThreshold) {
                beta[static_cast<std::size_t>(t)] = d;
                if (t > l) gamma[static_cast<std::size_t>(t) - 1] = w[t][t - 1];
                continue;
            }
            rotated = true;
            const Real b = -g / u;
            const Real c = 1 / std::sqrt(b * b + 1);
            const Real s = c * b;
            beta[static_cast<std::size_t>(t)] = c * gamma[static_cast<std::size_t>(t)] + s * d;
            if (t > l) gamma[static_cast<std::size_t>(t) - 1] = s * w[t][t - 1];
            beta[static_cast<std::size_t>(t) + 1] = g * s - c * u;
            gamma[static_cast<std::size_t>(t)] = s * gamma[static_cast<std::size_t>(t)] - c * d;
            RotateColumns(h, m, t - l, s, c);
            RotateColumns(v, n, t, s, c);
        }
        for (int r = l; r < n; ++r)
            for (int c = l; c < n; ++c) {
                if (c < r - 1 || c > r + 1) {
                    w[r][c] = 0;
                    continue;
                }
                if (c == r - 1) {
                    w[r][c] = w[c][r];
                    continue;
                }
                const int hr = r - l, hc = c - l;
                Real value = beta[static_cast<std::size_t>(r)] * h[hr][hc];
                if (r > l) value += gamma[static_cast<std::size_t>(r) - 1] * h[hr - 1][hc];
                w[r][c] = value;
            }
        return !rotated;
    }

private:
    static RowMatrix<Real> Copy(const RowMatrix<Real>& a, int n) {
        RowMatrix<Real> w = AllocateMatrix(n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) w[r][c] = a[r][c];
        return w;
    }

    // Columns t and t + 1 become (s col_t + c col_t+1, s col_t+1 - c col_t).
    static void RotateColumns(RowMatrix<Real>& m, int rows, int t, Real s, Real c) {
        for (int r = 0; r < rows; ++r) {
            const Real left = m[r][t];
            const Real right = m[r][t + 1];
            m[r][t] = s * left + c * right;
            m[r][t + 1] = s * right - c * left;
        }
    }

    // Picks the k largest diagonal values one at a time, scanning from the last position down
    // with a strict comparison (equal eigenvalues: the higher position first). The running
    // maximum starts below every value, so negative eigenvalues are selected too.
    template <typename VectorSink>
    static Real Select(const RowMatrix<Real>& w, const RowMatrix<Real>& v, int n, int k, Real* values,
                       VectorSink sink) {
        std::vector<bool> taken(static_cast<std::size_t>(n), false);
        Real sum = 0;
        for (int i = 0; i < k; ++i) {
            int best = -1;
            Real bestValue = -std::numeric_limits<Real>::infinity();
            for (int j = n - 1; j >= 0; --j)
                if (!taken[static_cast<std::size_t>(j)] && (best < 0 || w[j][j] > bestValue)) {
                    best = j;
                    bestValue = w[j][j];
                }
            taken[static_cast<std::size_t>(best)] = true;
            values[i] = bestValue;
            sum += bestValue;
            Real* out = sink(i);
            for (int r = 0; r < n; ++r) out[r] = v[r][best];
        }
        return sum;
    }
};

extern template class SymmetricEigenSolver<float>;
extern template class SymmetricEigenSolver<double>;

}  // namespace velmora
