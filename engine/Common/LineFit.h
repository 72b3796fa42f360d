#pragma once
// Total-least-squares fit of a straight line to a point set: the line through the centroid along
// the principal axis of the scatter matrix.
namespace velmora {

struct FittedLine {
    float direction[2] = {0, 0};  // unit eigenvector of the larger scatter eigenvalue
    float normal[2] = {0, 0};     // unit eigenvector of the smaller one
    float centre[2] = {0, 0};     // mean of the points
    float largestEigenvalue = 0;
    float smallestEigenvalue = 0;
};

// points holds m (x, y) pairs. Returns the residual sum: the squared distances of the points
// from the fitted line, added up. Fewer than two points is the engine's internal failure (the
// message goes to the diagnostics hook first).
float TLSFitLine(int m, const float* points, FittedLine& fit);

}  // namespace velmora
