#pragma once

#include <cstddef>
#include <deque>
#include <vector>

// The Brush mode's undo and redo: a copy of the whole picture taken before
// each painting action. The copies of both lists together stay within a byte
// budget, the oldest going first, but the latest one is always kept, however
// large the picture (a read 8192 x 8192 image can still be undone once).
class UndoHistory {
public:
    // 64 MiB: 46 steps of the 800 x 600 canvas (1.44 MB a copy).
    static constexpr std::size_t kDefaultBudget = std::size_t(64) << 20;

    explicit UndoHistory(std::size_t byteBudget = kDefaultBudget) : budget(byteBudget) {}

    // Before an action changes the picture: keeps its copy and forgets what could be redone.
    void record(const std::vector<unsigned char>& pixels, int width, int height);
    // Swaps the picture with the copy before the last action (undo) or after
    // the last undone one (redo). False, changing nothing, when there is none.
    bool undo(std::vector<unsigned char>& pixels, int& width, int& height);
    bool redo(std::vector<unsigned char>& pixels, int& width, int& height);

    std::size_t undoSteps() const { return undos.size(); }
    std::size_t redoSteps() const { return redos.size(); }
    // Bytes held by the copies of both lists.
    std::size_t bytes() const { return held; }

private:
    struct Picture {
        std::vector<unsigned char> pixels;
        int width = 0, height = 0;
    };
    static bool swapWith(std::deque<Picture>& from, std::deque<Picture>& to,
                         std::vector<unsigned char>& pixels, int& width, int& height);
    void trim();

    std::size_t budget;
    std::size_t held = 0;
    std::deque<Picture> undos;  // oldest first
    std::deque<Picture> redos;  // the next redo last
};
