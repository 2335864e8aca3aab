#pragma once

#include <functional>

class IBar;

// A GL bitmap font: the width of a text in pixels, and drawing n characters at
// the raster position. The toolkit has the fonts; the mode hands one in.
struct GlFont {
    std::function<double(const char* text)> width;
    std::function<void(const char* text, int n)> draw;
};

// Text at (x, y) in the current raster colour, its spaces stepped over whatever the font's glyph.
void drawGlText(const GlFont& font, const char* text, double x, double y);

// The IBar over what the mode drew, with the hovered part outlined and the parts
// named when asked; GL state and matrices come back as they were. Labels and the
// highlight are in the contrast of the clear colour.
void drawIBar(const IBar& ibar, bool hoverHighlight, bool helpLabels, const GlFont& font);
