/*
 * Decides the number a figure is saved under. choose keeps no state: on ReadFirst the caller reads
 * that name and asks again, and the scan starts over.
 */
#include "vantor/figure/figure_numbers.h"

namespace figure_numbers {

int firstUser(FigureTable table)
{
    return table == FigureTable::Motion ? kFirstUserMotion : kFirstUserGradient;
}

int lastUser(FigureTable table)
{
    return table == FigureTable::Motion ? kLastUserMotion : kLastUserGradient;
}

bool savesUnderOwnNumber(FigureTable table, int opened)
{
    // Colour 0 to 10 lie below the user range yet keep their number.
    if (table == FigureTable::Colour && opened >= 0 && opened <= kLastSystemGradient)
        return true;
    return opened >= firstUser(table) && opened <= lastUser(table);
}

Choice choose(FigureTable table, int opened, const NameTable& names)
{
    if (savesUnderOwnNumber(table, opened))
        return {Choice::Kind::Number, opened};
    for (int number = firstUser(table); number <= lastUser(table); ++number) {
        // An unread name stops the scan even if a later number is free, so the lowest free one
        // wins.
        if (!names.known(number))
            return {Choice::Kind::ReadFirst, number};
        if (names.name(number).isEmpty())
            return {Choice::Kind::Number, number};
    }
    return {Choice::Kind::Number, lastUser(table)};
}

}  // namespace figure_numbers
