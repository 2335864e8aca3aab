#pragma once

// The floor grid of the 3-D exercises: ten squares each way across the square
// from -halfSize to halfSize in the y = 0 plane, in black, then the x, y and z
// axes from -halfSize to halfSize in red, green and blue, three pixels wide.
// Lighting is left as the caller set it.
void drawGroundGrid(double halfSize);
