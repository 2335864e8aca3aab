#include "ui/Dialogs.h"

#include <filesystem>
#include <system_error>

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/filename.H>

namespace {

template <class W>
W* findChild(Fl_Group* group) {
    for (int i = 0; i < group->children(); ++i) {
        Fl_Widget* child = group->child(i);
        if (W* found = dynamic_cast<W*>(child)) return found;
        if (Fl_Group* inner = child->as_group())
            if (W* found = findChild<W>(inner)) return found;
    }
    return nullptr;
}

bool isAbsolute(const char* name) { return name[0] == '/' || name[0] == '~' || name[0] == '$'; }

std::string inFolder(const char* folder, const char* name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    return path + name;
}

// The toolkit's chooser turns the Filename field into an absolute name at every key, against
// the working folder, and leaves the cursor at its start: a name typed over the offered one
// came out garbled, and a lone '/' switched to the list of file systems. Its own handling is
// kept for absolute names (with its completion); a relative name stays as typed until Enter.
struct ChooserField {
    Fl_File_Chooser* chooser = nullptr;
    Fl_File_Input* input = nullptr;
    Fl_Return_Button* ok = nullptr;
    Fl_Callback* toolkitCallback = nullptr;
    void* toolkitData = nullptr;
};

void fieldCallback(Fl_Widget*, void* data) {
    ChooserField* field = static_cast<ChooserField*>(data);
    const char* text = field->input->value();
    const bool enter = Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter;
    if (text[0] == '\0' || isAbsolute(text)) {
        if (text[0] == '/' && text[1] == '\0' && !enter) {
            field->chooser->directory("/");
            field->input->position(1, 1);
            return;
        }
        field->toolkitCallback(field->input, field->toolkitData);
        return;
    }
    if (enter) {
        const std::string path = inFolder(field->chooser->directory(), text);
        field->input->value(path.c_str());
        field->toolkitCallback(field->input, field->toolkitData);
        return;
    }
    field->ok->activate();
}

ChooserField& chooserField() {
    static ChooserField field;
    if (!field.chooser) {
        field.chooser = new Fl_File_Chooser(".", "*", Fl_File_Chooser::CREATE, "");
        field.input = findChild<Fl_File_Input>(field.chooser->newButton->window());
        field.ok = findChild<Fl_Return_Button>(field.chooser->newButton->window());
        field.toolkitCallback = field.input->callback();
        field.toolkitData = field.input->user_data();
        field.input->callback(fieldCallback, &field);
    }
    return field;
}

// The offered name in the nearest folder that exists: a name whose folder was removed, or
// was never there (a failed save's), would open the chooser on a folder it cannot list.
std::string inExistingFolder(const std::string& absolute) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path(absolute);
    if (fs::is_directory(path, error)) return absolute;
    const fs::path name = path.filename();
    fs::path folder = path.parent_path();
    while (!folder.empty() && !fs::is_directory(folder, error)) {
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    if (folder.empty() || !fs::is_directory(folder, error)) folder = fs::current_path(error);
    return (folder / name).string();
}

}  // namespace

std::string chooseFile(const char* title, const char* pattern, const std::string& offered) {
    ChooserField& field = chooserField();
    Fl_File_Chooser* chooser = field.chooser;
    chooser->label(title);
    chooser->filter(pattern);
    char absolute[FL_PATH_MAX];
    fl_filename_absolute(absolute, sizeof(absolute), offered.empty() ? "." : offered.c_str());
    chooser->value(inExistingFolder(absolute).c_str());
    chooser->show();
    while (chooser->shown()) Fl::wait();
    const char* chosen = chooser->value();
    if (!chosen || !chosen[0]) return "";
    return isAbsolute(chosen) ? std::string(chosen) : inFolder(chooser->directory(), chosen);
}

std::string breakLongLines(const std::string& text, int maxWidth,
                           const std::function<int(const std::string&)>& width) {
    std::string out;
    std::string line;
    auto flush = [&](bool last) {
        while (width(line) > maxWidth && line.size() > 1) {
            std::size_t fit = 1;
            while (fit < line.size() && width(line.substr(0, fit + 1)) <= maxWidth) ++fit;
            std::size_t cut = fit;
            const std::size_t soft = line.find_last_of("/ ", fit - 1);
            if (soft != std::string::npos && soft > 0) cut = soft + 1;
            out += line.substr(0, cut) + '\n';
            line.erase(0, cut);
        }
        out += line;
        if (!last) out += '\n';
        line.clear();
    };
    for (char c : text) {
        if (c == '\n')
            flush(false);
        else
            line += c;
    }
    flush(true);
    return out;
}

void alertMessage(const std::string& text) {
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    // The box adds an icon and margins, about 120 pixels, beside the text.
    const int maxWidth = Fl::w() * 3 / 4 - 120;
    const std::string shown = breakLongLines(
        text, maxWidth, [](const std::string& s) { return static_cast<int>(fl_width(s.c_str())); });
    fl_alert("%s", shown.c_str());
}
