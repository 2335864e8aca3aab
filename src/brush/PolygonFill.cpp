#include "brush/PolygonFill.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct Edge {
    Edge* next = nullptr;
    int x = 0;          // crossing with the current scan line, rounded up
    int yMin = 0;       // scan line on which the edge becomes active
    int xStep = 0;      // whole pixels per scan line
    int xSign = 1;      // direction of x when going up
    int error = 0;      // accumulated fraction, in units of 1 / errorMax
    int errorStep = 0;  // fraction per scan line
    int errorMax = 0;   // the edge's height
    int remaining = 0;  // scan lines left
};

Edge makeEdge(Point2 a, Point2 b) {
    if (a.y > b.y) std::swap(a, b);
    const int dy = b.y - a.y;
    const int dx = b.x - a.x;
    Edge e;
    e.x = a.x;
    e.yMin = a.y;
    e.xSign = dx > 0 ? 1 : -1;
    // Going left, the crossing must still round up: start one step short of a carry.
    e.error = dx >= 0 ? 0 : 1 - dy;
    e.errorMax = e.remaining = dy;
    if (dy < std::abs(dx)) {
        e.xStep = e.xSign * (std::abs(dx) / dy);
        e.errorStep = std::abs(dx) % dy;
    } else {
        e.xStep = 0;
        e.errorStep = std::abs(dx);
    }
    return e;
}

// Ordered by yMin; an edge goes in front of an equal-yMin edge starting at the same x,
// so the two edges that meet at a vertex end up next to each other.
void insertIntoEdgeTable(Edge*& head, Edge* e) {
    Edge** link = &head;
    while (*link && !((*link)->yMin > e->yMin || ((*link)->yMin == e->yMin && (*link)->x == e->x)))
        link = &(*link)->next;
    e->next = *link;
    *link = e;
}

void insertIntoActiveList(Edge*& head, Edge* e) {
    Edge** link = &head;
    while (*link && (*link)->x < e->x) link = &(*link)->next;
    e->next = *link;
    *link = e;
}

void sortActiveList(Edge*& head) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (Edge** link = &head; *link && (*link)->next; link = &(*link)->next) {
            Edge* first = *link;
            Edge* second = first->next;
            if (first->x > second->x) {
                first->next = second->next;
                second->next = first;
                *link = second;
                swapped = true;
            }
        }
    }
}

}  // namespace

void fillPolygon(const PixelImage& image, const std::vector<Point2>& vertices, const Colour& colour) {
    const std::size_t n = vertices.size();
    if (n < 3) return;

    std::vector<Edge> edges;
    edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Point2 a = vertices[i];
        const Point2 b = vertices[(i + 1) % n];
        if (a.y != b.y) edges.push_back(makeEdge(a, b));
    }
    if (edges.empty()) return;

    Edge* table = nullptr;
    for (Edge& e : edges) insertIntoEdgeTable(table, &e);

    unsigned char bytes[3];
    for (int c = 0; c < 3; ++c) bytes[c] = static_cast<unsigned char>(static_cast<int>(colour[c] * 255.0f));

    Edge* active = nullptr;
    int y = table->yMin;
    while (table || active) {
        while (table && table->yMin == y) {
            Edge* e = table;
            table = table->next;
            insertIntoActiveList(active, e);
        }

        if (y >= 0 && y < image.height) {
            for (Edge* left = active; left && left->next; left = left->next->next) {
                const Edge* right = left->next;
                const int xEnd = std::min(right->x, image.width);
                for (int x = std::max(left->x, 0); x < xEnd; ++x) {
                    unsigned char* pixel = image.at(x, y);
                    pixel[0] = bytes[0];
                    pixel[1] = bytes[1];
                    pixel[2] = bytes[2];
                }
            }
        }

        for (Edge** link = &active; *link;) {
            Edge* e = *link;
            if (--e->remaining == 0) {
                *link = e->next;
                continue;
            }
            e->x += e->xStep;
            e->error += e->errorStep;
            if (e->error > 0) {
                e->x += e->xSign;
                e->error -= e->errorMax;
            }
            link = &e->next;
        }
        sortActiveList(active);
        ++y;
    }
}
