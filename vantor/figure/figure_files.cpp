/*
 * Builds the names and bytes of the files a figure is saved to on the PC, and writes them. The
 * text builders and the two name functions touch no file; folderPath creates the folder and
 * writeFile replaces a file, so only these two change the disk.
 */
#include "vantor/figure/figure_files.h"

#include "vantor/model/figure_record.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace figure_files {

namespace {
const QString kExtension = QStringLiteral(".dat");

QString withoutExtension(const QString& fileName)
{
    // The ending matches in any case: "Star.DAT" becomes "Star", while "Star.v2" stays whole.
    return fileName.endsWith(kExtension, Qt::CaseInsensitive) ? fileName.chopped(kExtension.size()) : fileName;
}
}  // namespace

QString folderName(FigureTable table)
{
    return table == FigureTable::Motion ? QStringLiteral("动作图形") : QStringLiteral("颜色图形");
}

QString folderPath(FigureTable table, const QString& programFolder)
{
    const QString path = QDir(programFolder).filePath(folderName(table));
    QDir().mkpath(path);
    return path;
}

QByteArray pointFileText(const figure_geometry::Points& points)
{
    QByteArray out;
    for (const QPoint& p : points)
        out += QByteArray::number(p.x()) + "\r\n" + QByteArray::number(p.y()) + "\r\n";
    return out;
}

QByteArray sampleFileText(const std::vector<QPoint>& samples)
{
    QByteArray out;
    for (const QPoint& p : samples)
        out += QByteArray::number(p.x()) + ", " + QByteArray::number(p.y()) + "\r\n";
    return out;
}

QString samplePath(const QString& pointPath)
{
    const QFileInfo info(pointPath);
    // "a/Star.dat" gives "a/Star_Temp.dat".
    return info.dir().filePath(withoutExtension(info.fileName()) + QStringLiteral("_Temp.dat"));
}

QString figureName(const QString& pointPath)
{
    return figure_record::cutName(withoutExtension(QFileInfo(pointPath).fileName()));
}

std::optional<QString> writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // QSaveFile writes to a temporary file that replaces the target only in commit(), so a short
    // write that returns before it leaves an existing file as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

}  // namespace figure_files
