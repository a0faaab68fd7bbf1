/*
 * Decides, answer by answer, which faults apply, following a plan whose rules can be parsed from
 * text. Random choices come from two generators that setPlan seeds, so the same plan and sequence
 * of calls repeat the same faults. Only corrupt changes bytes; drops, delays and splits are merely
 * reported to the caller.
 */
#include "sim/transport/fault_plan.h"

#include <QByteArray>

namespace roomsim {

bool FaultPlan::parseRule(FaultRule::Action action, const QString& text, FaultRule& rule)
{
    rule = FaultRule{};
    rule.action = action;
    QString which = text.trimmed();
    // For "5:800" the part after the colon gives 800 ms, and "5" goes on to the number check
    // below.
    if (action == FaultRule::Action::Delay) {
        const int colon = which.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return false;
        bool ok = false;
        rule.delayMs = which.mid(colon + 1).toInt(&ok);
        if (!ok || rule.delayMs < 0 || rule.delayMs > 600000)
            return false;
        which = which.left(colon);
    }
    bool ok = false;
    if (which.endsWith(QLatin1Char('%'))) {
        rule.share = which.chopped(1).toDouble(&ok) / 100.0;
        return ok && rule.share > 0.0 && rule.share <= 1.0;
    }
    rule.nth = which.toLongLong(&ok);
    return ok && rule.nth >= 1;
}

void FaultInjector::setPlan(const FaultPlan& plan)
{
    plan_ = plan;
    random_.seed(plan.seed);
    splits_.seed(plan.seed);
}

int FaultInjector::splitPoint(int size)
{
    if (plan_.splitGapMs <= 0 || size < 2)
        return 0;
    // Its own stream: splitting does not change which answers the shares pick.
    return std::uniform_int_distribution<int>(1, size - 1)(splits_);
}

FaultDecision FaultInjector::decide(long long answerNumber)
{
    FaultDecision decision;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (const FaultRule& rule : plan_.rules) {
        const bool byNumber = rule.nth != 0 && rule.nth == answerNumber;
        // Each share rule draws once per answer, even if another rule already matched, so later
        // picks do not shift.
        const bool byShare = rule.share > 0.0 && chance(random_) < rule.share;
        if (!byNumber && !byShare)
            continue;
        switch (rule.action) {
        case FaultRule::Action::Drop: decision.drop = true; break;
        case FaultRule::Action::Corrupt: decision.corrupt = true; break;
        // Matching delays do not add up: 200 and 800 give 800.
        case FaultRule::Action::Delay: decision.delayMs = std::max(decision.delayMs, rule.delayMs); break;
        }
    }
    return decision;
}

void FaultInjector::corrupt(QByteArray& bytes) const
{
    if (bytes.isEmpty())
        return;
    // In a 9-byte answer, -1 picks index 4, and an offset of 20 falls back to the last byte, index
    // 8.
    int offset = plan_.corruptOffset < 0 ? static_cast<int>(bytes.size()) / 2 : plan_.corruptOffset;
    if (offset >= bytes.size())
        offset = static_cast<int>(bytes.size()) - 1;
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0xFF);
}

}  // namespace roomsim
