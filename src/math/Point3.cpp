/*
 * Prints the three coordinates to standard output, separated by single spaces.
 */
#include "math/Point3.h"

#include <iostream>

void Point3::print() const { std::cout << x << " " << y << " " << z << "\n"; }
