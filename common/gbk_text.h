#pragma once
#include <QByteArray>
#include <QString>

// Wire and file texts are GBK bytes; only the UI sees QString. Byte limits count GBK bytes.
namespace gbk {

QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);
// Decodes up to the first NUL (fixed-width name fields are NUL padded).
QString decodeField(const char* data, int maxBytes);
// False when some character has no GBK form (it would be replaced on the wire).
bool canEncode(const QString& text);

}  // namespace gbk
