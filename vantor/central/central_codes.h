#pragma once
#include <QString>
#include <QStringList>

// The central-control codes, in the order of the "组号：" list; a code's index is its place
// there and is what every frame carries.
namespace central_codes {

inline constexpr int kCount = 202;

const QStringList& texts();
// The text of code `index`, empty outside the list.
QString text(int index);

}  // namespace central_codes
