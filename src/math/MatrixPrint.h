#pragma once

// Shared layout of Matrix3::print and Matrix4::print.
namespace math_detail {
void printMatrix(const double* columnMajor, int size);
}
