#pragma once
#include <functional>
#include <utility>
#include <vector>

// The record of the scene on show, as last received from the controller. Until it has arrived,
// edits are held and replayed onto it, so a write never carries a stale or blank record.
template <class Record>
class AwaitedRecord {
public:
    using Change = std::function<void(Record&)>;

    explicit AwaitedRecord(Record initial = Record()) : record_(std::move(initial)) {}

    // Another scene (or controller) is on show: its record must arrive before anything is written.
    void expectNew()
    {
        loaded_ = false;
        held_.clear();
    }

    bool loaded() const { return loaded_; }
    bool hasHeldChanges() const { return !held_.empty(); }
    const Record& record() const { return record_; }

    // True when the record may be written now; otherwise the change waits for the record.
    bool edit(Change change)
    {
        if (!loaded_) {
            held_.push_back(std::move(change));
            return false;
        }
        change(record_);
        return true;
    }

    // Takes the received record; true when held changes were replayed and a write is due.
    bool arrive(Record received)
    {
        record_ = std::move(received);
        loaded_ = true;
        const bool replayed = !held_.empty();
        for (Change& change : held_)
            change(record_);
        held_.clear();
        return replayed;
    }

private:
    Record record_;
    bool loaded_ = false;
    std::vector<Change> held_;
};
