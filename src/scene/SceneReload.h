#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "camera/Camera.h"

class Scene;

// What identifies one version of a file on disk: its modification time and size.
struct FileStamp {
    bool exists = false;
    std::int64_t modified = 0;  // nanoseconds of the file clock
    std::uintmax_t size = 0;
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && modified == o.modified && size == o.size;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

FileStamp fileStamp(const std::string& path);

// The file a scene mode loaded last, for reloading it without the chooser.
// A reload keeps the camera the user has moved to as long as the file's own
// camera stayed the same, also across failed loads in between.
class SceneReload {
public:
    // Loads name through `load` (the mode's load, which reports in its status).
    // keepCamera: a reload of the last file rather than a fresh choice.
    void loadFile(Scene& scene, const std::string& name, bool keepCamera,
                  const std::function<void(const std::string&)>& load);
    bool hasFile() const { return !fileName_.empty(); }
    const std::string& fileName() const { return fileName_; }
    // True when the file on disk differs from the version loaded last (and exists).
    bool fileChanged() const;

private:
    std::string fileName_;
    FileStamp stamp_;
    bool hasFileCamera_ = false;
    Camera fileCamera_;  // the camera as the file set it at the last good load
    bool holdsUserCamera_ = false;
    Camera userCamera_;  // the user's camera while loads fail
};
