#pragma once
#include <QString>

#include <cstdint>
#include <random>
#include <vector>

namespace roomsim {

// Faults applied to the controller's answers (not to reports it sends on its own). Answers
// are numbered from 1 in the order the controller produces them.
struct FaultRule {
    enum class Action { Drop, Corrupt, Delay };
    Action action = Action::Drop;
    long long nth = 0;   // this answer only (0 = not by number)
    double share = 0.0;  // or this share of all answers, 0 to 1
    int delayMs = 0;     // for Delay
};

struct FaultPlan {
    std::vector<FaultRule> rules;
    bool silent = false;       // ignore everything the PC sends
    std::uint32_t seed = 1;    // for the shares
    // Byte flipped by Corrupt; -1 = the middle of the answer.
    int corruptOffset = -1;
    // Every answer is cut once, at a point drawn from the seed, and its second part held back
    // this many ms (0 = never), as a USB-serial adapter holds bytes until its latency timer.
    int splitGapMs = 0;

    // Parses "N" or "P%" (a share) with an optional ":MS" delay, e.g. "3", "10%", "5:800".
    static bool parseRule(FaultRule::Action action, const QString& text, FaultRule& rule);
};

// What happens to one answer.
struct FaultDecision {
    bool drop = false;
    bool corrupt = false;
    int delayMs = 0;
};

class FaultInjector {
public:
    void setPlan(const FaultPlan& plan);
    const FaultPlan& plan() const { return plan_; }
    FaultDecision decide(long long answerNumber);
    // Flips the chosen byte of an answer.
    void corrupt(QByteArray& bytes) const;
    // Where an answer of `size` bytes is cut by the split gap: 1 to size - 1; 0 = not cut.
    int splitPoint(int size);

private:
    FaultPlan plan_;
    std::mt19937 random_{1};
    std::mt19937 splits_{1};
};

}  // namespace roomsim
