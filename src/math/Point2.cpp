/*
 * Prints a pixel position to standard output, leaving the line open.
 */
#include "math/Point2.h"

#include <iostream>

void Point2::print() const { std::cout << "(" << x << ", " << y << ")"; }
