/*
 * Walks the text one character at a time, copying a printable character whole and writing any
 * other byte as a four-character escape.
 */
#include "text/TerminalText.h"

std::string escapeForTerminal(const std::string& text, std::size_t maxBytes) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Tested only where a character starts, so one that begins before the limit is kept whole,
        // and escapes may make the result longer than maxBytes.
        if (i >= maxBytes) {
            out += "\xE2\x80\xA6";  // …
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A well-formed UTF-8 sequence of a printable character (not a C1 control) stays as it is.
        std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                             : c >= 0xE0 && c <= 0xEF ? 3
                             : c >= 0xF0 && c <= 0xF4 ? 4
                                                      : 1;
        bool printable = c >= 0x20 && c < 0x7F;
        if (length > 1 && i + length <= text.size()) {
            // Keeps the lead byte's payload bits: E2 80 A6 gives 2, then 0x80, then 0x2026.
            unsigned code = c & (0x7F >> length);
            bool wellFormed = true;
            for (std::size_t k = 1; k < length; ++k) {
                const unsigned char d = static_cast<unsigned char>(text[i + k]);
                wellFormed = wellFormed && (d & 0xC0) == 0x80;
                code = (code << 6) | (d & 0x3F);
            }
            // Indexed by length; E0 80 AF decodes to 0x2F, below 0x800, and is refused as
            // overlong.
            const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
            printable = wellFormed && code >= 0xA0 && code >= smallest[length] && code <= 0x10FFFF &&
                        !(code >= 0xD800 && code <= 0xDFFF);
        }
        // Escapes just this byte; the next one is judged afresh.
        if (!printable) length = 1;
        if (printable) {
            out.append(text, i, length);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        i += length;
    }
    return out;
}
