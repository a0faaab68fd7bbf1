#pragma once
#include "common/scheduler.h"
#include "vantor/link/frame_sender.h"

#include <QByteArray>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The one rule of every page that edits controller records (a scene's circuits, a block's
// manual record, a mode's time line, a lamp, a group), one rule per record family:
//
//  - Nothing is written before the record on show has arrived. Edits made meanwhile are held
//    and replayed onto it when it comes, then written once.
//  - An answer fills a record only while that record is on show. A read answer counts only when
//    no write of the record was sent after the read was asked: the controller works in order,
//    so that answer predates the write. An echo of a write counts only when it answers the
//    newest write of the record (found by its contents, else by order); an older echo would put
//    back what the installer has since changed, and the next write would send it again.
//  - Every write carries the record's supersede key, so a drag never leaves two writes of one
//    record waiting in the transmit queue.
//  - The link going forgets it all: nothing is on show as arrived, nothing is on its way.
//
// Matching read answers. The controller answers each read once, in order; it promises nothing
// else. An answer that carries its key (a scene number, a group and block) is matched by it.
// One that carries none belongs to the oldest read still unanswered, and is taken only when
// every read in flight was asked for one record, the one on show: then even a lost answer,
// which moves later answers onto earlier reads, cannot move another record's contents into it.
// So a family whose answers carry no key shows one record at a time. A read may be answered by
// several frames (`answersPerRead`).
//
// Lost and damaged answers. A read not answered within kAnswerWindowMs is given up, and its
// record, if still awaited, is asked again; the same window ends the wait for an echo, so a
// write the controller never echoes (it need not) does not make later answers count as stale.
// An answer the dispatcher dropped as damaged (`damaged()`) makes every awaited record be asked
// again at once. An answer later than the window is taken as lost; the window is many times the
// slowest answer seen (a 300 ms late controller behind a full queue).
template <class Key, class Record>
class RecordRule {
public:
    using Change = std::function<void(Record&)>;
    static constexpr int kAnswerWindowMs = 3000;
    static constexpr std::size_t kMostWritesRemembered = 64;

    struct Frames {
        std::function<QByteArray(const Key&)> read;
        std::function<QByteArray(const Key&, const Record&)> write;
        // Names one record among all of the program's ("scene-light/3").
        std::function<QByteArray(const Key&)> supersedeKey;
        int readDelayMs = 100;
        int writeDelayMs = 100;
        int answersPerRead = 1;
    };
    enum class Answer { Read, WriteEcho };

    RecordRule(FrameSender& sender, Scheduler& scheduler, Frames frames)
        : sender_(sender), scheduler_(scheduler), frames_(std::move(frames))
    {
    }
    ~RecordRule() { stopTimer(); }
    RecordRule(const RecordRule&) = delete;
    RecordRule& operator=(const RecordRule&) = delete;

    // The record is on show (beside any others); it is read unless it has arrived.
    void show(const Key& key)
    {
        Entry& entry = records_[key];
        entry.shown = true;
        if (!entry.arrived)
            askIfNotAsked(key);
    }
    // The record is on show but read by another exchange (the connect-time reads of a table): no
    // read is asked for it here; its answers count as answers to no read in flight.
    void watch(const Key& key) { records_[key].shown = true; }
    // The record is on show, and its answer comes with a read the page has just sent for
    // several records (a bulk read): counted as asked now, not asked again unless it is lost.
    void showAskedWith(const Key& key)
    {
        Entry& entry = records_[key];
        entry.shown = true;
        entry.arrived = false;
        enqueue(key);
    }
    // What was shown of the record no longer stands (a bulk answer is refilling it): edits wait.
    void unload(const Key& key)
    {
        Entry& entry = records_[key];
        entry.arrived = false;
        entry.held.clear();
    }
    // The record is the only one on show.
    void showOnly(const Key& key)
    {
        for (auto& [other, entry] : records_)
            if (!(other == key))
                forget(entry);
        show(key);
    }
    void hide(const Key& key) { forget(records_[key]); }
    void hideAll()
    {
        for (auto& [key, entry] : records_)
            forget(entry);
    }
    // The controller may have changed the record (another page, a key, a copy): it is read
    // again, and edits wait for that answer.
    void reload(const Key& key)
    {
        Entry& entry = records_[key];
        entry.shown = true;
        entry.arrived = false;
        ask(key);
    }

    bool onShow(const Key& key) const { return find(key) && find(key)->shown; }
    bool arrived(const Key& key) const { return find(key) && find(key)->arrived; }
    // The record as last taken and edited; nothing before it arrived.
    const Record* record(const Key& key) const
    {
        const Entry* entry = find(key);
        return entry && entry->arrived ? &entry->record : nullptr;
    }
    bool hasHeldEdits(const Key& key) const { return find(key) && !find(key)->held.empty(); }
    int readsInFlight() const { return int(reads_.size()); }

    // True when the edit was written now; false when it waits for the record (or the record is
    // not on show, and the edit is dropped).
    bool edit(const Key& key, Change change)
    {
        Entry* entry = find(key);
        if (!entry || !entry->shown)
            return false;
        if (!entry->arrived) {
            entry->held.push_back(std::move(change));
            askIfNotAsked(key);
            return false;
        }
        change(entry->record);
        write(key, *entry);
        return true;
    }

    // The installer set the whole record, whatever the controller holds (a row emptied): it is
    // on show as set and written now.
    void replace(const Key& key, const Record& record)
    {
        Entry& entry = records_[key];
        entry.shown = true;
        entry.arrived = true;
        entry.held.clear();
        entry.record = record;
        write(key, entry);
    }

    // An answer: `fill` puts its contents into the record. Returns the key of the record it
    // filled, or nothing when it does not count. A record that arrives with held edits is
    // written at once.
    std::optional<Key> receive(const std::optional<Key>& carried, const Change& fill, Answer kind)
    {
        if (carried)
            return take(carried, [&carried](const Key& k) { return k == *carried; }, fill, kind);
        return take(std::nullopt, [](const Key&) { return true; }, fill, kind);
    }
    std::optional<Key> receive(const std::optional<Key>& carried, const Record& record, Answer kind)
    {
        return receive(carried, [&record](Record& r) { r = record; }, kind);
    }
    // A read answer that carries part of its key (a group, not the mode): `fits` tells which
    // records it may be of. It belongs to the oldest read in flight that fits.
    std::optional<Key> receivePart(const std::function<bool(const Key&)>& fits, const Change& fill)
    {
        return take(std::nullopt, fits, fill, Answer::Read);
    }
    std::optional<Key> receivePart(const std::function<bool(const Key&)>& fits, const Record& record)
    {
        return receivePart(fits, [&record](Record& r) { r = record; });
    }

    // An answer was dropped as damaged: whatever is awaited is asked again now.
    void damaged()
    {
        for (auto& [key, entry] : records_)
            if (entry.shown && !entry.arrived)
                ask(key);
    }

    void linkLost()
    {
        stopTimer();
        reads_.clear();
        for (auto& [key, entry] : records_) {
            entry.arrived = false;
            entry.held.clear();
            entry.writes.clear();
        }
    }

private:
    struct SentWrite {
        qint64 seq = 0;
        qint64 atMs = 0;
        Record record;
    };
    struct Entry {
        bool shown = false;
        bool arrived = false;
        Record record{};
        std::vector<Change> held;
        qint64 lastWriteSeq = 0;
        std::deque<SentWrite> writes;  // sent, echo not yet seen, oldest first
    };
    struct Read {
        Key key;
        qint64 seq = 0;
        qint64 atMs = 0;
        int answersLeft = 1;
    };

    using Fits = std::function<bool(const Key&)>;

    // The one path of every answer; `carried` is its whole key when it has one.
    std::optional<Key> take(const std::optional<Key>& carried, const Fits& fits, const Change& fill, Answer kind)
    {
        std::optional<qint64> askedSeq;
        std::optional<Key> key = carried;
        if (kind == Answer::Read && !matchRead(fits, key, askedSeq))
            return std::nullopt;
        if (!key)
            return std::nullopt;
        Entry* entry = find(*key);
        if (!entry || !entry->shown)
            return std::nullopt;
        if (kind == Answer::WriteEcho) {
            if (!entry->arrived || !echoAnswersNewest(*entry, fill))
                return std::nullopt;
        } else if (askedSeq ? entry->lastWriteSeq > *askedSeq : writeOnItsWay(*entry)) {
            return std::nullopt;
        }
        fill(entry->record);
        const bool first = !entry->arrived;
        entry->arrived = true;
        if (first && !entry->held.empty()) {
            for (Change& change : entry->held)
                change(entry->record);
            entry->held.clear();
            write(*key, *entry);
        }
        return key;
    }


    Entry* find(const Key& key)
    {
        const auto found = records_.find(key);
        return found == records_.end() ? nullptr : &found->second;
    }
    const Entry* find(const Key& key) const
    {
        const auto found = records_.find(key);
        return found == records_.end() ? nullptr : &found->second;
    }
    static void forget(Entry& entry)
    {
        entry.shown = false;
        entry.arrived = false;
        entry.held.clear();
    }

    void askIfNotAsked(const Key& key)
    {
        // A read of this record already last in line will bring it; one behind reads of other
        // records is asked again so that an answer can be taken (see the matching above).
        if (!reads_.empty() && reads_.back().key == key)
            return;
        ask(key);
    }
    void ask(const Key& key)
    {
        enqueue(key);
        sender_.send(frames_.read(key), frames_.readDelayMs);
    }
    void enqueue(const Key& key)
    {
        reads_.push_back(Read{key, ++seq_, scheduler_.nowMs(), qMax(1, frames_.answersPerRead)});
        if (!timer_)
            armTimer();
    }
    void write(const Key& key, Entry& entry)
    {
        const qint64 now = scheduler_.nowMs();
        entry.lastWriteSeq = ++seq_;
        dropOldWrites(entry, now);
        if (entry.writes.size() >= kMostWritesRemembered)
            entry.writes.pop_front();
        entry.writes.push_back(SentWrite{entry.lastWriteSeq, now, entry.record});
        sender_.send(frames_.write(key, entry.record), frames_.writeDelayMs, frames_.supersedeKey(key));
    }

    // Finds the read an answer belongs to: the oldest in flight that `fits` (reads before it were
    // answered or lost: the controller keeps order). `key` becomes its record unless the answer
    // carried it, `askedSeq` when it was asked (nothing for an answer to no read in flight).
    // False when the answer must not count.
    bool matchRead(const Fits& fits, std::optional<Key>& key, std::optional<qint64>& askedSeq)
    {
        std::size_t first = reads_.size();
        for (std::size_t i = 0; i < reads_.size() && first == reads_.size(); ++i)
            if (fits(reads_[i].key))
                first = i;
        if (first == reads_.size())
            return key.has_value();  // asked by no read in flight: counts as of now
        const Read read = reads_[first];
        // After a lost answer this may be the answer of any later read that fits as well.
        bool oneRecord = true;
        for (std::size_t i = first; i < reads_.size(); ++i)
            oneRecord = oneRecord && (!fits(reads_[i].key) || reads_[i].key == read.key);
        const bool more = --reads_[first].answersLeft > 0;
        reads_.erase(reads_.begin(), reads_.begin() + qsizetype(more ? first : first + 1));
        if (oneRecord) {
            key = read.key;
            askedSeq = read.seq;
            return true;
        }
        // Maybe another record's contents: dropped, and the record on show asked again unless a
        // read of it is still to be answered.
        const Entry* entry = find(read.key);
        bool askedAgain = false;
        for (const Read& r : reads_)
            askedAgain = askedAgain || r.key == read.key;
        if (entry && entry->shown && !entry->arrived && !askedAgain)
            ask(read.key);
        return false;
    }

    bool writeOnItsWay(Entry& entry)
    {
        dropOldWrites(entry, scheduler_.nowMs());
        return !entry.writes.empty();
    }

    bool echoAnswersNewest(Entry& entry, const Change& fill)
    {
        dropOldWrites(entry, scheduler_.nowMs());
        if (entry.writes.empty())
            return true;  // nothing on its way: the controller's own word
        Record echoed = entry.record;
        fill(echoed);
        for (std::size_t i = entry.writes.size(); i-- > 0;) {
            if (entry.writes[i].record == echoed) {
                const bool newest = i + 1 == entry.writes.size();
                entry.writes.erase(entry.writes.begin(), entry.writes.begin() + qsizetype(i) + 1);
                return newest;
            }
        }
        // Stored otherwise than sent: it answers the oldest write on its way.
        entry.writes.pop_front();
        return entry.writes.empty();
    }
    static void dropOldWrites(Entry& entry, qint64 now)
    {
        while (!entry.writes.empty() && now - entry.writes.front().atMs >= kAnswerWindowMs)
            entry.writes.pop_front();
    }

    void armTimer()
    {
        if (reads_.empty())
            return;
        const qint64 due = reads_.front().atMs + kAnswerWindowMs - scheduler_.nowMs();
        timer_ = scheduler_.startSingleShot(int(qMax<qint64>(0, due)), [this] {
            timer_ = 0;
            giveUpLostReads();
        });
    }
    void giveUpLostReads()
    {
        const qint64 now = scheduler_.nowMs();
        std::vector<Key> lost;
        while (!reads_.empty() && now - reads_.front().atMs >= kAnswerWindowMs) {
            lost.push_back(reads_.front().key);
            reads_.pop_front();
        }
        for (const Key& key : lost) {
            const Entry* entry = find(key);
            if (entry && entry->shown && !entry->arrived)
                askIfNotAsked(key);
        }
        if (!timer_)
            armTimer();
    }
    void stopTimer()
    {
        if (timer_)
            scheduler_.stop(timer_);
        timer_ = 0;
    }

    FrameSender& sender_;
    Scheduler& scheduler_;
    Frames frames_;
    std::map<Key, Entry> records_;
    std::deque<Read> reads_;  // asked and not yet answered, oldest first
    qint64 seq_ = 0;
    Scheduler::TimerId timer_ = 0;
};
