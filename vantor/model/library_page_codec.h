#pragma once
#include "vantor/link/field_table.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Library slot name page, command 0x60 sub-command 3, 180 bytes, both directions.
namespace library_page {
inline constexpr int kLength = 180;
inline constexpr Field action{5, 1};
inline constexpr Field pageNo{6, 1};
inline constexpr Field total{7, 1};
inline constexpr int kEntriesOffset = 8;
inline constexpr int kEntryBytes = 33;
inline constexpr int kEntriesPerPage = 5;
inline constexpr int kNameBytes = 32;
}  // namespace library_page

struct LibraryNamePage {
    int pageNo;
    int total;
    std::vector<QString> names;  // the names this page carries, slot 5*(page-1)+1 first
};
std::optional<LibraryNamePage> decodeLibraryNamePage(const QByteArray& frame);
QByteArray libraryTableReadRequest(std::uint8_t modelCode);
// The slot table in pages of five names (GBK, at most 32 bytes each), page 1 first; at least
// one page, so an empty table is written as a total of 0.
std::vector<QByteArray> libraryNamePages(std::uint8_t modelCode, const std::vector<QByteArray>& names);
