#pragma once

#include <functional>
#include <string>

// The dialogs every command shares: one file chooser and one message box.

// Shows the chooser titled `title` for names matching `pattern`, offering `offered` (relative
// to the working folder or absolute). A name typed without a leading '/' is read in the
// folder the chooser shows. Returns the chosen absolute name, or "" when cancelled.
std::string chooseFile(const char* title, const char* pattern, const std::string& offered);

// fl_alert for a text that may hold long names: its lines are broken to fit the screen.
void alertMessage(const std::string& text);

// Breaks every line of `text` wider than `maxWidth` (as `width` measures a string), after a
// '/' or a space where one fits, else between characters.
std::string breakLongLines(const std::string& text, int maxWidth,
                           const std::function<int(const std::string&)>& width);
