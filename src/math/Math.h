#pragma once

// Every type of the math library in one include.
#include "math/Point2.h"
#include "math/Vector2.h"
#include "math/Point3.h"
#include "math/Vector3.h"
#include "math/Vector4.h"
#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Transforms.h"
