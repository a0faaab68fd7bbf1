#pragma once
#include <QByteArray>

// Frames written as the controller's documents print them: "CA 01 00 6A ...".
inline QByteArray hexText(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
