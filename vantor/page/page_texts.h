#pragma once
#include <QString>

// Texts every page may show.
namespace page_texts {
// Tool tip of a control that talks to the controller, while no controller is connected.
inline QString needsConnection() { return QStringLiteral("请先连接控制器。"); }
// Above a page whose data comes from the controller, while none is connected.
inline QString notConnected()
{
    return QStringLiteral("未连接控制器。本页的数据来自控制器，连接后自动读取。");
}
}  // namespace page_texts
