// ArcChains.cpp: chaining the arcs of a line, or of a face, end to end.
#include "edigeo/Reader.h"

#include <cmath>
#include <deque>

namespace {

bool SamePoint(const stEDIPoint& a, const stEDIPoint& b)
{
    return std::fabs(a.x - b.x) < 1e-10 && std::fabs(a.y - b.y) < 1e-10;
}

} // namespace

void cEDIGEO::ChainArcs(std::vector<const cVEC*>& arcs, std::vector<std::vector<stEDIPoint>>& chains)
{
    std::deque<const cVEC*> rest(arcs.begin(), arcs.end());
    arcs.clear();
    // A chain starts with all points of the arc at the front; arcs without
    // points cannot start one and are passed over.
    std::vector<stEDIPoint> chain;
    const auto start = [&] {
        while (!rest.empty() && chain.empty()) {
            chain = rest.front()->Points;
            rest.pop_front();
        }
    };
    start();
    while (!chain.empty()) {
        bool used = false;
        for (auto it = rest.begin(); it != rest.end(); ++it) {
            const std::vector<stEDIPoint>& points = (*it)->Points;
            if (points.size() < 2) {
                // A degenerate arc is dropped and ends the chain.
                rest.erase(it);
                break;
            }
            const stEDIPoint& a = points.front();
            const stEDIPoint& b = points.back();
            const stEDIPoint first = chain.front();
            const stEDIPoint last = chain.back();
            if (SamePoint(last, a))
                chain.insert(chain.end(), points.begin() + 1, points.end());
            else if (SamePoint(last, b))
                chain.insert(chain.end(), points.rbegin() + 1, points.rend());
            else if (SamePoint(first, b))
                chain.insert(chain.begin(), points.begin(), points.end() - 1);
            else if (SamePoint(first, a))
                chain.insert(chain.begin(), points.rbegin(), points.rend() - 1);
            else
                continue;
            rest.erase(it);
            used = true;
            break;
        }
        if (used && !rest.empty())
            continue;
        // No arc fits, a degenerate one ended the chain, or none is left.
        chains.push_back(std::move(chain));
        chain.clear();
        start();
    }
}
