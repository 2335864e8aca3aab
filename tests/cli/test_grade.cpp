/*
 * Runs the grader on a small class built in a temporary folder and checks its exit status, its
 * messages and the files it writes. The fixture makes a reference folder and the hand-ins, the
 * tests call the grader through one helper that keeps its output text, and the CSV, HTML and JSON
 * reports are then read back from disk. Several tests add files to the prepared folders before
 * they grade, so the expected rows depend on what the set-up put there. Other tests pass bad
 * options or paths and check that the run is refused, with 2 for a wrong command line and 1 for
 * inputs that cannot be graded.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <sstream>

#include "CliFixtures.h"
#include "cli/Grade.h"
#include "cli/GradePage.h"
#include "image/PictureDiff.h"
#include "shapes/IntersectionReport.h"

namespace {

// Fills a picture with a repeatable pattern, so two calls with one size give equal pictures. The
// bytes stay below 200; pixel 1, for example, is 7, 57, 107.
RgbImage ramp(int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < 3; ++c)
            image.pixels.push_back(static_cast<unsigned char>((i * 7 + c * 50) % 200));
    return image;
}

std::string text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A small class: the reference and the hand-ins of five students, each with
// its own kind of trouble.
class GradeClass : public ::testing::Test {
protected:
    // Folders are made before anything is put in them, since the helpers below create no parent
    // folders of their own. The comment beside each student names the troubles, and the expected
    // tables in the tests follow from them.
    void SetUp() override {
        for (const char* folder : {"reference", "submissions"}) ::mkdir(dir.file(folder).c_str(), 0755);
        std::ostringstream report;
        writeIntersectionReport(report, 0);
        intersections = report.str();
        put("reference/render.png", ramp(8, 6));
        put("reference/scene.bmp", ramp(5, 5));
        writeText(dir.file("reference/intersections.txt"), intersections);

        student("alice");  // everything right
        put("submissions/alice/render.png", ramp(8, 6));
        put("submissions/alice/scene.bmp", ramp(5, 5));
        writeText(dir.file("submissions/alice/intersections.txt"), intersections);

        student("bob");  // one pixel off, a picture missing, one line wrong and one only rounded differently
        RgbImage off = ramp(8, 6);
        // Index 3 is the red byte of the second pixel, which goes from 7 to 107. The CSV therefore
        // reports one differing pixel at (1, 0) with a largest difference of 100.
        off.pixels[3] = static_cast<unsigned char>(off.pixels[3] + 100);
        put("submissions/bob/render.png", off);
        std::string changed = intersections;
        // Each replacement has the length of what it replaces, so columns and line numbers stay as
        // they were. The first changes a value by 0.0001, the second by 0.01, and only the second
        // may count as a difference.
        changed.replace(changed.find("0.3627"), 6, "0.3628");  // line 1: within the tolerance
        changed.replace(changed.find("0.2005"), 6, "0.2105");  // line 3: not
        writeText(dir.file("submissions/bob/intersections.txt"), changed);

        student("carol");  // an empty picture, a wrong size, an empty report
        writeText(dir.file("submissions/carol/render.png"), "");
        put("submissions/carol/scene.bmp", ramp(6, 5));
        writeText(dir.file("submissions/carol/intersections.txt"), "");

        student("dave");  // names in other case, a PPM under a BMP name, a link out, an extra file
        put("submissions/dave/RENDER.PNG", ramp(8, 6));
        // Written under a .ppm name and renamed afterwards, the file keeps its PPM contents under
        // a name that says BMP. It has to be graded by what it holds.
        put("submissions/dave/scene.ppm", ramp(5, 5));
        ::rename(dir.file("submissions/dave/scene.ppm").c_str(),
                 dir.file("submissions/dave/Scene.bmp").c_str());
        // The file behind the link is a correct report. Had the grader followed the link, dave
        // would get a pass, so the expected "unreadable" shows that it did not.
        writeText(dir.file("secret.txt"), intersections);
        EXPECT_EQ(
            ::symlink(dir.file("secret.txt").c_str(), dir.file("submissions/dave/intersections.txt").c_str()),
            0);
        writeText(dir.file("submissions/dave/notes.txt"), "I tried hard");

        // One name tries several formats at once: a leading = that a spreadsheet takes for a
        // formula, a comma, quotes and a newline that CSV must quote, and a tag that HTML must
        // escape.
        hostile = "=sum(A1),\"x\"<b>\n";
        student(hostile);
        put("submissions/" + hostile + "/render.png", ramp(8, 6));

        // Neither a plain file nor a link to a folder elsewhere is a student, so both must be
        // named in the output and stay out of the tables.
        writeText(dir.file("submissions/stray.txt"), "not a student");
        EXPECT_EQ(::symlink(dir.file("reference").c_str(), dir.file("submissions/outside").c_str()), 0);
    }

    void put(const std::string& name, const RgbImage& image) {
        std::string error;
        EXPECT_TRUE(writePicture(dir.file(name), image, error)) << error;
    }
    void student(const std::string& name) { ::mkdir(dir.file("submissions/" + name).c_str(), 0755); }

    // Grades the prepared class with any extra options put after the usual ones. It returns the
    // exit status and replaces out and err with the text of this run, so a test has to look at
    // them before it calls again.
    int grade(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {
            "--reference", dir.file("reference"), "--submissions", dir.file("submissions"),
            "-o",          dir.file("report/")};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream outStream, errStream;
        const int status = runGrade(args, outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return status;
    }

    TempDir dir;
    std::string intersections;
    std::string hostile;
    std::string out, err;
};

TEST_F(GradeClass, TheCsvHoldsARowPerStudentAndFile) {
    ASSERT_EQ(grade(), 0) << err;
    // bob's pixel: 100 in one channel of 48 pixels, mean square 100^2 / 144.
    const std::string expected =
        "student,file,status,differing,total,largest_difference,psnr_db,note\r\n"
        "\"'=sum(A1),\"\"x\"\"<b>\n\",intersections.txt,missing,,,,,\r\n"
        "\"'=sum(A1),\"\"x\"\"<b>\n\",render.png,pass,0,48,0,inf,\r\n"
        "\"'=sum(A1),\"\"x\"\"<b>\n\",scene.bmp,missing,,,,,\r\n"
        "alice,intersections.txt,pass,0,6552,,,\r\n"
        "alice,render.png,pass,0,48,0,inf,\r\n"
        "alice,scene.bmp,pass,0,25,0,inf,\r\n"
        "bob,intersections.txt,fail,1,6552,,,first difference on line 3\r\n"
        "bob,render.png,fail,1,48,100,29.71,\"at (1, 0)\"\r\n"
        "bob,scene.bmp,missing,,,,,\r\n"
        "carol,intersections.txt,unreadable,,,,,is empty\r\n"
        "carol,render.png,unreadable,,,,,is empty\r\n"
        "carol,scene.bmp,fail,,,,,\"size 6x5, expected 5x5\"\r\n"
        "dave,intersections.txt,unreadable,,,,,is a link leading outside the submissions folder\r\n"
        "dave,render.png,pass,0,48,0,inf,submitted as RENDER.PNG (case differs)\r\n"
        "dave,scene.bmp,pass,0,25,0,inf,submitted as Scene.bmp (case differs)\r\n";
    // The mean square is 10000 / 144 = 69.44, and 10 * log10(255^2 / 69.44) gives bob's 29.71 dB.
    // Equal pictures have no error to divide by and show inf. The name beginning with = gets an
    // apostrophe in front, which makes a spreadsheet read it as text.
    EXPECT_EQ(text(fileBytes(dir.file("report/grades.csv"))), expected);
    // Five students times three files make the 15 rows above, which the four counts 6 + 3 + 3 + 3
    // must add up to.
    EXPECT_NE(out.find("graded 5 students on 3 files: 6 pass, 3 fail, 3 missing, 3 unreadable"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("stray.txt is not a folder"), std::string::npos) << out;
    EXPECT_NE(out.find("outside is a link leading outside the submissions folder"), std::string::npos) << out;
}

TEST_F(GradeClass, ThePageShowsThreePicturesPerRowFailuresFirst) {
    ASSERT_EQ(grade(), 0) << err;
    const std::string page = text(fileBytes(dir.file("report/index.html")));
    // Every picture the page shows was written into the report folder, as PNG.
    const std::regex image("<img src=\"([^\"]+)\"");
    // A set, because the page may show one picture more than once and each file needs checking
    // only once.
    std::set<std::string> shown;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), image); it != std::sregex_iterator(); ++it)
        shown.insert((*it)[1]);
    ASSERT_FALSE(shown.empty());
    for (const std::string& name : shown) {
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
        // The first byte of a PNG signature is not a letter; the three after it spell the name of
        // the format.
        EXPECT_EQ(text(fileBytes(dir.file("report/" + name))).substr(1, 3), "PNG") << name;
    }
    // bob's failing picture row shows reference, submission, difference and the crop at the largest
    // difference.
    const std::size_t bob = page.find("<h2>bob</h2>");
    ASSERT_NE(bob, std::string::npos);
    const std::size_t row = page.find("<tr class=\"fail\"><td>render.png", bob);
    ASSERT_NE(row, std::string::npos);
    // Cut at the end of this table row, so that pictures of later rows are not counted.
    const std::string cells = page.substr(row, page.find("</tr>", row) - row);
    EXPECT_EQ(std::distance(std::sregex_iterator(cells.begin(), cells.end(), image), std::sregex_iterator()),
              4);
    EXPECT_NE(cells.find("pictures/c003-"), std::string::npos) << cells;
    // Failing rows come before the missing one in each section.
    EXPECT_LT(page.find("<tr class=\"fail\">", bob), page.find("<tr class=\"missing\">", bob));
    // The differing number is marked.
    EXPECT_NE(page.find("expected 0 Cone     Hits: 1 | <mark>0.2005</mark>", bob), std::string::npos);
    // Both lines mark only the number that differs, while the text around it stays plain.
    EXPECT_NE(page.find("got      0 Cone     Hits: 1 | <mark>0.2105</mark>", bob), std::string::npos);
    // Passing files are one line each, without pictures: alice passed everything.
    const std::size_t alice = page.find("<h2>alice</h2>");
    ASSERT_NE(alice, std::string::npos);
    const std::string aliceSection = page.substr(alice, page.find("</section>", alice) - alice);
    EXPECT_EQ(aliceSection.find("<img"), std::string::npos) << aliceSection;
    EXPECT_NE(aliceSection.find("<li title=\"0 of 48 pixels differ"), std::string::npos) << aliceSection;
    // Names are shown, never interpreted.
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("=sum(A1),&quot;x&quot;&lt;b&gt;"), std::string::npos);
    EXPECT_NE(page.find("<code>notes.txt</code>"), std::string::npos);
    // Nothing of the file behind dave's link reached the report.
    EXPECT_EQ(page.find("0 Cube "), std::string::npos);
}

TEST_F(GradeClass, ToleranceTurnsASmallSlipIntoAPass) {
    // The one wrong byte is off by exactly 100, so the limit itself still passes. The row keeps
    // the measured 100 and 29.71 but counts no pixel as differing.
    ASSERT_EQ(grade({"--tolerance", "100"}), 0) << err;
    EXPECT_NE(text(fileBytes(dir.file("report/grades.csv"))).find("bob,render.png,pass,0,48,100,29.71,"),
              std::string::npos);
}

TEST_F(GradeClass, RefusesWhatItCannotGradeAgainst) {
    // Mistakes in the command line end with status 2: values that are no number or negative, a
    // stray argument, a missing -o, or a reference folder that does not exist.
    EXPECT_EQ(grade({"--tolerance", "x"}), 2);
    EXPECT_EQ(grade({"--text-tolerance", "-1"}), 2);
    EXPECT_EQ(grade({"extra"}), 2);
    std::ostringstream o, e;
    EXPECT_EQ(
        runGrade({"--reference", dir.file("reference"), "--submissions", dir.file("submissions")}, o, e), 2);
    EXPECT_EQ(runGrade({"--reference", dir.file("nowhere"), "--submissions", dir.file("submissions"), "-o",
                        dir.file("r")},
                       o, e),
              2);
    // A report inside the submissions would be graded as a student next time.
    EXPECT_EQ(runGrade({"--reference", dir.file("reference"), "--submissions", dir.file("submissions"), "-o",
                        dir.file("submissions/report")},
                       o, e),
              2);
    // A reference picture that cannot be read stops the whole run with status 1, as no hand-in
    // could be compared with it. It comes last here because the file stays in the folder for any
    // later run.
    writeText(dir.file("reference/broken.png"), "no picture");
    EXPECT_EQ(grade(), 1);
    EXPECT_NE(err.find("broken.png"), std::string::npos) << err;
}

TEST_F(GradeClass, ARefusedRunMakesNothing) {
    // One refused run: the paths are relative to the temporary folder, and the status and a part
    // of the message are what the grader must answer with.
    struct Case {
        const char* what;
        std::string submissions, output;
        int status;
        const char* message;
        std::string absent;  // what must not have been made
    };
    const Case cases[] = {
        // Made, it would be graded as the student "rep" next time.
        {"inside the submissions", "submissions", "submissions/rep/", 2, "must lie outside",
         "submissions/rep"},
        // Its pictures/ would have been written over the reference's.
        {"holding the inputs", "submissions", ".", 2, "must not hold", "pictures"},
        {"one student's folder as the class", "submissions/alice", "report/", 1, "no student folder",
         "report"},
        {"under a missing folder", "submissions", "nowhere/report/", 1, "does not exist", "nowhere"},
    };
    for (const Case& c : cases) {
        // The dot stands for the temporary folder itself, which holds both the reference and the
        // submissions.
        const std::string output = std::string(c.output) == "." ? dir.path : dir.file(c.output);
        std::ostringstream o, e;
        EXPECT_EQ(runGrade({"--reference", dir.file("reference"), "--submissions", dir.file(c.submissions),
                            "-o", output},
                           o, e),
                  c.status)
            << c.what;
        EXPECT_NE(e.str().find(c.message), std::string::npos) << c.what << ": " << e.str();
        EXPECT_FALSE(fileExists(dir.file(c.absent))) << c.what;
    }
}

TEST_F(GradeClass, NamesReachTerminalsEscapedAndTablesAsUtf8) {
    // A Latin-1 name (not UTF-8) and a file name that would clear the terminal.
    student(
        "Ren\xE9"
        "e");
    // The literal is split because a hex escape takes every hex digit that follows, and the letter
    // e would otherwise become part of it.
    put("submissions/Ren\xE9"
        "e/render.png",
        ramp(8, 6));
    // This is a file directly among the student folders, so its name can reach the output only
    // through the message that it is not graded.
    writeText(dir.file("submissions/\x1B[2J\x1B]0;owned\x07.txt"), "");
    ASSERT_EQ(grade(), 0) << err;
    EXPECT_EQ(out.find('\x1B'), std::string::npos) << out;
    // The terminal gets each control byte as a backslash, an x and two hex digits, which it prints
    // instead of obeying.
    EXPECT_NE(out.find("not graded: \\x1B[2J\\x1B]0;owned\\x07.txt is not a folder"), std::string::npos)
        << out;
    EXPECT_NE(text(fileBytes(dir.file("report/grades.csv"))).find("\nRen\\xE9e,render.png,pass,"),
              std::string::npos);
    // Without a grading table each file is worth one point. Only render.png was handed in, so the
    // row reads 0, 1, 0 for the files, 1 in total and 3 at most.
    EXPECT_NE(text(fileBytes(dir.file("report/totals.csv"))).find("\nRen\\xE9e,0,1,0,1,3\r\n"),
              std::string::npos);
    const std::string json = text(fileBytes(dir.file("report/grades.json")));
    EXPECT_NE(json.find("\"name\": \"Ren\\\\xE9e\""), std::string::npos);
    EXPECT_NE(json.find("\"\\u001b[2J\\u001b]0;owned\\u0007.txt is not a folder\""), std::string::npos);
    // A JSON reader takes it whole.
    EXPECT_EQ(std::system(("python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding=\"utf-8\"))' " +
                           dir.file("report/grades.json"))
                              .c_str()),
              0);
}

}  // namespace
