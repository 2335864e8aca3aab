#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Multiline_Output.H>

// The scene modes' status text: several wrapped lines, so a load error shows the
// parser's message below the file name. Its text can be selected and copied
// (Ctrl+A, Ctrl+C); every other key passes on, so flying with held keys and the
// control windows' shortcuts still work after a click here.
class StatusOutput : public Fl_Multiline_Output {
public:
    StatusOutput(int x, int y, int w, int h, const char* label) : Fl_Multiline_Output(x, y, w, h, label) {
        type(FL_MULTILINE_OUTPUT_WRAP);
        align(FL_ALIGN_TOP_LEFT);
    }

    int handle(int event) override {
        if (event == FL_KEYBOARD && !copyKey()) return 0;
        return Fl_Multiline_Output::handle(event);
    }

private:
    static bool copyKey() {
        return (Fl::event_state() & FL_CTRL) && (Fl::event_key() == 'a' || Fl::event_key() == 'c');
    }
};
