#pragma once
#include <QElapsedTimer>
#include <QTimer>

#include <vector>

// How late the UI thread's event loop runs a 2 ms timer: every lateness is one sample, so the
// largest is the longest stall and the 99th percentile is the latency a user's input would see.
class LatencyProbe {
public:
    static constexpr int kPeriodMs = 2;

    void start();
    void stop();

    double longestStallMs() const;
    double percentileMs(double p) const;
    // UI-thread CPU time between two ticks at its largest: work done, not waiting for a core.
    double longestWorkMs() const { return worstWorkUs_ / 1000.0; }
    int samples() const { return int(latenessUs_.size()); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 lastCpuUs_ = 0;
    qint64 worstWorkUs_ = 0;
    std::vector<qint64> latenessUs_;
};
