/*
 * Turns a fixture into bytes and back through the library writer and reader, and reports each
 * failure as a message in the result. Saving encodes the whole record before the target path is
 * touched, while opening decodes the first line of the file alone.
 */
#include "tessary/rules/fixture_file.h"

#include <QFile>
#include <QSaveFile>

#include "tessary/fixture/fixture_library_reader.h"
#include "tessary/fixture/fixture_library_writer.h"

namespace fixture_file {

SaveResult save(const QString& path, const FixtureDefinition& fixture)
{
    QByteArray bytes;
    const FixtureWriteResult written = FixtureLibraryWriter::write(fixture, bytes);
    // Encoding problems end the save here, before any file is opened, so the old file stays as it
    // was.
    if (!written.ok())
        return {false, written.describe()};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, QStringLiteral("%1\n%2").arg(path, file.errorString())};
    // QSaveFile writes to a temporary file and puts it in place of the target on commit. A short
    // write returns before the commit, which discards the temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return {false, QStringLiteral("%1\n%2").arg(path, file.errorString())};
    return {true, {}};
}

OpenResult open(const QString& path)
{
    OpenResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = QStringLiteral("%1\n%2").arg(path, file.errorString());
        return result;
    }
    QByteArray line = file.readLine();
    // The line feed has to go first: a line ending in CR LF shows its CR at the end once the LF is
    // gone.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    result.fixture.reset();
    if (!FixtureLibraryReader::read(line, result.fixture).ok()) {
        result.status = OpenResult::Status::BadFormat;
        result.message = QString::fromUtf8(kReadFailedMessage);
        // Fields read before the failure are dropped, so a BadFormat result carries no half-read
        // record.
        result.fixture.reset();
        return result;
    }
    result.status = OpenResult::Status::Ok;
    return result;
}

}  // namespace fixture_file
