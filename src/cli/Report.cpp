/*
 * Answers the `report` command by building one of two texts in memory and then writing it to
 * standard output or a file. runReport parses the arguments, picks a report by its single
 * positional name and hands the parsed line to that report's runner. The runner refuses options
 * belonging to the other report, checks its values, and only then builds the text and passes it to
 * writeText. Exit statuses travel back as plain return values, so whatever fails first decides the
 * result.
 */
#include "cli/Report.h"

#include <iostream>
#include <sstream>
#include <vector>

#include "camera/CameraSequence.h"
#include "cli/CommandLine.h"
#include "image/AtomicWrite.h"
#include "shapes/IntersectionReport.h"

namespace {

// Far beyond any sweep (250 steps each) anyone asks for, yet instant.
constexpr long kMaxSteps = 10000000;

// Quotes each name and puts the comma before every entry but the first, giving "A", "B" with no
// trailing separator. Index order is kept.
std::string sequenceList() {
    std::string list;
    for (int i = 0; i < kSequenceCount; ++i)
        list += std::string(i ? ", " : "") + "\"" + kSequenceNames[i] + "\"";
    return list;
}

// Returns the status itself, so a caller can report and leave in one return statement.
int usageError(std::ostream& err, const std::string& message) {
    err << "lab-render report: " << message << " (see lab-render report --help)\n";
    return 2;
}

// An empty path selects standard output; the runners pass the value of --output without asking
// whether it was given.
int writeText(const std::string& text, const std::string& path, std::ostream& out, std::ostream& err) {
    if (path.empty()) {
        out << text << std::flush;
        return 0;
    }
    // Through the one atomic writer: a full disk leaves no empty report under the name.
    std::string error;
    if (!writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()), error)) {
        err << "lab-render report: " << error << "\n";
        return 1;
    }
    return 0;
}

int runIntersectionReport(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (line.has("--sequence") || line.has("--frame") || line.has("--size"))
        return usageError(err, "the intersection report takes --seed and -o only");
    // The lower bound is the smallest 32-bit int, written as a subtraction because 2147483648 does
    // not fit a 32-bit long. Without --seed the 0 stays.
    long seed = 0;
    // The mode refuses larger seeds too: the generator steps once per unit of seed.
    if (line.has("--seed") && !parseInteger(line.get("--seed"), -2147483647L - 1, maxReportSeed, seed))
        return usageError(err, "--seed must be a whole number up to " + std::to_string(maxReportSeed));
    std::ostringstream text;
    writeIntersectionReport(text, static_cast<int>(seed));
    return writeText(text.str(), line.get("--output"), out, err);
}

int runCameraReport(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (line.has("--seed"))
        return usageError(err, "the camera report takes --sequence, --frame, --size and -o");
    if (!line.has("--sequence")) return usageError(err, "no --sequence given; one of " + sequenceList());
    // 0 is a valid sequence, so only a negative result means the name is unknown.
    const int sequence = sequenceFromName(line.get("--sequence"));
    if (sequence < 0) {
        err << "lab-render report: no test sequence \"" << line.get("--sequence") << "\"; the sequences are "
            << sequenceList() << "\n";
        return 2;
    }
    long steps = 0;
    if (line.has("--frame") && !parseInteger(line.get("--frame"), 0, kMaxSteps, steps))
        return usageError(err, "--frame must be a whole number from 0 to " + std::to_string(kMaxSteps));
    // These stay in force when --size is absent; the help text repeats them, so change both
    // together.
    int width = 800, height = 600;
    if (line.has("--size") && !parseWidthHeight(line.get("--size"), 8192, width, height))
        return usageError(err, "--size must be WxH, each side from 1 to 8192");
    return writeText(cameraReportAfterSteps(sequence, steps, width, height), line.get("--output"), out, err);
}

}  // namespace

// The start placement and canvas size come before the first step, and the same frame and camera
// are carried through every step. With steps 0 the report shows the start itself. The work grows
// with steps, which is why the command line caps them.
std::string cameraReportAfterSteps(int sequence, long steps, int width, int height) {
    Camera camera;
    placeAtStart(camera);
    camera.setWidthHeight(width, height);
    int frame = 0;
    // No key is held: the Keyboard sequence then stands still, as in the mode left alone.
    for (long i = 0; i < steps; ++i) stepSequence(sequence, frame, camera, HeldKeys());
    return cameraReport(camera, frame, sequence);
}

// The sequence names come from sequenceList, so they follow the table, while the defaults and the
// wrap at 250 are typed in by hand.
std::string reportUsageText() {
    return "Usage: lab-render report intersection [--seed N] [-o FILE]\n"
           "       lab-render report camera --sequence NAME [--frame K] [--size WxH] [-o FILE]\n"
           "\n"
           "Writes the reference texts of the Intersection and Camera modes without a\n"
           "window, to standard output or to FILE.\n"
           "\n"
           "  intersection  the bytes \"Write test\" writes for the seed (default 0)\n"
           "  camera        what \"Print camera\" prints once \"Next Frame\" has been\n"
           "                pressed K times (default 0) on the sequence from the mode's\n"
           "                start; the frame counter wraps at 250, so K = 250 shows a\n"
           "                sweep's own frame 0. NAME as the mode's menu lists it, case,\n"
           "                spaces and '-' not minded: " +
           sequenceList() +
           ".\n"
           "                --size is the canvas, default 800x600.\n"
           "\n"
           "Exit status: 0 written, 1 FILE could not be written, 2 bad arguments.\n";
}

int runReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::string error;
    // The list joins the options of both reports; each runner then turns away those it has no use
    // for.
    if (!parseCommandLine(args, {"--seed", "--sequence", "--frame", "--size", "--output"}, line, error))
        return usageError(err, error);
    // Comes before the count of names, so --help works without a report name.
    if (line.help) {
        out << reportUsageText();
        return 0;
    }
    if (line.positional.size() != 1) return usageError(err, "name one report: intersection or camera");
    const std::string& kind = line.positional[0];
    if (kind == "intersection") return runIntersectionReport(line, out, err);
    if (kind == "camera") return runCameraReport(line, out, err);
    return usageError(err, "no report \"" + kind + "\"; the reports are intersection and camera");
}
