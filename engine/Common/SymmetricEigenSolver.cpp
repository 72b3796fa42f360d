/*
 * Compiles the solver for float and double, matching the header's extern declarations.
 */
#include "Common/SymmetricEigenSolver.h"

namespace velmora {

template class SymmetricEigenSolver<float>;
template class SymmetricEigenSolver<double>;

}  // namespace velmora
