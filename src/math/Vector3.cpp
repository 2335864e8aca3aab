/*
 * Separates the components with spaces, using the stream's current precision.
 */
#include "math/Vector3.h"

#include <iostream>

void Vector3::print() const { std::cout << x << " " << y << " " << z << "\n"; }
