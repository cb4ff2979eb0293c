/*
 * Raises a flow to its maximum by pushing along shortest paths until the sink is out of reach. A
 * seeded flow counts towards the total only if run gets the ends given to setEnds, which must be
 * called before seed.
 */
#include "firmware/layout/MaxFlow.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace kv::firmware::layout {

long MaxFlow::run(int source, int sink) {
    const int n = static_cast<int>(capacity_.size());
    long total = source == source_ && sink == sink_ ? seeded_ : 0;
    for (;;) {
        std::vector<int> parent(n, -1);
        parent[source] = source;
        std::deque<int> queue{source};
        while (!queue.empty() && parent[sink] < 0) {
            const int u = queue.front();
            queue.pop_front();
            for (int v = 0; v < n; ++v) {
                // Room from u to v is the unused capacity plus whatever flows back from v, since
                // that can be cancelled.
                if (parent[v] < 0 && capacity_[u][v] - flow_[u][v] + flow_[v][u] > 0) {
                    parent[v] = u;
                    queue.push_back(v);
                }
            }
        }
        if (parent[sink] < 0) return total;
        long push = std::numeric_limits<long>::max();
        for (int v = sink; v != source; v = parent[v]) {
            const int u = parent[v];
            push = std::min(push, capacity_[u][v] - flow_[u][v] + flow_[v][u]);
        }
        for (int v = sink; v != source; v = parent[v]) {
            const int u = parent[v];
            // Cancels opposing flow first: pushing 5 against 2 removes the 2 and adds 3 forwards.
            const long back = std::min(push, flow_[v][u]);
            flow_[v][u] -= back;
            flow_[u][v] += push - back;
        }
        total += push;
    }
}

}  // namespace kv::firmware::layout
