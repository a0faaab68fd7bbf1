#pragma once
#include <map>

// Writes of numbered records (lamps, groups) sent and not yet answered. The controller answers
// each write with the record as it stored it. While a later write of the same record is still
// on its way, an answer is older than what the page shows: taking it would put back a value the
// installer has since changed, and the next write would send that old value again.
class PendingWrites {
public:
    void sent(int record) { ++pending_[record]; }
    // An answer to a write of `record` came: whether it answers the newest write sent.
    bool answerIsLatest(int record);
    // The link went: no answer is coming.
    void clear() { pending_.clear(); }

private:
    std::map<int, int> pending_;
};
