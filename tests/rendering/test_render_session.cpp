#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "rendering/DriverFixtures.h"
#include "rendering/RenderSession.h"
#include "rendering/TestScenes.h"

namespace {

const char* const kBackgroundOnly = "background [ color 0.2 0.4 0.6 ] mastersubgraph root [ ]";
const char* const kFacingWalls =
    "camera [ eye 0 0 1 focus 0 0 0 ] mastersubgraph root [ "
    "trans [ translate 0 0 -1 scale 4 4 0.1 object cube [ diffuse 1 1 1 ] ] "
    "trans [ translate 0 0 2 scale 4 4 0.1 object cube [ emit 1 1 1 ] ] ]";

RenderSession::Request request(RenderType type, int width, int height, int samples = 0) {
    RenderSession::Request r;
    r.choice = static_cast<int>(type);
    r.width = width;
    r.height = height;
    r.samples = samples;
    r.threads = 2;
    r.sceneFile = "/lab/it's here.sc";
    return r;
}

// The hint after a seeded picture: its seed and the command that renders it again.
std::string hint(const std::string& label, const std::string& options) {
    return "\n" + label + ": lab-render '/lab/it'\\''s here.sc' " + options + " -o render.png";
}

// Polls as the window's timer does until the render has ended; the last poll's answer.
RenderSession::Poll pollToTheEnd(RenderSession& session) {
    RenderSession::Poll poll = session.poll();
    for (int i = 0; i < 60000 && poll != RenderSession::Poll::ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        poll = session.poll();
    }
    return poll;
}

// A whole render: the texts from start to end, the result at its size and the
// driver's bytes; the next sampled render takes the next seed.
TEST(RenderSession, RendersToTheEndAndNamesTheSeed) {
    Scene scene;
    loadSceneText(scene, "session_walls", kFacingWalls);
    RenderSession session;
    EXPECT_EQ(session.statusText(), "");
    std::string refusal;
    ASSERT_TRUE(session.start(scene, request(RenderType::ray, 6, 4), refusal));
    EXPECT_TRUE(session.running());
    EXPECT_EQ(session.statusText(), "Starting rendering");
    ASSERT_EQ(pollToTheEnd(session), RenderSession::Poll::ended);
    EXPECT_FALSE(session.running());
    EXPECT_EQ(session.statusText(), "Ending rendering");
    EXPECT_EQ(session.progress(), 1.0);
    RenderJob ray;
    ray.width = 6;
    ray.height = 4;
    EXPECT_EQ(session.results[1].image, rendered(scene, ray));

    for (std::uint64_t seed : {1u, 2u}) {
        ASSERT_TRUE(session.start(scene, request(RenderType::path, 8, 5, 3), refusal));
        const std::string n = std::to_string(seed);
        EXPECT_EQ(session.statusText(),
                  "Starting rendering" +
                      hint("Path trace seed " + n, "--type path --size 8x5 --seed " + n + " --samples 3"));
        ASSERT_EQ(pollToTheEnd(session), RenderSession::Poll::ended);
        EXPECT_EQ(session.results[2].samples, 3);
        EXPECT_EQ(session.results[2].image, rendered(scene, pathJob(8, 5, 3, seed)));
        EXPECT_EQ(session.poll(), RenderSession::Poll::idle);
    }
    EXPECT_EQ(session.statusText(),
              "Ending rendering" + hint("Path trace seed 2", "--type path --size 8x5 --seed 2 --samples 3"));
    EXPECT_EQ(session.results[1].image, rendered(scene, ray)) << "another type's result changed";

    // Anti-aliasing draws its jitter from the next seed, named like the others'; the
    // physical type names its depth too.
    RenderSession::Request jittered = request(RenderType::ray, 6, 4);
    jittered.aa = 3;
    ASSERT_TRUE(session.start(scene, jittered, refusal));
    ASSERT_EQ(pollToTheEnd(session), RenderSession::Poll::ended);
    EXPECT_EQ(session.statusText(),
              "Ending rendering" + hint("Ray trace seed 3", "--type ray --size 6x4 --aa 3 --seed 3"));
    ray.aa = 3;
    ray.seed = 3;
    EXPECT_EQ(session.results[1].image, rendered(scene, ray));
    ASSERT_TRUE(session.start(scene, request(RenderType::physical, 3, 2, 2), refusal));
    ASSERT_EQ(pollToTheEnd(session), RenderSession::Poll::ended);
    EXPECT_EQ(session.statusText(),
              "Ending rendering" + hint("Physical path trace seed 4",
                                        "--type physical --size 3x2 --seed 4 --samples 2 --max-depth 16"));
}

// Passes come in as new pictures; a stop keeps the last whole one, says how far
// it got and refuses a start until its workers have ended.
TEST(RenderSession, AStopKeepsThePictureOfTheSamplesReached) {
    Scene scene;
    loadSceneText(scene, "session_walls", kFacingWalls);
    RenderSession session;
    std::string refusal;
    ASSERT_TRUE(session.start(scene, request(RenderType::path, 40, 30, 1 << 20), refusal));
    for (int i = 0; i < 30000 && session.shownSamples() < 2; ++i) {
        const RenderSession::Poll poll = session.poll();
        if (poll == RenderSession::Poll::newPicture) {
            const std::string text = session.statusText();
            EXPECT_EQ(text.rfind("Rendering: " + std::to_string(session.shownSamples()) +
                                     " of 1048576 samples\nPath trace seed 1",
                                 0),
                      0u)
                << text;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(session.shownSamples(), 2);
    session.stop();
    EXPECT_TRUE(session.stopping());
    EXPECT_FALSE(session.start(scene, request(RenderType::ray, 4, 4), refusal));
    EXPECT_EQ(refusal, "Can't start rendering while the last render is stopping\n");
    ASSERT_EQ(pollToTheEnd(session), RenderSession::Poll::ended);
    const int reached = session.results[2].samples;
    EXPECT_TRUE(session.cutShort());
    EXPECT_LT(session.progress(), 1.0);
    // The command renders the picture kept: the samples it holds.
    EXPECT_EQ(session.statusText(),
              "Stopped at " + std::to_string(reached) + " of 1048576 samples" +
                  hint("Path trace seed 1",
                       "--type path --size 40x30 --seed 1 --samples " + std::to_string(reached)));
    EXPECT_EQ(session.results[2].image, rendered(scene, pathJob(40, 30, reached, 1)));
}

// What is refused starts nothing and changes no result; a scanline render is
// left for the caller to draw, black until then, and ends at the next poll.
TEST(RenderSession, RefusalsAndTheScanlineResult) {
    Scene scene;
    loadSceneText(scene, "session_bg", kBackgroundOnly);
    RenderSession session;
    std::string refusal = "old";
    EXPECT_FALSE(session.start(scene, request(static_cast<RenderType>(renderTypeCount), 4, 4), refusal));
    EXPECT_EQ(refusal, "");
    EXPECT_FALSE(session.running());

    ASSERT_TRUE(session.start(scene, request(RenderType::scanline, 3, 2), refusal));
    EXPECT_EQ(session.results[0].image, std::vector<unsigned char>(18, 0));
    session.results[0].image[0] = 9;  // drawn by the caller
    EXPECT_EQ(session.poll(), RenderSession::Poll::ended);
    EXPECT_EQ(session.statusText(), "Ending rendering");
    EXPECT_EQ(session.results[0].image[0], 9);
    EXPECT_EQ(session.results[0].width, 3);

    // A path trace of a scene that emits nothing says why it is black.
    ASSERT_TRUE(session.start(scene, request(RenderType::path, 2, 2, 1), refusal));
    ASSERT_EQ(pollToTheEnd(session), RenderSession::Poll::ended);
    // Before the seed's line, so it shows without scrolling.
    EXPECT_EQ(session.statusText().rfind("Ending rendering\nWarning: nothing in this scene emits light", 0),
              0u)
        << session.statusText();
    session.clearResults();
    EXPECT_TRUE(session.results[2].image.empty());
}

}  // namespace
