/*
 * Holds the fixed table of media rows and converts between a row's bytes and the text of its
 * boxes. Page code walks the table to lay out rows and looks up single media for their limits.
 */
#include "vantor/central/code_rows.h"

namespace code_rows {
namespace {

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // Any other character counts as zero, so parsing has no failure path.
    return 0;
}

}  // namespace

const std::vector<Row>& rows()
{
    // Built once on the first call and never changed, so pointers from rowOf() stay valid while
    // the program runs.
    static const std::vector<Row> table{
        {Medium::Infrared, "红外码：", 4, true, true, true},
        {Medium::Panel1, "串口墙板1：", 5, true, true, true},
        {Medium::Panel2, "串口墙板2：", 5, true, false, true},
        {Medium::Panel3, "串口墙板3：", 5, true, false, true},
        {Medium::Panel4, "串口墙板4：", 5, true, false, true},
        {Medium::Upstream, "串口上行：", 12, false, true, false},
        {Medium::Downstream, "串口下行：", 12, false, true, false},
    };
    return table;
}

const Row* rowOf(Medium medium)
{
    for (const Row& row : rows())
        if (row.medium == medium)
            return &row;
    return nullptr;
}

QByteArray parseBoxes(const QStringList& boxes)
{
    QByteArray bytes;
    for (const QString& box : boxes) {
        const QString text = box.trimmed();
        // A gap ends the row: "01", "", "02" gives one byte.
        if (text.isEmpty())
            break;
        // "3F" gives 3 * 16 + 15 = 63, "G1" gives 1, and a lone "A" gives 0.
        const int value = text.size() < 2 ? 0 : hexDigit(text.at(0)) * 16 + hexDigit(text.at(1));
        bytes.append(char(value));
        if (bytes.size() == kBoxesPerRow)
            break;
    }
    return bytes;
}

QStringList boxTexts(const QByteArray& bytes)
{
    QStringList texts;
    // The quint8 cast keeps a byte such as 0xFF from being formatted as a negative number.
    for (int i = 0; i < kBoxesPerRow; ++i)
        texts << (i < bytes.size() ? QStringLiteral("%1").arg(quint8(bytes[i]), 2, 16, QLatin1Char('0')).toUpper()
                                   : QString());
    return texts;
}

}  // namespace code_rows
