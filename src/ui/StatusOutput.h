#pragma once

#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

// Holds the status text's buffer; a base listed before the display, so the
// display is gone before its buffer is.
struct StatusBufferHolder {
    Fl_Text_Buffer statusBuffer;
};

// The scene modes' status text: wrapped lines, so a load error shows the
// parser's message below the file name, and a long path breaks at the edge
// instead of running out of sight. Its text can be selected and copied
// (Ctrl+A, Ctrl+C); every other key passes on, so flying with held keys and the
// control windows' shortcuts still work after a click here.
class StatusOutput : private StatusBufferHolder, public Fl_Text_Display {
public:
    StatusOutput(int x, int y, int w, int h, const char* label) : Fl_Text_Display(x, y, w, h, label) {
        align(FL_ALIGN_TOP_LEFT);
    }

    void value(const char* text) { value(text, text); }
    // Shows `shown` in place of `text` (a shorter form of it); `text` stays the value, the one
    // Ctrl+A, Ctrl+C copies, and the tooltip then holds it in full.
    void value(const char* text, const char* shown) {
        text_ = text ? text : "";
        shown_ = shown ? shown : "";
        statusBuffer.text(shown_.c_str());
        if (!plainTip_) plainTip_ = tooltip();
        if (shown_ == text_ || !plainTip_) {
            tooltip(plainTip_);
        } else {
            fullTip_ = text_ + "\n\n" + plainTip_;
            tooltip(fullTip_.c_str());
        }
    }
    const char* value() const { return text_.c_str(); }

    void draw() override {
        attachBuffer();
        Fl_Text_Display::draw();
    }

    int handle(int event) override {
        if (event == FL_KEYBOARD && !copyKey()) return 0;
        attachBuffer();
        if (event == FL_KEYBOARD && Fl::event_key() == 'c' && shown_ != text_ && wholeSelected()) {
            Fl::copy(text_.c_str(), static_cast<int>(text_.size()), 1);
            return 1;
        }
        return Fl_Text_Display::handle(event);
    }

private:
    // Laying the text out needs the display's fonts, so the buffer is shown
    // from the first draw on; until then the text only waits in it.
    void attachBuffer() {
        if (buffer()) return;
        buffer(&statusBuffer);
        wrap_mode(WRAP_AT_BOUNDS, 0);
    }

    static bool copyKey() {
        return (Fl::event_state() & FL_CTRL) && (Fl::event_key() == 'a' || Fl::event_key() == 'c');
    }

    bool wholeSelected() {
        int start = 0;
        int end = 0;
        return statusBuffer.selection_position(&start, &end) && start == 0 && end == statusBuffer.length();
    }

    std::string text_;
    std::string shown_;
    const char* plainTip_ = nullptr;
    std::string fullTip_;
};
