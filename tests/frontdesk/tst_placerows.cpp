// A place chosen in the bill window's tree as a place row, on both engines: priced by the
// place's own rules (by the day or by the hour, then the discount), written into every
// column of the row but the ones the row keeps, and edited through the line grid.

#include "FlexGrid.h"
#include "FrontdeskNavPickers.h"
#include "LineGridFixture.h"
#include "OrderHotelMode.h"
#include "OrderLineEdit.h"
#include "OrderLines.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_placerows
{
class TestLe22PlaceRows : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void placeRow_data() { TestDb::AddKinds(); }
    void placeRow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Hotel (ID, ObjID, OrderNo, Code, Name, State, PriceDay, PriceHour, Agio, HourJF) "
                              "Values (921, 1, 9, 'B201', 'B201房', 0, 300, 50, 0.8, 0)"));
        QVERIFY(!HotelPlaceRowByCode(db, QStringLiteral("none"), QStringLiteral("Hotel")));
        const OrderPlaceRowPtr place = HotelPlaceRowByCode(db, QStringLiteral("B201"), QStringLiteral("Hotel"));
        QVERIFY(place);
        QCOMPARE(place->OriginPrice, 300.0);
        QCOMPARE(place->Price, 240.0);

        OrderWindow w(OrderWindowServices{&db, [](int, int) { return false; }, [](int, int) { return false; }, {}, {}, {}});
        w.mlngPropType = 3;
        FlexGrid grid;
        keyedGrid(grid, {"N", "ID", "ObjID", "Code", "Name", "Agio", "HourJF", "OriginPrice", "Price"});
        grid.SetEditable(FlexGrid::edKbdMouse);
        grid.SetRows(2);
        grid.SetTextMatrix(1, 1, QStringLiteral("x"));
        grid.SetTextMatrix(1, 2, QStringLiteral("y"));
        grid.SetRowObject(1, place);
        place->SerialGridRow(grid, 1);
        auto cell = [&](const char *key) { return grid.TextMatrix(1, grid.ColIndex(QLatin1String(key))); };
        QCOMPARE(cell("Name"), QStringLiteral("B201房"));
        QCOMPARE(cell("Price"), QStringLiteral("240"));
        QCOMPARE(cell("ID"), QStringLiteral("x"));
        QCOMPARE(cell("ObjID"), QStringLiteral("y"));

        // Charged by the hour: the hourly list price under the same discount.
        OrderLines lines(w, grid);
        QObject::connect(&grid, &FlexGrid::ValidateEdit, [&](int r, int c, bool &cancel) { LineValidateEdit(lines, r, c, cancel); });
        auto type = [&](const char *key, const QString &text) {
            QVERIFY(grid.BeginEdit(1, grid.ColIndex(QLatin1String(key))));
            grid.SetEditText(text);
            QVERIFY(grid.CommitEdit());
        };
        type("HourJF", QStringLiteral("1"));
        QCOMPARE(cell("Price"), QStringLiteral("40"));
        const auto hotel = std::static_pointer_cast<HotelPlaceGridRow>(place)->Hotel();
        QCOMPARE(hotel->HourJF, 1);
        QCOMPARE(hotel->Price, 40.0);
        type("Price", QStringLiteral("25"));
        QCOMPARE(hotel->Agio, 0.5);
        QCOMPARE(cell("Agio"), QStringLiteral("0.5"));
        QVERIFY(w.mbChanged);
    }

    // A front-desk mode that does not answer for itself uses the registered place rows and
    // pickers: a place by its code; an item that is neither a service nor a room asks for no
    // picker.
    void registeredDefaults_data() { TestDb::AddKinds(); }
    void registeredDefaults()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(env.Db()->ExecuteSql("Insert Into Hotel (ID, ObjID, OrderNo, Code, Name, State, PriceDay, Agio) "
                                     "Values (922, 1, 9, 'B202', 'B202房', 0, 200, 1)"));
        struct Mode : OrderHotelMode
        {
            int Command() const override { return 1162; }
            int LineKind() const override { return 3; }
            QVariant PlaceValue(const QString &) const override { return {}; }
            void SetPlaceValue(const QString &, const QVariant &) override {}
            void Load(dlgOrder &) override {}
            bool Ok(dlgOrder &) override { return true; }
            bool Save(dlgOrder &) override { return true; }
        } mode;
        HotelModeDefaults() = {};
        QVERIFY(!mode.PlaceRow(QStringLiteral("B202"), QStringLiteral("Hotel")));
        RegisterNavPickers({});
        const OrderPlaceRowPtr place = mode.PlaceRow(QStringLiteral("B202"), QStringLiteral("Hotel"));
        QVERIFY(place);
        QCOMPARE(place->Price, 200.0);
        bool added = false;
        QVERIFY(!mode.PickLine(nullptr, clsMtl::New(), QStringLiteral("xx"), [&](const clsMtlPtr &) { added = true; }));
        QVERIFY(!added);
        HotelModeDefaults() = {};
    }
};

SPADESK_TEST_MAIN(TestLe22PlaceRows)
} // namespace tst_placerows
#include "tst_placerows.moc"
