#pragma once
// Row matrices of float or double: r rows of c elements, addressed m[row][column] from 0, with
// the few products the line fitting and the eigen-solvers need. Elements start at zero.
// FreeRowMatrix releases a matrix whatever its element type; releasing twice is harmless.
#include <cstddef>
#include <vector>

namespace velmora {

template <typename T>
class RowMatrix {
public:
    RowMatrix() = default;
    RowMatrix(int rows, int columns)
        : rows_(rows > 0 ? rows : 0),
          columns_(columns > 0 ? columns : 0),
          elements_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_)) {}

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    bool Empty() const { return elements_.empty(); }
    T* operator[](int row) { return elements_.data() + static_cast<std::size_t>(row) * columns_; }
    const T* operator[](int row) const { return elements_.data() + static_cast<std::size_t>(row) * columns_; }

    void Release() {
        elements_.clear();
        elements_.shrink_to_fit();
        rows_ = columns_ = 0;
    }

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<T> elements_;
};

template <typename T>
RowMatrix<T> SquareRowMatrix(int n) {
    return RowMatrix<T>(n, n);
}

template <typename T>
void FreeRowMatrix(RowMatrix<T>& matrix) {
    matrix.Release();
}

template <typename T>
void SetIdentity(RowMatrix<T>& m, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m[i][j] = i == j ? T(1) : T(0);
}

// y (b x a) = x (a x b) transposed.
template <typename T>
void Transpose(const RowMatrix<T>& x, int a, int b, RowMatrix<T>& y) {
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) y[j][i] = x[i][j];
}

// z (a x c) = x (a x b) * y (b x c).
template <typename T>
void Multiply(const RowMatrix<T>& x, const RowMatrix<T>& y, int a, int b, int c, RowMatrix<T>& z) {
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < c; ++j) {
            T sum = 0;
            for (int k = 0; k < b; ++k) sum += x[i][k] * y[k][j];
            z[i][j] = sum;
        }
}

// z (r) = x (r x c) * v (c).
template <typename T>
void MultiplyVector(const RowMatrix<T>& x, const T* v, int r, int c, T* z) {
    for (int i = 0; i < r; ++i) {
        T sum = 0;
        for (int j = 0; j < c; ++j) sum += x[i][j] * v[j];
        z[i] = sum;
    }
}

template <typename T>
void MultiplyMatrixVector(const RowMatrix<T>& x, const T* v, int n, T* z) {
    MultiplyVector(x, v, n, n, z);
}

template <typename T>
T Dot(const T* u, const T* v, int n) {
    T sum = 0;
    for (int i = 0; i < n; ++i) sum += u[i] * v[i];
    return sum;
}

}  // namespace velmora
