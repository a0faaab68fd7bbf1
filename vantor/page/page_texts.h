#pragma once
#include <QString>

// Texts every page may show.
namespace page_texts {
// Tool tip of a control that talks to the controller, while no controller is connected.
inline QString needsConnection() { return QStringLiteral("请先连接控制器。"); }
}  // namespace page_texts
