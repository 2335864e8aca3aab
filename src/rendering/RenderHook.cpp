/*
 * Keeps the single callback in a file-local pointer; setting null turns it off again.
 */
#include "rendering/RenderHook.h"

namespace {
RenderEventHook currentHook = nullptr;
}

void setRenderEventHook(RenderEventHook hook) { currentHook = hook; }
RenderEventHook renderEventHook() { return currentHook; }

void runRenderEvents() {
    if (currentHook) currentHook();
}
