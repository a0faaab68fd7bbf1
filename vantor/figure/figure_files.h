#pragma once
#include "vantor/model/table_records.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

#include "vantor/figure/figure_geometry.h"

// The figure files on the PC: the point file the user names, and beside it the sampled curve.
namespace figure_files {

// "动作图形" or "颜色图形".
QString folderName(FigureTable table);
// That folder inside `programFolder`, created when missing.
QString folderPath(FigureTable table, const QString& programFolder);

// 24 lines "%d\r\n": x then y of points 1 to 12.
QByteArray pointFileText(const figure_geometry::Points& points);
// One line "%d, %d\r\n" per sample.
QByteArray sampleFileText(const std::vector<QPoint>& samples);

// Beside the point file: its name without ".dat" (only when it ends so) and "_Temp.dat".
QString samplePath(const QString& pointPath);
// The file's name without ".dat", cut to the 16 bytes a figure name holds.
QString figureName(const QString& pointPath);

// Writes the whole file or nothing; the system's error text when it cannot.
std::optional<QString> writeFile(const QString& path, const QByteArray& bytes);

}  // namespace figure_files
