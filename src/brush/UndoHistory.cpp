/*
 * Exchanges whole pictures between the caller's buffer and two lists whose backs are the next undo
 * and the next redo. Recording copies the picture in, while undo and redo move buffers; each then
 * updates the byte count and trims to the budget.
 */
#include "brush/UndoHistory.h"

#include <utility>

void UndoHistory::record(const std::vector<unsigned char>& pixels, int width, int height) {
    for (const Picture& p : redos) held -= p.pixels.size();
    redos.clear();
    undos.push_back(Picture{pixels, width, height});
    held += pixels.size();
    trim();
}

bool UndoHistory::swapWith(std::deque<Picture>& from, std::deque<Picture>& to,
                           std::vector<unsigned char>& pixels, int& width, int& height) {
    if (from.empty()) return false;
    Picture current{std::move(pixels), width, height};
    Picture& back = from.back();
    pixels = std::move(back.pixels);
    width = back.width;
    height = back.height;
    from.pop_back();
    to.push_back(std::move(current));
    return true;
}

bool UndoHistory::undo(std::vector<unsigned char>& pixels, int& width, int& height) {
    const std::size_t before = pixels.size();
    if (!swapWith(undos, redos, pixels, width, height)) return false;
    // The replaced picture joins the count and the restored one leaves it. If the restored one is
    // larger the unsigned difference wraps, yet the sum comes out right.
    held += before - pixels.size();
    trim();
    return true;
}

bool UndoHistory::redo(std::vector<unsigned char>& pixels, int& width, int& height) {
    const std::size_t before = pixels.size();
    if (!swapWith(redos, undos, pixels, width, height)) return false;
    held += before - pixels.size();
    trim();
    return true;
}

void UndoHistory::trim() {
    // The oldest undo steps go first, then the furthest redo steps; one copy stays.
    while (held > budget) {
        std::deque<Picture>& list = undos.size() > 1 ? undos : redos;
        // One undo and one redo copy can both stay, even over budget.
        if (list.size() <= 1) break;
        held -= list.front().pixels.size();
        list.pop_front();
    }
}
