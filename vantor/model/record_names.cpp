/*
 * Reads and writes names with a length byte inside larger frames. The caller passes the offsets
 * and the size limit, so one layout serves different records, and both write functions end in
 * writeBytes.
 */
#include "vantor/model/record_names.h"

#include "common/gbk_text.h"
#include "vantor/link/command_frame.h"

#include <algorithm>
#include <cstdint>

namespace record_names {

QString read(const QByteArray& frame, int lengthAt, int nameAt, int maxBytes)
{
    // The cast keeps a length byte of 0xFF at 255, which is then capped; as a signed char it would
    // be -1, and mid() would take the rest of the frame.
    const int length = std::min<int>(std::uint8_t(frame.at(lengthAt)), maxBytes);
    QByteArray name = frame.mid(nameAt, length);
    const int nul = int(name.indexOf('\0'));
    if (nul >= 0)
        name.truncate(nul);
    return gbk::decode(name);
}

void writeBytes(CommandFrame& frame, int lengthAt, int nameAt, int maxBytes, const QByteArray& gbkName)
{
    const QByteArray bytes = gbkName.left(maxBytes);
    frame.set(lengthAt, std::uint8_t(bytes.size()));
    frame.setBytes(nameAt, bytes);
}

void write(CommandFrame& frame, int lengthAt, int nameAt, int maxBytes, const QString& name)
{
    writeBytes(frame, lengthAt, nameAt, maxBytes, gbk::encode(name));
}

}  // namespace record_names
