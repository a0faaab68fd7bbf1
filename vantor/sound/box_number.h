#pragma once
#include <QString>

// The number a typed box holds, read the way the controller's old tools read it: leading
// blanks, an optional sign, then digits up to the first other character; 0 when there are none.
// Saturates instead of overflowing.
int boxNumber(const QString& text);
