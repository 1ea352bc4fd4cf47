#pragma once
// The places of one board page, loaded with one query, and what a reload changed: the
// window repaints only the tiles whose place differs from the last load. A cheap probe of
// the place and bill tables tells the auto refresh whether a reload is needed at all.

#include "clsHotel.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

class DbAdo;

class HotelBoard
{
public:
    // Tile columns for the stored grid width (twips): (width - 200) / tile width, halves to
    // even, at least 8. A tile width of 0 becomes 600 (kept in tileWidth).
    static int BoardColumns(double storedWidth, int &tileWidth);
    // Tile columns that fit a shown width (twips) whole: as many tiles as fit, at least one.
    // A tile width of 0 becomes 600 as above.
    static int FittingColumns(double widthTwips, int &tileWidth);
    // The page's query: all permitted places by group order, or one group's.
    static QString BoardSql(const QString &placeList, const QString &permCondition, int objId);
    // The place list of a module table: its view (v_ + table) when the table is a plain
    // place table, so that the group order and the open bill come with each row.
    static QString PlaceListOf(DbAdo &db, const QString &moduleTable);

    // Loads the places; false (places kept) when the query fails. Returns in changed the
    // indexes of tiles whose text, state or colours differ from the previous load (every
    // index when the places or their order changed).
    bool Load(DbAdo &db, const QString &sql, int showState, QList<int> *changed = nullptr);
    const std::vector<clsHotelPtr> &Places() const { return m_places; }
    clsHotelPtr FindByCode(const QString &code) const;
    QString LastError() const { return m_error; }

    // Count of places per state over the whole place table (state -> count).
    static QHash<int, int> StateCounts(DbAdo &db, const QString &placeTable, bool *ok = nullptr);
    // The totals label: the place word's total, the free, occupied, reserved, cleaning and
    // disabled counts, and the occupancy ("总入住率:" on the rooms module, else "上座率:");
    // empty when the table holds no places (the label then keeps its text).
    static QString TotalsText(const QHash<int, int> &counts, const QString &placeWord, int softId);
    // The place table the totals count, by module and page: the whole table, whatever
    // group the page shows.
    static QString TotalsTable(int softId, int page);

    // A short fingerprint of a place table (the rooms unless named) and the guest-bill
    // tables; differs when a reload could show something new.
    static QString ChangeProbe(DbAdo &db, const QString &placeTable = QStringLiteral("Hotel"));

private:
    // What a tile shows of its place (its text, state and colours, and what the window
    // derives from them), kept from the load that painted it: the place object itself may
    // be changed by the window afterwards.
    struct Tile
    {
        QString code;
        QString parentCode;
        QString customer;
        QString groupName;
        QString billCode;
        QString beginDate;
        int state = 0;
        double totalPrice = 0;
        bool overTime = false;

        explicit Tile(const clsHotel &h);
        // Whether a tile painted from a shows the same as one painted from b.
        static bool Same(const Tile &a, const Tile &b, int showState);
    };

    std::vector<clsHotelPtr> m_places;
    std::vector<Tile> m_tiles;
    int m_showState = 0;
    QString m_error;
};
