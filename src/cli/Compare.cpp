/*
 * Measures how far two picture files lie apart, prints the result and can write a picture of the
 * differences. runCompare settles the arguments first, then reads both pictures, compares their
 * sizes, and only for equal sizes goes on to the pixels. Results go to out; refused arguments and
 * failed reads or writes go to err and give status 2.
 */
#include "cli/Compare.h"

#include "cli/CommandLine.h"
#include "image/AtomicWrite.h"
#include "image/PictureDiff.h"
#include "image/ImageWriter.h"

namespace {

int usageError(std::ostream& err, const std::string& message) {
    err << "lab-render compare: " << message << " (see lab-render compare --help)\n";
    return 2;
}

std::string sizeText(const RgbImage& image) {
    return std::to_string(image.width) + "x" + std::to_string(image.height);
}

}  // namespace

// Leaves tolerance as it was when the text is refused, so a caller can preset its default. The
// grade command reads its own --tolerance through this too.
bool parseTolerance(const std::string& text, int& tolerance) {
    long value = 0;
    if (!parseInteger(text, 0, 255, value)) return false;
    tolerance = static_cast<int>(value);
    return true;
}

std::string compareUsageText() {
    return "Usage: lab-render compare A B [--tolerance T] [-o DIFF.(png|bmp|ppm)]\n"
           "\n"
           "Compares two pictures of the same size, each a PNG, JPEG, BMP or PPM file\n"
           "(told apart by content, not by name). A pixel differs when one of its\n"
           "channels is more than T apart (0 to 255, default 0). Prints the number of\n"
           "differing pixels, the largest difference and the PSNR over all channels.\n"
           "\n"
           "  -o FILE  also write a difference picture: A dimmed to grey where the\n"
           "           pixels agree, dark red (just over T) to yellow (255) where not\n"
           "\n"
           "Exit status: 0 no pixel differs by more than T, 1 some do or the sizes\n"
           "differ, 2 bad arguments, a picture that cannot be read, or FILE that\n"
           "cannot be written.\n";
}

int runCompare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::string error;
    if (!parseCommandLine(args, {"--tolerance", "--output"}, line, error)) return usageError(err, error);
    if (line.help) {
        out << compareUsageText();
        return 0;
    }
    if (line.positional.size() != 2) return usageError(err, "give two pictures");
    int tolerance = 0;
    if (line.has("--tolerance") && !parseTolerance(line.get("--tolerance"), tolerance))
        return usageError(err, "--tolerance must be a whole number from 0 to 255");
    ImageFormat format = ImageFormat::png;
    // Empty when the option is absent, which the steps below read as no difference picture wanted.
    const std::string diffPath = line.get("--output");
    // Checked before the pictures are read, so a typo costs no time.
    if (line.has("--output") && !formatFromPath(diffPath, format))
        return usageError(err, "the difference picture '" + diffPath + "' must end in .png, .bmp or .ppm");

    const std::string& pathA = line.positional[0];
    const std::string& pathB = line.positional[1];
    // Writing the difference over a picture compared would destroy it.
    for (const std::string& input : {pathA, pathB}) {
        if (diffPath.empty() || !sameExistingFile(diffPath, input)) continue;
        std::string message = "the difference picture '" + diffPath + "' is the picture '";
        message += input + "' compared: choose another name";
        return usageError(err, message);
    }
    RgbImage a, b;
    // The second picture is not read when the first fails, so error tells of the first failure.
    if (!readPicture(pathA, a, error) || !readPicture(pathB, b, error)) {
        err << "lab-render compare: " << error << "\n";
        return 2;
    }
    // Unequal sizes are a result and not an error: the message goes to out, the status is 1, and
    // no difference picture is written.
    if (a.width != b.width || a.height != b.height) {
        out << "sizes differ: " << pathA << " is " << sizeText(a) << ", " << pathB << " is " << sizeText(b)
            << "\n";
        return 1;
    }
    const PictureDiff diff = comparePictures(a, b, tolerance);
    // The line about the region appears only when some pixel differs.
    out << "size: " << sizeText(a) << "\n"
        << "differing pixels: " << diff.differing << " of " << diff.pixels << " (tolerance " << tolerance
        << ")\n"
        << "largest difference: " << diff.largest << "\n"
        << (diff.differing ? "differing pixels lie " + differingRegion(diff) + "\n" : std::string())
        << "PSNR: " << formatPsnr(diff.psnr) << " dB\n";
    // Gets the same tolerance as the count above. The summary is already printed by now, so a
    // failed write changes the status to 2 but takes nothing back.
    if (!diffPath.empty() && !writePicture(diffPath, differencePicture(a, b, tolerance), error)) {
        err << "lab-render compare: " << error << "\n";
        return 2;
    }
    // Differences within the tolerance still show in the largest difference and the PSNR, but do
    // not make the status 1.
    return diff.differing > 0 ? 1 : 0;
}
