/*
 * Builds fixture records from short argument lists and reads files as raw bytes, so that test
 * tables stay compact. The functions keep no state and can be called in any order.
 */
#include "fixture_builders.h"

#include <QFile>

#include "common/gbk_text.h"

FunctionEntry entry(int kind, int index, const QByteArray& name, int min, int max, int defaultValue, int minRate,
                    int maxRate)
{
    FunctionEntry e;
    e.kind = kind;
    e.index = index;
    e.name = name;
    e.min = min;
    e.max = max;
    e.defaultValue = defaultValue;
    e.minRate = minRate;
    e.maxRate = maxRate;
    return e;
}

ChannelDefinition channel(int type, int index, const QByteArray& name, const QList<FunctionEntry>& functions)
{
    // The values are matched to the members by position, so their order here must follow
    // ChannelDefinition.
    return ChannelDefinition{type, index, name, functions};
}

QByteArray gbkBytes(const char* utf8)
{
    return gbk::encode(QString::fromUtf8(utf8));
}

void setHeaderIntegers(FixtureDefinition& f, const QList<int>& v)
{
    // Position decides which field a value lands in, so all fourteen are needed, with zeros for
    // unused beams.
    Q_ASSERT(v.size() == 14);
    f.lampType = v[0];
    f.channelCount = v[1];
    f.speedControlStyle = v[2];
    f.panAngle = v[3];
    f.tiltAngle = v[4];
    f.panSpeed = v[5];
    f.tiltSpeed = v[6];
    f.beamCount = v[7];
    f.beam1Angle = v[8];
    f.beam1Type = v[9];
    f.beam2Angle = v[10];
    f.beam2Type = v[11];
    f.beam3Angle = v[12];
    f.beam3Type = v[13];
}

QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file; a test that must
    // tell them apart has to check separately.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
