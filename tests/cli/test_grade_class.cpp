// Grading a generated class with grading.csv: a path-traced task under a block
// rule, text reports with harmless and real differences, hand-ins named
// loosely, a folder the grader cannot list, and the totals.

#include <gtest/gtest.h>

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "CliFixtures.h"
#include "RunLabRender.h"
#include "cli/Grade.h"
#include "image/PictureDiff.h"
#include "shapes/IntersectionReport.h"

namespace {

std::string text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The shift gives pictures of one size different contents. The remainder keeps bytes below 200, so
// a test can add a little to one without wrapping past 255.
RgbImage ramp(int width, int height, int shift) {
    RgbImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < 3; ++c)
            image.pixels.push_back(static_cast<unsigned char>((i * 7 + c * 50 + shift) % 200));
    return image;
}

// The status stays -1 until a run has ended normally, which no grader result matches.
struct GradeRun {
    int status = -1;
    std::string out, err;
};

constexpr uid_t kNobody = 65534;

// Root lists every folder, so as root the grader runs in a child process as
// nobody; the child first checks that `unlistable` really cannot be listed.
GradeRun gradeUnprivileged(const std::vector<std::string>& args, const std::string& scratch,
                           const std::string& unlistable) {
    GradeRun run;
    // An ordinary user is already refused by a folder of mode 000, so the grader can run in this
    // process. The check before it fails the test if the folder can be listed after all.
    if (::geteuid() != 0) {
        DIR* dir = ::opendir(unlistable.c_str());
        const bool listable = dir != nullptr;
        if (dir) ::closedir(dir);
        EXPECT_FALSE(listable) << "this user can list a folder of mode 000";
        std::ostringstream out, err;
        run.status = runGrade(args, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }
    // The child has its own copy of memory, so its results come back in two ways: the exit status,
    // and the two text files in the scratch folder.
    const pid_t child = ::fork();
    if (child == 0) {
        // The groups go first and the user last, because after setuid the process no longer has
        // the right to change its groups. The codes 100 and 101 lie apart from the grader's own 0,
        // 1 and 2. Leaving by _exit skips the exit handlers and destructors inherited from the
        // test program, which belong to the parent.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
        if (DIR* dir = ::opendir(unlistable.c_str())) {
            ::closedir(dir);
            ::_exit(101);
        }
        // The text is collected in memory and saved after the run, so the scratch folder must be
        // writable for nobody.
        std::ostringstream out, err;
        const int status = runGrade(args, out, err);
        writeText(scratch + "/out", out.str());
        writeText(scratch + "/err", err.str());
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and is reported as -1, so a crash cannot look
    // like a finished run.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_NE(run.status, 100) << "cannot become nobody";
    EXPECT_NE(run.status, 101) << "nobody can list a folder of mode 000";
    run.out = text(fileBytes(scratch + "/out"));
    run.err = text(fileBytes(scratch + "/err"));
    return run;
}

class GradingAClass : public ::testing::Test {
protected:
    void SetUp() override {
        // Temporary folders are often closed to other users, and nobody must pass through this one
        // to reach anything below it.
        ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);  // for nobody
        // The umask may take bits from the mode given to mkdir, so the two folders that nobody
        // writes to are opened by chmod afterwards. The report folder is made in advance because
        // nobody may not create entries in the parent. The pictures folder inside the reference is
        // there to be named as not graded.
        for (const char* folder : {"reference", "reference/pictures", "submissions", "scratch", "report"})
            ::mkdir(dir.file(folder).c_str(), 0755);
        ::chmod(dir.file("scratch").c_str(), 0777);
        ::chmod(dir.file("report").c_str(), 0777);
        writeText(dir.file("scene.sc"), kTestScene);
        std::ostringstream report;
        writeIntersectionReport(report, 0);
        intersections = report.str();
    }

    // The scene rendered small: a path trace with the seed given, else a ray trace.
    void render(const std::string& name, int seed) {
        std::vector<std::string> args = {dir.file("scene.sc"), "-o", dir.file(name), "--size", "32x32",
                                         "--threads",          "2"};
        // Zero stands for no seed and leaves out the path tracing options.
        if (seed > 0) {
            for (const char* arg : {"--type", "path", "--samples", "64", "--seed"}) args.emplace_back(arg);
            args.push_back(std::to_string(seed));
        }
        const LabRenderRun run = runLabRender(args);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    void put(const std::string& name, const RgbImage& image) {
        std::string error;
        EXPECT_TRUE(writePicture(dir.file(name), image, error)) << error;
    }
    // Copies byte for byte, so a hand-in made this way is identical to its source.
    void copy(const std::string& from, const std::string& to) {
        const std::vector<unsigned char> bytes = fileBytes(dir.file(from));
        writeText(dir.file(to), std::string(bytes.begin(), bytes.end()));
    }
    std::string lineReplaced(int line, const std::string& by) const {
        std::string out = intersections;
        std::size_t start = 0;
        for (int k = 1; k < line; ++k) start = out.find('\n', start) + 1;
        return out.replace(start, out.find('\n', start) + 1 - start, by);
    }

    TempDir dir;
    std::string intersections;
};

TEST_F(GradingAClass, EachHandInGetsItsStatusAndPoints) {
    // The reference uses seed 1, and ben and fay use seeds 2 and 3. Their noise differs from pixel
    // to pixel, which the block rule for this picture has to accept.
    render("reference/room.png", 1);
    put("reference/flat.bmp", ramp(8, 6, 0));
    put("reference/lights.png", ramp(5, 5, 9));
    writeText(dir.file("reference/intersections.txt"), intersections);
    // Empty cells leave a rule at its default. The points 4 + 1 + 1 + 3 give the maximum of 9 in
    // the totals, and room.png, at 32x32, holds 16 blocks of 8x8.
    writeText(dir.file("reference/grading.csv"),
              "file,points,tolerance,block,max_differing,text_tolerance\n"
              "room.png,4,24,8,0,\n"
              "flat.bmp,1,,,,\n"
              "lights.png,1,2,,,\n"
              "intersections.txt,3,,,,\n");
    // The folder cat has to come before cat/hw3, as mkdir makes one level only.
    for (const char* student : {"ann", "ben", "cat", "cat/hw3", "dan", "eve", "fay"})
        ::mkdir(dir.file(std::string("submissions/") + student).c_str(), 0755);
    // ann: everything as the reference.
    for (const char* file : {"room.png", "flat.bmp", "lights.png", "intersections.txt"})
        copy(std::string("reference/") + file, std::string("submissions/ann/") + file);
    // ben: another seed of the path trace, the report as a text editor on another system saves it, a PPM.
    render("submissions/ben/room.png", 2);
    copy("reference/flat.bmp", "submissions/ben/flat.bmp");
    put("submissions/ben/lights.ppm", ramp(5, 5, 9));
    // These three bytes are the UTF-8 byte order mark. Together with CRLF line ends and the blank
    // lines added at the end, they must not cost ben any points.
    std::string crlf = "\xEF\xBB\xBF";
    for (const char c : intersections) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeText(dir.file("submissions/ben/intersections.txt"), crlf + "\r\n\r\n");
    // cat: a ray trace for the path trace, a line of her own in the report, a picture one folder down.
    render("submissions/cat/room.png", 0);
    copy("reference/flat.bmp", "submissions/cat/flat.bmp");
    copy("reference/lights.png", "submissions/cat/hw3/lights.png");
    writeText(dir.file("submissions/cat/intersections.txt"),
              std::string(intersections).insert(intersections.find("25 Cube "), "my answers follow\n"));
    // dan: a folder the grader may not list.
    copy("reference/room.png", "submissions/dan/room.png");
    // Closed only after the picture is inside, because an ordinary user could no longer write
    // there. The mode is put back after the run, so that the folder can be listed and removed
    // again.
    ASSERT_EQ(::chmod(dir.file("submissions/dan").c_str(), 0), 0);
    // eve: ray number 1000 printed as 1001, a picture missing.
    copy("reference/room.png", "submissions/eve/room.png");
    copy("reference/lights.png", "submissions/eve/lights.png");
    const std::size_t ray1000 = intersections.find("\n1000 Cube") + 1;
    writeText(dir.file("submissions/eve/intersections.txt"),
              std::string(intersections).replace(ray1000, 4, "1001"));
    // fay: a line lost, a pixel within the tolerance of its task.
    render("submissions/fay/room.png", 3);
    copy("reference/flat.bmp", "submissions/fay/flat.bmp");
    // Byte 7 is the green of the third pixel: 2 * 7 + 50 + 9 = 73 becomes 75. The difference of 2
    // equals the tolerance for lights.png and passes.
    RgbImage slip = ramp(5, 5, 9);
    slip.pixels[7] = static_cast<unsigned char>(slip.pixels[7] + 2);
    put("submissions/fay/lights.png", slip);
    writeText(dir.file("submissions/fay/intersections.txt"), lineReplaced(3, ""));

    const GradeRun run = gradeUnprivileged({"--reference", dir.file("reference"), "--submissions",
                                            dir.file("submissions"), "-o", dir.file("report/")},
                                           dir.file("scratch"), dir.file("submissions/dan"));
    ::chmod(dir.file("submissions/dan").c_str(), 0755);
    ASSERT_EQ(run.status, 0) << run.err;

    // What one line of the CSV and the matching JSON entry must say. An empty note matches any, so
    // such rows check only the status and the points.
    struct Row {
        const char* student;
        const char* file;
        const char* status;
        const char* points;
        const char* note;  // a part of it
    };
    // Not every pair of student and file is listed; the totals further down cover the points of
    // all of them.
    const Row rows[] = {
        {"ann", "flat.bmp", "pass", "1", ""},
        {"ann", "intersections.txt", "pass", "3", ""},
        {"ann", "lights.png", "pass", "1", ""},
        {"ann", "room.png", "pass", "4", "blocks of 8x8"},
        {"ben", "intersections.txt", "pass", "3", ""},
        {"ben", "lights.png", "pass", "1", "submitted as lights.ppm (another picture format)"},
        {"ben", "room.png", "pass", "4", "blocks of 8x8"},
        {"cat", "intersections.txt", "fail", "0", "first difference after line 100; 1 extra line"},
        {"cat", "lights.png", "pass", "1", "submitted as hw3/lights.png (one folder deeper)"},
        {"cat", "room.png", "fail", "0", "blocks of 8x8, within"},
        {"dan", "flat.bmp", "unreadable", "0", "the student's folder cannot be listed: Permission denied"},
        {"dan", "room.png", "unreadable", "0", "the student's folder cannot be listed: Permission denied"},
        {"eve", "flat.bmp", "missing", "0", ""},
        {"eve", "intersections.txt", "fail", "0", "first difference on line 4001"},
        {"eve", "room.png", "pass", "4", ""},
        {"fay", "intersections.txt", "fail", "0", "first difference on line 3; 1 missing line"},
        {"fay", "lights.png", "pass", "1", ""},
        {"fay", "room.png", "pass", "4", ""},
    };
    const std::string csv = text(fileBytes(dir.file("report/grades.csv")));
    const std::string json = text(fileBytes(dir.file("report/grades.json")));
    for (const Row& r : rows) {
        const std::string start = std::string(r.student) + "," + r.file + "," + r.status + ",";
        const std::size_t at = csv.find(start);
        ASSERT_NE(at, std::string::npos) << start << "\n" << csv;
        // The search is cut at the end of the line, so a note from another row cannot satisfy it.
        EXPECT_NE(csv.substr(at, csv.find('\n', at) - at).find(r.note), std::string::npos)
            << csv.substr(at, csv.find('\n', at) - at);
        const std::string entry = std::string("{\"file\": \"") + r.file + "\", \"status\": \"" + r.status +
                                  "\", \"points\": " + r.points + ",";
        // Starts at the student's name, because an earlier student may have an equal entry for the
        // same file.
        EXPECT_NE(json.find(entry, json.find(std::string("\"name\": \"") + r.student + "\"")),
                  std::string::npos)
            << entry;
    }
    // With cat, the picture copied and the one found a folder deeper give 1 + 1 = 2 of 9, while
    // the report and the ray trace give nothing.
    EXPECT_EQ(text(fileBytes(dir.file("report/totals.csv"))),
              "student,flat.bmp,intersections.txt,lights.png,room.png,total,maximum\r\n"
              "ann,1,3,1,4,9,9\r\n"
              "ben,1,3,1,4,9,9\r\n"
              "cat,1,0,1,0,2,9\r\n"
              "dan,0,0,0,0,0,9\r\n"
              "eve,0,0,1,4,5,9\r\n"
              "fay,1,0,1,4,6,9\r\n");
    // Besides the rows for dan, the terminal output names the folder, so the teacher learns that
    // the zeros come from its permissions.
    EXPECT_NE(run.out.find("unreadable: dan/ cannot be listed: Permission denied"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("not graded: reference pictures/ is a folder"), std::string::npos) << run.out;

    // The summary puts the most problems first.
    const std::string page = text(fileBytes(dir.file("report/index.html")));
    // Searching from the summary table on avoids matching the names elsewhere in the page.
    const std::size_t summary = page.find("<table class=\"students\">");
    ASSERT_NE(summary, std::string::npos);
    // By rows without a pass, dan has four, cat two, fay one and ann none.
    EXPECT_LT(page.find(">dan</a>", summary), page.find(">cat</a>", summary));
    EXPECT_LT(page.find(">cat</a>", summary), page.find(">fay</a>", summary));
    EXPECT_LT(page.find(">fay</a>", summary), page.find(">ann</a>", summary));
    // The inserted line is shown as one.
    EXPECT_NE(page.find("extra hand-in line 101 (after line 100)\n  got      <mark>my answers follow</mark>"),
              std::string::npos);
}

TEST_F(GradingAClass, AFileOfOneTaskIsNeverTakenForAnother) {
    // Two tasks of one stem, and two differing only in case: each hand-in answers its own name only.
    put("reference/lights.png", ramp(5, 5, 9));
    // In the test above a PPM was accepted for the PNG task. Here lights.ppm is a task of its own,
    // so ann's file counts for that alone and lights.png stays missing.
    put("reference/lights.ppm", ramp(5, 5, 9));
    // The pair needs a file system that tells upper from lower case. The two pictures are equal,
    // so if a.png were also taken for A.png, the row would show a pass instead of missing.
    put("reference/A.png", ramp(4, 4, 1));
    put("reference/a.png", ramp(4, 4, 1));
    ::mkdir(dir.file("submissions/ann").c_str(), 0755);
    put("submissions/ann/lights.ppm", ramp(5, 5, 9));
    put("submissions/ann/a.png", ramp(4, 4, 1));
    std::ostringstream out, err;
    ASSERT_EQ(runGrade({"--reference", dir.file("reference"), "--submissions", dir.file("submissions"), "-o",
                        dir.file("report/")},
                       out, err),
              0)
        << err.str();
    EXPECT_EQ(text(fileBytes(dir.file("report/grades.csv"))),
              "student,file,status,differing,total,largest_difference,psnr_db,note\r\n"
              "ann,A.png,missing,,,,,\r\n"
              "ann,a.png,pass,0,16,0,inf,\r\n"
              "ann,lights.png,missing,,,,,\r\n"
              "ann,lights.ppm,pass,0,25,0,inf,\r\n");
}

TEST_F(GradingAClass, ProblemsOfTheGradingTableAreReportedNotGuessed) {
    put("reference/lights.png", ramp(5, 5, 9));
    writeText(dir.file("reference/intersections.txt"), intersections);
    ::mkdir(dir.file("submissions/ann").c_str(), 0755);
    // A grading table and the problems it must produce; one table can have several, and all of
    // them have to be reported in a single run.
    struct Case {
        const char* table;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"file,points\nlight.png,2\nintersections.txt,1\n",
         {"line 2: the reference folder holds no file \"light.png\"", "no row for lights.png"}},
        {"\xEF\xBB\xBF\"file\",points,block\r\nlights.png,1.5,0\r\nintersections.txt,x,\r\nlights.png,1,\r\n",
         {"line 2: block must be a whole number from 1 to 4096, not \"0\"",
          "line 3: points must be a number from 0 to 1000000, not \"x\"",
          "line 4: lights.png has a row already"}},
        {"file,points,text_tolerance,tolerance\nlights.png,1,0.1,\nintersections.txt,1,,3\n",
         {"line 2: text_tolerance applies to text files",
          "line 3: tolerance, block and max_differing apply to "
          "pictures"}},
        {"name,points\n", {"line 1: unknown column \"name\"", "line 1: no column \"file\""}},
    };
    for (const Case& c : cases) {
        // Each case overwrites the table of the one before, while the reference files and the one
        // student stay the same.
        writeText(dir.file("reference/grading.csv"), c.table);
        std::ostringstream out, err;
        EXPECT_EQ(runGrade({"--reference", dir.file("reference"), "--submissions", dir.file("submissions"),
                            "-o", dir.file("new-report")},
                           out, err),
                  1)
            << c.table;
        // One problem a line.
        for (const std::string& problem : c.problems)
            EXPECT_NE(err.str().find("\n  " + problem), std::string::npos) << problem << "\n" << err.str();
        // A faulty table has to be found before any output is made, so not even the report folder
        // may exist.
        EXPECT_FALSE(fileExists(dir.file("new-report")));
    }
}

}  // namespace
