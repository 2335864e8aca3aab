#pragma once

// The structure the tracers find hits with: the uniform grid or the bounding
// volume hierarchy. Both give the same hits; the hierarchy is faster.
enum class TraceAccel { grid, bvh };
