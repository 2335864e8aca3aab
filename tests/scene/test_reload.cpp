/*
 * Reloads a scene file from disk and checks what happens to a camera the user has moved. The
 * fixture writes a temporary file and passes it to SceneReload with a callback that loads the
 * Scene. The keepCamera flag decides whether the moved camera may survive, and fileChanged() is
 * judged against the file as it was at the last load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SceneFixtures.h"
#include "scene/Scene.h"
#include "scene/SceneReload.h"

namespace {

const std::string kBody = "mastersubgraph root [ trans [ object sphere [ diffuse 1 0 0 ] ] ]\n";

class SceneReloadTest : public ::testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the next load or change check.
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    void load(bool keepCamera) {
        reload.loadFile(scene, path, keepCamera, [this](const std::string& name) { scene.load(name); });
    }
    void TearDown() override { std::filesystem::remove(path); }

    std::string path = ::testing::TempDir() + "reload.sc";
    Scene scene;
    SceneReload reload;
};

TEST_F(SceneReloadTest, KeepsTheMovedCameraWhileTheFilesCameraStaysTheSame) {
    write("camera [ eye 0 0 4 ]\n" + kBody);
    load(false);
    scene.getCamera().setEye(Point3(1, 2, 3));  // the user flies
    write("camera [ eye 0 0 4 ]\nbackground [ color 1 1 1 ]\n" + kBody);
    load(true);
    EXPECT_EQ(scene.getBackground().r, 1.0f);
    EXPECT_EQ(scene.getCamera().getEye(), Point3(1, 2, 3));

    // A broken save in between does not lose the user's camera.
    write("camera [ eye 0 0 4 ]\nmastersubgraph root [ trans [ object teapot ] ]");
    // No shape has the keyword teapot, so this load fails and leaves the scene unloaded.
    load(true);
    EXPECT_FALSE(scene.isLoaded());
    write("camera [ eye 0 0 4 ]\n" + kBody);
    // The camera text still equals that of the last good file, so the eye (1, 2, 3) returns across
    // the failed load.
    load(true);
    ASSERT_TRUE(scene.isLoaded());
    EXPECT_EQ(scene.getCamera().getEye(), Point3(1, 2, 3));

    // The file's new camera wins.
    write("camera [ eye 0 0 6 ]\n" + kBody);
    // The flag still asks to keep the camera, but the file's own eye went from 0 0 4 to 0 0 6.
    load(true);
    EXPECT_EQ(scene.getCamera().getEye(), Point3(0, 0, 6));
}

TEST_F(SceneReloadTest, AChoiceFromTheChooserStartsFromTheFilesCamera) {
    write("camera [ eye 0 0 4 ]\n" + kBody);
    load(false);
    scene.getCamera().setEye(Point3(1, 2, 3));
    // The file is unchanged, so only the false flag sends the eye back to (0, 0, 4).
    load(false);
    EXPECT_EQ(scene.getCamera().getEye(), Point3(0, 0, 4));
}

TEST_F(SceneReloadTest, NoticesAChangedFileButNotAMissingOne) {
    EXPECT_FALSE(reload.fileChanged());  // nothing loaded yet
    write(kBody);
    load(false);
    EXPECT_FALSE(reload.fileChanged());
    write(kBody + "light [ ]\n");  // another size, whatever the clock's resolution
    EXPECT_TRUE(reload.fileChanged());
    load(true);
    EXPECT_FALSE(reload.fileChanged());
    std::filesystem::remove(path);  // as while an editor replaces the file
    EXPECT_FALSE(reload.fileChanged());
}

}  // namespace
