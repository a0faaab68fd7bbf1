#pragma once
#include <QStringList>

// Lists shared by the tabs.
namespace tab_controls {

inline QStringList splitItems()
{
    return {QStringLiteral("不拆分"), QStringLiteral("中间拆分"), QStringLiteral("两端拆分")};
}
inline constexpr int kFirstSplit = 1;
inline constexpr int kMostTenths = 600;

}  // namespace tab_controls
