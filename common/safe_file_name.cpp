/*
 * Runs a name through a series of rejections and accepts it only if none applies.
 */
#include "common/safe_file_name.h"

#include <QDir>

bool isSafeFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    if (name.contains(QLatin1String("..")))
        return false;
    // The colon test refuses drive prefixes such as "C:x" on systems where Qt sees a relative
    // path.
    if (QDir::isAbsolutePath(name) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20)
            return false;
    }
    return true;
}
