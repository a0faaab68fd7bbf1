#pragma once
#include <QByteArray>
#include <QString>

class CommandFrame;

// Names on the wire: a length byte, then GBK bytes, zero-filled.
namespace record_names {
// The length byte is capped at `maxBytes`; a name also stops at its first NUL.
QString read(const QByteArray& frame, int lengthAt, int nameAt, int maxBytes);
// The first `maxBytes` GBK bytes of `name` and their count.
void write(CommandFrame& frame, int lengthAt, int nameAt, int maxBytes, const QString& name);
void writeBytes(CommandFrame& frame, int lengthAt, int nameAt, int maxBytes, const QByteArray& gbkName);
}  // namespace record_names
