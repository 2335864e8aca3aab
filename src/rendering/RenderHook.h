#pragma once

// The long renders hand control to the event loop through this one hook, so
// they run without a display in tests and batch tools. No hook: nothing runs.
using RenderEventHook = void (*)();

void setRenderEventHook(RenderEventHook hook);
RenderEventHook renderEventHook();
// Called by the tracers after every row or pixel.
void runRenderEvents();
