/*
 * Writes the vector to standard output without flushing the stream.
 */
#include "math/Vector2.h"

#include <iostream>

void Vector2::print() const { std::cout << "(" << x << ", " << y << ")"; }
