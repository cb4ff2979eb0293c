// A small maximum-flow solver (breadth-first augmenting paths) for sharing
// whole lines between the routines and the gaps they may go to.
#pragma once

#include <vector>

namespace kv::firmware::layout {

class MaxFlow {
  public:
    explicit MaxFlow(int nodes)
        : capacity_(nodes, std::vector<long>(nodes, 0)),
          flow_(nodes, std::vector<long>(nodes, 0)) {}

    void addCapacity(int from, int to, long amount) { capacity_[from][to] += amount; }
    // Starts from a flow found elsewhere (within the capacities); run() keeps
    // it where it can and reroutes it where it must.
    void seed(int from, int to, long amount) {
        if (amount <= 0) return;
        flow_[from][to] += amount;
        flow_[source_][from] += amount;
        flow_[to][sink_] += amount;
        seeded_ += amount;
    }
    void setEnds(int source, int sink) {
        source_ = source;
        sink_ = sink;
    }
    long run(int source, int sink);
    long flow(int from, int to) const { return flow_[from][to]; }

  private:
    std::vector<std::vector<long>> capacity_;
    std::vector<std::vector<long>> flow_;
    int source_ = 0;
    int sink_ = 0;
    long seeded_ = 0;
};

}  // namespace kv::firmware::layout
