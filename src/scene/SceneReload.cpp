/*
 * Runs a load callback and settles which camera the scene ends up with. loadFile records the name
 * and stamp that fileChanged later compares with the disk, even when the load fails, so a broken
 * file counts as changed only once its stamp differs again. The user's camera is held aside while
 * reloads fail and returns with the first good one, provided the file's own view is the same as at
 * the last good load.
 */
#include "scene/SceneReload.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "scene/Scene.h"

namespace {

// The values a scene file can set; the image size belongs to the mode.
bool sameView(const Camera& a, const Camera& b) {
    return a.getEye() == b.getEye() && a.getLook() == b.getLook() && a.getUp() == b.getUp() &&
           a.getViewAngle() == b.getViewAngle() && a.getNearPlane() == b.getNearPlane() &&
           a.getFarPlane() == b.getFarPlane() && a.getSkew() == b.getSkew() &&
           a.getAspectRatio() == b.getAspectRatio() && a.getCenterOfProjection() == b.getCenterOfProjection();
}

}  // namespace

// Both queries must succeed; otherwise the default stamp comes back, with exists false, and two
// failed looks compare equal.
FileStamp fileStamp(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    FileStamp stamp;
    const fs::file_time_type modified = fs::last_write_time(path, error);
    if (error) return stamp;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return stamp;
    stamp.exists = true;
    stamp.modified =
        std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
    stamp.size = size;
    return stamp;
}

void SceneReload::loadFile(Scene& scene, const std::string& name, bool keepCamera,
                           const std::function<void(const std::string&)>& load) {
    const bool reload = keepCamera && name == fileName_;
    if (!reload) {
        hasFileCamera_ = false;
        holdsUserCamera_ = false;
    }
    // After a failed reload the held camera is the user's; the scene's own may be whatever that
    // load left.
    const Camera before = holdsUserCamera_ ? userCamera_ : scene.getCamera();
    const bool wasLoaded = scene.isLoaded() || holdsUserCamera_;
    fileName_ = name;
    // Taken before reading, so a write during the load shows as a change.
    stamp_ = fileStamp(name);
    load(name);
    if (!scene.isLoaded()) {
        if (reload && wasLoaded && hasFileCamera_) {
            userCamera_ = before;
            holdsUserCamera_ = true;
        }
        return;
    }
    // Compared before fileCamera_ is overwritten. If the file set view A, the user moved to B and
    // the reload reads A again, B returns; if it reads C, C stays.
    const bool sameFileCamera = reload && hasFileCamera_ && sameView(scene.getCamera(), fileCamera_);
    fileCamera_ = scene.getCamera();
    hasFileCamera_ = true;
    holdsUserCamera_ = false;
    if (sameFileCamera) {
        Camera& camera = scene.getCamera();
        const int width = camera.getWidth(), height = camera.getHeight();
        // The size is read before the copy and set after it, so the image size does not depend on
        // the one in before.
        camera.copyFrom(before);
        camera.setWidthHeight(width, height);
    }
}

bool SceneReload::fileChanged() const {
    if (!hasFile()) return false;
    const FileStamp now = fileStamp(fileName_);
    // A file that is gone for a moment, as while an editor saves, is no change yet.
    return now.exists && now != stamp_;
}
