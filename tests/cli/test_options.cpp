/*
 * Feeds argument lists to the command-line parser and checks what comes back: the outcome (run,
 * showHelp or failed), the stored option values, or the text of the error. Valid lists come first,
 * then a table of refused ones in which each row pairs a list with a piece of its message. The
 * naming of outputs in a folder is tested both on its own, through the path functions, and through
 * the parser, which must accept the same scenes. The tests create none of the files they name.
 */
#include <gtest/gtest.h>

#include "cli/Options.h"

namespace {

// The list holds only what follows the program's name: its first entry is already a scene or an
// option.
ParseResult parse(std::vector<std::string> args) { return parseArguments(args); }

TEST(Options, DefaultsAreRayTrace256AllCores) {
    const ParseResult r = parse({"a.sc", "-o", "out.png"});
    ASSERT_EQ(r.outcome, ParseResult::run) << r.error;
    EXPECT_EQ(r.options.scenePath, "a.sc");
    EXPECT_EQ(r.options.outputPath, "out.png");
    EXPECT_EQ(r.options.format, ImageFormat::png);
    EXPECT_EQ(r.options.type, RenderType::ray);
    EXPECT_EQ(r.options.width, 256);
    EXPECT_EQ(r.options.height, 256);
    // 0 stands for the option being left out; a user cannot ask for it, since "--threads 0" is
    // refused in the table of bad arguments.
    EXPECT_EQ(r.options.threads, 0);
    // The default is stored even for a ray trace, where giving --samples is an error. The refusal
    // therefore has to depend on the option having been typed, not on the value held here.
    EXPECT_EQ(r.options.samples, 128);
    EXPECT_EQ(r.options.accel, TraceAccel::bvh);
}

TEST(Options, EveryOptionInBothForms) {
    // Mixes "--name=value" with "--name value" and puts the scene last, so neither the form nor
    // the position of an argument may matter. Only options that suit a path trace can stand
    // together here; --aa and --max-depth belong to other types and get their own lists below.
    const ParseResult r = parse({"--type=path", "--size", "31x7", "--threads=3", "--samples", "5",
                                 "--seed=99", "--output", "dir/x.Bmp", "--accel", "grid", "scene.sc"});
    ASSERT_EQ(r.outcome, ParseResult::run) << r.error;
    EXPECT_EQ(r.options.type, RenderType::path);
    EXPECT_EQ(r.options.width, 31);
    EXPECT_EQ(r.options.height, 7);
    EXPECT_EQ(r.options.threads, 3);
    EXPECT_EQ(r.options.samples, 5);
    EXPECT_EQ(r.options.seed, 99u);
    EXPECT_EQ(r.options.accel, TraceAccel::grid);
    // The ending is matched whatever its case: "x.Bmp" is a BMP.
    EXPECT_EQ(r.options.format, ImageFormat::bmp);
    EXPECT_EQ(r.options.scenePath, "scene.sc");

    const ParseResult ray = parse({"s.sc", "-o", "x.png", "--aa=4"});
    EXPECT_EQ(ray.options.aa, 4) << ray.error;
    const ParseResult limited = parse({"s.sc", "-o", "x.png", "--type", "path", "--time-limit", "2.5"});
    EXPECT_DOUBLE_EQ(limited.options.timeLimit, 2.5) << limited.error;
    EXPECT_EQ(parse({"s.sc", "-o", "x.PPM", "--type", "scanline"}).options.type, RenderType::scanline);
    EXPECT_EQ(parse({"s.sc", "-o", "x.PPM"}).options.format, ImageFormat::ppm);
    // After "--" a name that starts with a dash is still the scene.
    EXPECT_EQ(parse({"-o", "x.png", "--", "-odd.sc"}).options.scenePath, "-odd.sc");
    // Several scenes go to a folder, each as NAME.png.
    const ParseResult folder = parse({"a.sc", "b/c.x.sc", "-o", "pics/"});
    ASSERT_EQ(folder.outcome, ParseResult::run) << folder.error;
    EXPECT_EQ(folder.options.scenePaths, (std::vector<std::string>{"a.sc", "b/c.x.sc"}));
    EXPECT_TRUE(folder.options.outputIsFolder);
    // The scene's folder is dropped and only the last ending goes: "b/c.x.sc" becomes "c.x", then
    // "pics/c.x.png".
    EXPECT_EQ(folderOutputPath("pics/", "b/c.x.sc"), "pics/c.x.png");
    // A name that is nothing but a dot and letters has no ending to remove, so .png is added to
    // the whole of it.
    EXPECT_EQ(folderOutputPath("pics/", ".sc"), "pics/.sc.png");
    // Bands count from 0, so 2/3 is the last of three; 4/4 is refused below for the same reason.
    EXPECT_EQ(parse({"a.sc", "-o", "p.ppm", "--tile", "2/3"}).options.tile.index, 2);
    const ParseResult physical =
        parse({"a.sc", "-o", "x.png", "--type", "physical", "--max-depth=5", "--samples", "3"});
    ASSERT_EQ(physical.outcome, ParseResult::run) << physical.error;
    EXPECT_EQ(physical.options.type, RenderType::physical);
    EXPECT_EQ(physical.options.maxDepth, 5);
    EXPECT_EQ(physical.options.samples, 3);
    EXPECT_EQ(parse({"a.sc", "-o", "x.png", "--type", "physical"}).options.maxDepth, 16);
    const ParseResult exposed =
        parse({"a.sc", "-o", "x.png", "--type", "physical", "--exposure=-1.5", "--view", "filmic"});
    ASSERT_EQ(exposed.outcome, ParseResult::run) << exposed.error;
    EXPECT_EQ(exposed.options.exposure.stops, -1.5);
    EXPECT_EQ(exposed.options.exposure.view, ViewTransform::filmic);
    EXPECT_TRUE(parse({"a.sc", "-o", "x.png", "--type", "physical"}).options.exposure.isDefault());
    // The plus sign may be written out, and 20 itself is within the range; 20.5 is refused below.
    EXPECT_EQ(
        parse({"a.sc", "-o", "x.png", "--type", "physical", "--exposure", "+20"}).options.exposure.stops, 20);
    // Exposure 0 in the standard view is no change, so a .pfm may be asked for with it.
    EXPECT_EQ(parse({"a.sc", "-o", "x.pfm", "--type", "physical", "--exposure", "0"}).outcome,
              ParseResult::run);
}

TEST(Options, HelpStopsParsing) {
    // Help is granted without a scene or an output, so it must be decided before those are
    // required. In the next two lists the argument that comes first wins: --bogus before -h fails,
    // -h before --bogus shows the help.
    EXPECT_EQ(parse({"--help"}).outcome, ParseResult::showHelp);
    EXPECT_EQ(parse({"a.sc", "--bogus", "-h"}).outcome, ParseResult::failed);  // first problem reported
    EXPECT_EQ(parse({"a.sc", "-h", "--bogus"}).outcome, ParseResult::showHelp);
}

TEST(Options, BadArgumentsGiveOneLineErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;  // part of the message
    };
    // 18446744073709551616 is 2 to the 64th, one more than a 64-bit unsigned seed can hold, so it
    // must be caught rather than wrap round to 0. Nine bands are too many for a picture 8 pixels
    // high. Whether an option suits the render type can be judged only after the whole list is
    // read: in "--samples=8 --type scanline" the type comes second, yet the message names
    // scanline.
    const Case cases[] = {
        {{}, "no scene file"},
        {{"-o", "x.png"}, "no scene file"},
        {{"a.sc"}, "no output file"},
        {{"a.sc", "b.sc", "-o", "x.png"}, "more than one scene"},
        {{"a.sc", "-o", "x.png", "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"a.sc", "-o", "x.png", "-x"}, "unknown option '-x'"},
        {{"a.sc", "-o"}, "needs a value"},
        {{"a.sc", "-o", "x.jpg"}, "must end in .png, .bmp or .ppm"},
        {{"a.sc", "-o", "png"}, "must end in"},
        {{"a.sc", "-o", "x.png", "--type", "raytrace"}, "bad --type 'raytrace'"},
        {{"a.sc", "-o", "x.png", "--size", "256"}, "bad --size"},
        {{"a.sc", "-o", "x.png", "--size", "1x10"}, "bad --size"},  // tracers need two pixels
        {{"a.sc", "-o", "x.png", "--size", "10x-5"}, "bad --size"},
        {{"a.sc", "-o", "x.png", "--size", "10x5k"}, "bad --size"},
        {{"a.sc", "-o", "x.png", "--size", "9000x10"}, "bad --size"},
        {{"a.sc", "-o", "x.png", "--threads", "0"}, "bad --threads"},
        {{"a.sc", "-o", "x.png", "--threads", "two"}, "bad --threads"},
        {{"a.sc", "-o", "x.png", "--threads=99999999999999999999"}, "bad --threads"},
        {{"a.sc", "-o", "x.png", "--samples", "0"}, "bad --samples"},
        {{"a.sc", "-o", "x.png", "--samples", "8"}, "--samples applies to --type path only, not ray"},
        {{"a.sc", "-o", "x.png", "--samples=8", "--type", "scanline"}, "--type path only, not scanline"},
        {{"a.sc", "-o", "x.png", "--seed", "-1"}, "bad --seed"},
        {{"a.sc", "-o", "x.png", "--seed", "18446744073709551616"}, "bad --seed"},
        {{"a.sc", "-o", "x.ppm", "--tile", "4/4"}, "bad --tile '4/4'"},
        {{"a.sc", "-o", "x.ppm", "--tile", "1"}, "bad --tile"},
        {{"a.sc", "-o", "x.ppm", "--tile", "0/9", "--size", "8x8"}, "at most 8 bands"},
        {{"a.sc", "-o", "x.png", "--tile", "0/2"}, "use -o PART.ppm"},
        {{"a.sc", "-o", "dir/", "--tile", "0/2"}, "use -o PART.ppm"},
        {{"a.sc", "-o", "x.ppm", "--tile", "0/2", "--type", "scanline"},
         "--tile works with --type ray or path"},
        {{"x/a.sc", "x/a.scene", "-o", "dir/"},
         "'x/a.sc' and 'x/a.scene' would both be written to 'dir/a.png'"},
        {{"s/a.sc", "s/./a.sc", "-o", "dir/"},
         "'s/a.sc' and 's/./a.sc' would both be written to 'dir/a.png'"},
        {{"a.sc", "-o", "x.png", "--seed", "3"}, "--seed applies to --type path only, not ray"},
        {{"a.sc", "-o", "x.png", "--type=scanline", "--seed=3"},
         "--seed applies to --type path only, not scanline"},
        {{"a.sc", "-o", "x.ppm", "--tile", "0/2", "--seed", "3"},
         "--seed applies to --type path only, not ray"},
        {{"a.sc", "-o", "x.png", "--accel", "kd"}, "bad --accel 'kd'"},
        {{"a.sc", "-o", "x.png", "--type", "physical", "--max-depth", "0"}, "bad --max-depth '0'"},
        {{"a.sc", "-o", "x.png", "--type", "physical", "--max-depth", "1001"}, "bad --max-depth"},
        {{"a.sc", "-o", "x.png", "--max-depth", "4"}, "--max-depth applies to --type physical only, not ray"},
        {{"a.sc", "-o", "x.png", "--type", "path", "--max-depth=4"}, "--type physical only, not path"},
        {{"a.sc", "-o", "x.png", "--aa", "0"}, "bad --aa '0'"},
        {{"a.sc", "-o", "x.png", "--aa", "17"}, "bad --aa '17'"},
        {{"a.sc", "-o", "x.png", "--aa", "2x2"}, "bad --aa '2x2'"},
        {{"a.sc", "-o", "x.png", "--aa", "2", "--type", "path"}, "--aa applies to --type ray only, not path"},
        {{"a.sc", "-o", "x.png", "--type", "path", "--time-limit", "-1"}, "bad --time-limit '-1'"},
        {{"a.sc", "-o", "x.png", "--type", "path", "--time-limit", "0"}, "bad --time-limit '0'"},
        {{"a.sc", "-o", "x.png", "--type", "path", "--time-limit", "nan"}, "bad --time-limit 'nan'"},
        {{"a.sc", "-o", "x.png", "--type", "path", "--time-limit", "1s"}, "bad --time-limit '1s'"},
        {{"a.sc", "-o", "x.png", "--time-limit", "5"}, "--time-limit applies to --type path only, not ray"},
        {{"a.sc", "-o", "x.ppm", "--type", "path", "--time-limit", "5", "--tile", "0/2"},
         "--time-limit cannot split"},
        {{"a.sc", "-o", "x.png", "--exposure", "1"}, "--exposure applies to --type physical only, not ray"},
        {{"a.sc", "-o", "x.png", "--type", "path", "--view=filmic"},
         "--view applies to --type physical only"},
        {{"a.sc", "-o", "x.png", "--type", "physical", "--exposure", "20.5"}, "bad --exposure '20.5'"},
        {{"a.sc", "-o", "x.png", "--type", "physical", "--exposure", "nan"}, "bad --exposure 'nan'"},
        {{"a.sc", "-o", "x.png", "--type", "physical", "--exposure", "-inf"}, "bad --exposure '-inf'"},
        {{"a.sc", "-o", "x.png", "--type", "physical", "--exposure", "1ev"}, "bad --exposure '1ev'"},
        {{"a.sc", "-o", "x.png", "--type", "physical", "--exposure="}, "bad --exposure ''"},
        {{"a.sc", "-o", "x.png", "--type", "physical", "--view", "aces"}, "bad --view 'aces'"},
        {{"a.sc", "-o", "x.pfm", "--type", "physical", "--view", "filmic"},
         "a .pfm keeps the linear colours"},
        {{"a.sc", "-o", "x.png", "--version"}, "--version takes no other arguments"},
    };
    for (const Case& c : cases) {
        const ParseResult r = parseArguments(c.args);
        // Names the row in a failure. The first row has no arguments, so c.args[0] could not be
        // used for this.
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(r.outcome, ParseResult::failed) << joined;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << joined << "-> " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << joined;
    }
}

// Outputs mirror the scenes' folders below the folder they share.
TEST(Options, FolderOutputsMirrorTheScenesFolders) {
    // outputs[i] is the path expected for scenes[i], so the order counts as well.
    struct Case {
        std::vector<std::string> scenes, outputs;
    };
    // The folder that the scenes of a row share is cut from their paths and the rest is rebuilt
    // under "out/". For "c/a.sc", "c/d/e/b.sc" and "c/d/f.sc" that folder is "c", leaving "a",
    // "d/e/b" and "d/f". Dots are resolved first, so "c/./x/../a.sc" counts as "c/a.sc". A single
    // scene keeps only its name; "/one" and "/two" have just the root in common, so both stay.
    const Case cases[] = {
        {{"students/ann/scene.sc", "students/bob/scene.sc"}, {"out/ann/scene.png", "out/bob/scene.png"}},
        {{"../data/scenes/a.sc", "../data/scenes/b.x.sc"}, {"out/a.png", "out/b.x.png"}},
        {{"deep/folder/one.sc"}, {"out/one.png"}},
        {{"c/a.sc", "c/d/e/b.sc", "c/d/f.sc"}, {"out/a.png", "out/d/e/b.png", "out/d/f.png"}},
        {{"c/./x/../a.sc", "c/d/b.sc"}, {"out/a.png", "out/d/b.png"}},
        {{"a.sc", "x/a.sc"}, {"out/a.png", "out/x/a.png"}},
        {{"/one/a.sc", "/two/b.sc"}, {"out/one/a.png", "out/two/b.png"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folderOutputPaths("out/", c.scenes), c.outputs) << c.scenes[0];
        // The same scenes must also pass the parser's check for two scenes with one output: ann's
        // and bob's "scene.sc" have equal names but different outputs.
        std::vector<std::string> args = c.scenes;
        args.insert(args.end(), {"-o", "out/"});
        EXPECT_EQ(parse(args).outcome, ParseResult::run) << parse(args).error;
    }
    // The seed is a path trace's.
    EXPECT_EQ(parse({"a.sc", "-o", "x.png", "--type", "path", "--seed", "3"}).options.seed, 3u);
}

TEST(Options, UsageNamesEveryOption) {
    // The search is for plain substrings: it shows that a word occurs in the help, not that it is
    // described. A new option is covered only once it is added to the list.
    const std::string usage = usageText();
    for (const char* option :
         {"-o", "--type", "scanline", "--size", "--threads", "--samples", "--seed", "--tile", "merge",
          "--check", "--accel", "--aa", "--time-limit", "--help", "physical", "--max-depth"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
