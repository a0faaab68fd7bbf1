#pragma once
#include <QByteArray>
#include <QList>

#include "tessary/fixture/fixture_definition.h"

// Short ways to spell records in test tables.
FunctionEntry entry(int kind, int index, const QByteArray& name, int min, int max, int defaultValue,
                    int minRate = 0, int maxRate = 0);
ChannelDefinition channel(int type, int index = -1, const QByteArray& name = {}, const QList<FunctionEntry>& functions = {});
// GBK bytes of a UTF-8 source text.
QByteArray gbkBytes(const char* utf8);
// The header fields as fourteen integers in the file's order (LampType .. Beam3Type).
void setHeaderIntegers(FixtureDefinition& fixture, const QList<int>& values);
QByteArray readFileBytes(const QString& path);
