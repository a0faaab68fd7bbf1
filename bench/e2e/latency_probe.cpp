/*
 * Samples how far a repeating timer falls behind on the thread that runs it, and how much CPU time
 * that thread uses between two ticks. start() clears the old samples and takes the baselines, each
 * tick adds one sample, and stop() ends the run. The queries then work on the samples collected so
 * far.
 */
#include "bench/e2e/latency_probe.h"

#include <algorithm>
#include <time.h>

namespace {

qint64 threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

}  // namespace

void LatencyProbe::start()
{
    latenessUs_.clear();
    worstWorkUs_ = 0;
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kPeriodMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        const qint64 now = clock_.nsecsElapsed();
        // A tick 7 ms after the previous one is 5000 us late; an early tick counts as 0.
        latenessUs_.push_back(std::max<qint64>(0, (now - lastNs_) / 1000 - kPeriodMs * 1000));
        lastNs_ = now;
        const qint64 cpu = threadCpuUs();
        worstWorkUs_ = std::max(worstWorkUs_, cpu - lastCpuUs_);
        lastCpuUs_ = cpu;
    });
    lastCpuUs_ = threadCpuUs();
    clock_.start();
    lastNs_ = 0;
    timer_.start();
}

void LatencyProbe::stop()
{
    timer_.stop();
    // Without this, the next start() would add a second handler and each tick would be recorded
    // twice.
    QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
}

double LatencyProbe::longestStallMs() const
{
    return latenessUs_.empty() ? 0.0 : *std::max_element(latenessUs_.begin(), latenessUs_.end()) / 1000.0;
}

double LatencyProbe::percentileMs(double p) const
{
    if (latenessUs_.empty())
        return 0.0;
    std::vector<qint64> sorted = latenessUs_;
    // For p = 99 and 200 samples this is index 198; p = 100 would point past the end and is held
    // at the last sample.
    const size_t at = std::min(sorted.size() - 1, size_t(p / 100.0 * double(sorted.size())));
    std::nth_element(sorted.begin(), sorted.begin() + long(at), sorted.end());
    return sorted[at] / 1000.0;
}
