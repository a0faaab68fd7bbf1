#pragma once
#include <QList>
#include <QString>

#include "tessary/fixture/fixture_definition.h"

// The pass before saving: every problem of the record in one list, each naming the channel
// (0 for the header) so the author can go there.
struct FixtureProblem {
    int channel = 0;
    int entry = -1;           // position in the channel's entries, -1 for the channel itself
    QString text;
    bool blocksSaving = false;  // the file could not be written or would not read back
};

QList<FixtureProblem> checkFixture(const FixtureDefinition& fixture);
bool anyBlocksSaving(const QList<FixtureProblem>& problems);
