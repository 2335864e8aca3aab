#include "app/ImageIO.h"

RgbImage readImageFile(const std::string&) { return {}; }
