/*
 * Puts w last and ends the line without flushing.
 */
#include "math/Vector4.h"

#include <iostream>

void Vector4::print() const { std::cout << x << " " << y << " " << z << " " << w << "\n"; }
