/*
 * Hands each libFuzzer input to gltfInput, which aborts on inconsistent results.
 */
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::gltfInput(data, size);
    return 0;
}
