/*
 * Turns the list of connection attempts into the advice shown after a failed connection: byPort
 * groups the attempts by port, and advice writes one line from the groups, followed by fixed
 * checks.
 */
#include "vantor/link/connect_failure_text.h"

#include <QStringList>

#include <algorithm>

namespace connect_failure_text {

namespace {

struct PortRates {
    QString port;
    QStringList rates;
};

std::vector<PortRates> byPort(const std::vector<ConnectionProcedure::Attempt>& attempts)
{
    std::vector<PortRates> ports;
    for (const auto& attempt : attempts) {
        // A linear search over a vector keeps the ports in the order tried, which a sorted map
        // would lose.
        auto it = std::find_if(ports.begin(), ports.end(), [&](const PortRates& p) { return p.port == attempt.port; });
        if (it == ports.end())
            it = ports.insert(ports.end(), PortRates{attempt.port, {}});
        const QString rate = QString::number(attempt.rate);
        // A scan returns to its first rate, so repeats are dropped: 9600, 4800, 9600, 57600 on
        // COM3 reads COM3（9600、4800、57600）.
        if (!it->rates.contains(rate))
            it->rates.append(rate);
    }
    return ports;
}

}  // namespace

QString advice(const std::vector<ConnectionProcedure::Attempt>& attempts)
{
    QStringList lines;
    const std::vector<PortRates> ports = byPort(attempts);
    if (!ports.empty()) {
        QStringList tried;
        for (const PortRates& p : ports)
            tried.append(QStringLiteral("%1（%2）").arg(p.port, p.rates.join(QStringLiteral("、"))));
        lines.append(QStringLiteral("已尝试的串口（波特率）：%1。").arg(tried.join(QStringLiteral("，"))));
    }
    lines.append(QStringLiteral("请检查：控制器是否已通电，串口线是否接好，选择的串口是否正确。"));
    lines.append(QStringLiteral("如果上次使用时程序异常退出或电脑突然断电，请重启控制器后再连接。"));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace connect_failure_text
