#pragma once
#include <QString>

// Names that came from a file, a list or the controller and are about to become part of a
// PC path: no separators, no "..", nothing absolute, no control characters.
bool isSafeFileName(const QString& name);
