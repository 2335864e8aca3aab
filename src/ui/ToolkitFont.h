#pragma once

#include "gldraw/IBarDraw.h"

// The toolkit's GL font as it is set for the canvas.
GlFont toolkitFont();
