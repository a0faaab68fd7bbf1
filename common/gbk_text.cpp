/*
 * Converts between QString and GBK bytes, with a new Qt converter in each call so that no state or
 * error carries over.
 */
#include "common/gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace gbk {

QByteArray encode(const QString& text)
{
    QStringEncoder encoder("GBK");
    QByteArray out = encoder.encode(text);
    return out;
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder decoder("GBK");
    QString out = decoder.decode(bytes);
    return out;
}

QString decodeField(const char* data, int maxBytes)
{
    int length = 0;
    while (length < maxBytes && data[length] != '\0')
        ++length;
    return decode(QByteArray(data, length));
}

bool canEncode(const QString& text)
{
    QStringEncoder encoder("GBK");
    // encode() returns a lazy proxy; storing it in a QByteArray runs the conversion that
    // hasError() then reports on.
    QByteArray out = encoder.encode(text);
    return !encoder.hasError();
}

}  // namespace gbk
