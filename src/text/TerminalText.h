#pragma once

#include <cstddef>
#include <string>

// Names and words from outside (file names, hand-ins, a scene's tokens) as they
// may be shown on a terminal or a status line: well-formed printable UTF-8 stays
// as it is; control characters (C0, DEL, C1), stray and overlong bytes become
// \xHH, so nothing a file is called can move the cursor or change the colours.
// Past maxBytes of the text the rest is cut and "…" shown in its place.
std::string escapeForTerminal(const std::string& text, std::size_t maxBytes = std::string::npos);
