/*
 * Runs escapeForTerminal on a table of inputs and compares the exact bytes it returns, then checks
 * its optional length limit just above and exactly at the text's length.
 */
#include <gtest/gtest.h>

#include "text/TerminalText.h"

namespace {

TEST(TerminalText, ControlsAndBrokenBytesAreShownAsHex) {
    struct Case {
        std::string in, out;
    };
    // The C1 row splits its literal because \x9B2 would otherwise read as one hex escape. The last
    // row passes a length of 5, as a plain C string would end at its zero byte.
    const Case cases[] = {
        {"plain name.sc", "plain name.sc"},
        {"caf\xC3\xA9/\xE6\x97\xA5.sc", "caf\xC3\xA9/\xE6\x97\xA5.sc"},  // printable UTF-8 kept
        {"a\x1B[31mred", "a\\x1B[31mred"},                               // escape sequence
        {"line\nbreak\rtab\t\x7F", "line\\x0Abreak\\x0Dtab\\x09\\x7F"},  // C0 and DEL
        {"c1 \xC2\x9B"
         "2J",
         "c1 \\xC2\\x9B2J"},                             // C1 CSI as UTF-8
        {"raw \x9B", "raw \\x9B"},                       // a stray byte
        {"over \xC0\xAF long", "over \\xC0\\xAF long"},  // overlong '/'
        {"cut \xE6\x97", "cut \\xE6\\x97"},              // truncated sequence
        {"sur \xED\xA0\x80", "sur \\xED\\xA0\\x80"},     // a surrogate
        {std::string("nul\0x", 5), "nul\\x00x"},
    };
    for (const Case& c : cases) EXPECT_EQ(escapeForTerminal(c.in), c.out) << c.out;
    // The limit counts the text kept, not the result: the mark for the cut, a UTF-8 ellipsis of
    // three bytes, comes on top. Text of exactly the limit's length gets no mark.
    EXPECT_EQ(escapeForTerminal("abcdef", 3), "abc\xE2\x80\xA6");
    EXPECT_EQ(escapeForTerminal("abc", 3), "abc");
}

}  // namespace
