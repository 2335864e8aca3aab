/*
 * Writes a square matrix to standard output row by row, stepping by size through the
 * column-ordered array to stay within a row.
 */
#include "math/MatrixPrint.h"

#include <iostream>

namespace math_detail {

void printMatrix(const double* columnMajor, int size) {
    for (int r = 0; r < size; ++r) {
        std::cout << (r == 0 ? "( " : "  ");
        for (int k = 0; k < size; ++k) {
            if (k > 0) std::cout << ", ";
            std::cout << columnMajor[r + size * k];
        }
        std::cout << (r + 1 < size ? "\n" : ")\n");
    }
}

}  // namespace math_detail
