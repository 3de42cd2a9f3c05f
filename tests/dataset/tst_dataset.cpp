// The dataset layer on a real database: states, statements, hooks, links and filters.

#include "dataset_fixture.h"
#include "support/test_main.h"

#include "database/database_error.h"
#include "dataset/dataset_error.h"
#include "dataset/display_mask.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrin;

// Each test builds its own DatasetFixture, so each works on a database of its own.
class TestDataset : public QObject {
    Q_OBJECT
private slots:
    // Takes one dataset through insert, edit and delete, and checks each step against what the
    // database holds.
    void insertEditDeleteGoThroughTheirStatements()
    {
        test::DatasetFixture fx;
        auto cities = fx.cities();
        cities->open();
        QVERIFY(cities->isEmpty());
        // An open dataset with no rows is at its start and at its end at once.
        QVERIFY(cities->bof() && cities->eof());

        for (const char* name : {"Paarl", "Bellville", "Worcester"}) {
            cities->append();
            QCOMPARE(cities->state(), DatasetState::Insert);
            cities->field("CITY").setAsString(name);
            // Each post runs the insert statement and returns the dataset from Insert to Browse.
            cities->post();
            QCOMPARE(cities->state(), DatasetState::Browse);
        }
        // cityNames sorts by name, so Bellville comes first although it was appended second.
        QCOMPARE(fx.cityNames(), QStringList({"Bellville", "Paarl", "Worcester"}));

        // keys drawn inside the procedure are known after the list is read again
        cities->refresh();
        QCOMPARE(cities->recordCount(), 3);
        QVERIFY(cities->locate("CITY", "Paarl"));
        QVERIFY(!cities->field("CITY_ID").isNull());

        cities->edit();
        cities->field("CITY").setValue("Stellenbosch");
        // While the dataset is in Edit, oldValue still holds the value read from the row, Paarl,
        // even though the new value is already set.
        QCOMPARE(cities->field("CITY").oldValue().toString(), "Paarl");
        cities->post();
        // the row was read again after the post: the server's expression is fresh
        QCOMPARE(cities->field("SHOUTED").asString(), "STELLENBOSCH");
        QCOMPARE(fx.cityNames(), QStringList({"Bellville", "Stellenbosch", "Worcester"}));

        // Deletes the current row, Stellenbosch, through the delete statement keyed on its
        // CITY_ID, and drops it from the dataset's own rows.
        cities->deleteRecord();
        QCOMPARE(fx.cityNames(), QStringList({"Bellville", "Worcester"}));
        QCOMPARE(cities->recordCount(), 2);

        QStringList walked;
        for (cities->first(); !cities->eof(); cities->next())
            walked << cities->field("CITY").asString();
        QCOMPARE(walked, QStringList({"Bellville", "Worcester"}));
    }

    // Posting a new row while the required CITY is empty must throw DatasetError. The message
    // names the field by its label, City, and fieldName gives its column, CITY. The dataset then
    // stays in Insert with the unsaved row still counted, so the row can be filled in and posted
    // again.
    void requiredFieldRefusesThePost()
    {
        test::DatasetFixture fx;
        auto cities = fx.cities();
        cities->open();
        cities->append();
        try {
            cities->post();
            QFAIL("posted an empty city");
        } catch (const DatasetError& e) {
            QCOMPARE(e.message(), "Field 'City' must have a value");
            QCOMPARE(e.fieldName(), "CITY");
        }
        QCOMPARE(cities->state(), DatasetState::Insert);
        QCOMPARE(cities->recordCount(), 1);
        cities->field("CITY").setAsString("Ceres");
        cities->post();
        QCOMPARE(fx.cityNames(), QStringList({"Ceres"}));
    }

    void failedPostLeavesTheRowEditable()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute("EXECUTE PROCEDURE ADD_CITY('Knysna')");
        auto cities = fx.cities();
        cities->open();
        cities->edit();
        // Sixty characters, expected to be more than the column holds, so the database refuses the
        // update.
        const QString tooLong(60, 'x');
        cities->field("CITY").setValue(tooLong);
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, cities->post());
        // The failed statement leaves the dataset in Edit with the typed value intact. Only cancel
        // brings back the stored Knysna.
        QCOMPARE(cities->state(), DatasetState::Edit);
        QCOMPARE(cities->field("CITY").asString(), tooLong);

        cities->cancel();
        QCOMPARE(cities->state(), DatasetState::Browse);
        QCOMPARE(cities->field("CITY").asString(), "Knysna");

        cities->append();
        cities->cancel(); // an abandoned new row leaves nothing behind
        QCOMPARE(cities->recordCount(), 1);
        QCOMPARE(fx.cityNames(), QStringList({"Knysna"}));
    }

    // A dataset built by hand with only a modify statement, which is enough to edit and post an
    // existing row.
    void valuesAreConvertedOrRefused()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute("INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, COST_PRICE) "
                              "VALUES (1, 'P1', 10.00)");
        Dataset items("dt_Inventory");
        items.setDatabase(&fx.connection, &fx.transaction);
        items.setSql({"SELECT INVENTORY_ID, STOCK_CODE, COST_PRICE FROM TBL_INVENTORY"});
        items.setModifySql("UPDATE TBL_INVENTORY SET COST_PRICE = :COST_PRICE WHERE INVENTORY_ID = "
                           ":OLD_INVENTORY_ID");
        items.defineField("COST_PRICE").setLabel("Cost Price");
        items.open();
        items.edit();
        try {
            items.field("COST_PRICE").setAsString("ten");
            QFAIL("accepted text in a money field");
        } catch (const DatasetError& e) {
            QCOMPARE(e.message(), "'ten' is not a valid value for field 'Cost Price'");
        }
        // Text is parsed into a decimal and kept to two places: 12.345 becomes 12.35, and the
        // column gives the same value back after post and refresh.
        items.field("COST_PRICE").setAsString("12.345");
        QCOMPARE(items.field("COST_PRICE").asDecimal().toString(), "12.35");
        items.post();
        items.refresh();
        QCOMPARE(items.field("COST_PRICE").displayText(), "12.35");
        // No edit is begun after the refresh, and a setValue at that point is expected to throw
        // DatasetError.
        QVERIFY_THROWS_EXCEPTION(DatasetError, items.field("COST_PRICE").setValue("1"));
    }

    // Hooks run at their events in order. AfterInsert fills in a default, BeforePost trims the
    // value before the insert statement sees it, and AfterPost commits retaining. addHook returns
    // an id that removeHook takes, so after removal a second post leaves the after post count at
    // one.
    void hooksRunAroundTheirEvents()
    {
        test::DatasetFixture fx;
        auto cities = fx.cities();
        QStringList events;
        cities->addHook(DatasetEvent::AfterInsert, [&](Dataset& d) {
            events << "insert";
            d.field("CITY").setValue("Default town");
        });
        cities->addHook(DatasetEvent::BeforePost, [&](Dataset& d) {
            events << "before post";
            // Trimming here turns '  Hermanus  ' into 'Hermanus', and that is what cityNames finds
            // stored.
            d.field("CITY").setValue(d.field("CITY").asString().trimmed());
        });
        const int after = cities->addHook(DatasetEvent::AfterPost, [&](Dataset& d) {
            events << "after post";
            d.transaction()->commitRetaining();
        });
        int scrolls = 0;
        cities->addHook(DatasetEvent::AfterScroll, [&](Dataset&) { ++scrolls; });
        cities->open();
        cities->append();
        QCOMPARE(cities->field("CITY").asString(), "Default town");
        cities->field("CITY").setValue("  Hermanus  ");
        cities->post();
        QCOMPARE(events, QStringList({"insert", "before post", "after post"}));
        QCOMPARE(fx.cityNames(), QStringList({"Hermanus"}));
        QVERIFY(scrolls >= 2); // the open and the new row
        cities->removeHook(after);
        cities->edit();
        cities->post();
        QCOMPARE(events.count("after post"), 1);
    }

    // LETTERS exists only in the dataset and is filled by the CalcFields hook. Ceres gives 5, and
    // setting Oudtshoorn during the edit recomputes 10 before any post. Writing to a calculated
    // field is expected to throw.
    void calculatedFieldsFollowTheRow()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute("EXECUTE PROCEDURE ADD_CITY('Ceres')");
        auto cities = fx.cities();
        cities->addCalculatedField("LETTERS", db::ColumnType::Integer);
        cities->addHook(DatasetEvent::CalcFields, [](Dataset& d) {
            d.field("LETTERS").setValue(int(d.field("CITY").asString().size()));
        });
        cities->open();
        QCOMPARE(cities->field("LETTERS").asInt(), 5);
        cities->edit();
        cities->field("CITY").setValue("Oudtshoorn");
        QCOMPARE(cities->field("LETTERS").asInt(), 10);
        QVERIFY_THROWS_EXCEPTION(DatasetError, cities->field("LETTERS").setValue(3));
    }

    // The detail's select takes :CLIENT_ID from its master's current row. Clients sort as Adams
    // (1) then Botha (2), so the detail shows Adams's two geysers, then Botha's one after next,
    // then two again after first.
    void detailFollowsItsMaster()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (1, 'Adams')");
        test::sql(fx).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (2, 'Botha')");
        test::sql(fx).execute(
            "INSERT INTO TBL_GEYSER (GEYSER_ID, GEYSER, CLIENT_ID) VALUES (1, 'A-1', 1)");
        test::sql(fx).execute(
            "INSERT INTO TBL_GEYSER (GEYSER_ID, GEYSER, CLIENT_ID) VALUES (2, 'A-2', 1)");
        test::sql(fx).execute(
            "INSERT INTO TBL_GEYSER (GEYSER_ID, GEYSER, CLIENT_ID) VALUES (3, 'B-1', 2)");

        Dataset clients("qry_Client");
        clients.setDatabase(&fx.connection, &fx.transaction);
        clients.setSql({"SELECT CLIENT_ID, SURNAME FROM TBL_CLIENT", "ORDER BY SURNAME"});
        Dataset geysers("dt_Geyser");
        geysers.setDatabase(&fx.connection, &fx.transaction);
        geysers.setSql({"SELECT GEYSER_ID, GEYSER FROM TBL_GEYSER", "WHERE CLIENT_ID = :CLIENT_ID",
                        "ORDER BY GEYSER"});
        geysers.setMaster(&clients);
        clients.open();
        geysers.open();
        QCOMPARE(geysers.recordCount(), 2);
        clients.next();
        QCOMPARE(geysers.recordCount(), 1);
        QCOMPARE(geysers.field("GEYSER").asString(), "B-1");
        clients.first();
        QCOMPARE(geysers.recordCount(), 2);
        clients.close();
        QVERIFY(!geysers.isActive());
        clients.open(); // a list re-opened by a filter brings its detail back
        QVERIFY(geysers.isActive());
        QCOMPARE(geysers.recordCount(), 2);
        geysers.close();
        clients.refresh(); // a detail closed on purpose stays closed
        QVERIFY(!geysers.isActive());
    }

    void sqlLinesAndFilters()
    {
        test::DatasetFixture fx;
        for (const char* c : {"Alberton", "Boksburg", "Benoni", "Brakpan"})
            test::sql(fx).execute(QString("EXECUTE PROCEDURE ADD_CITY('%1')").arg(c));
        auto cities = fx.cities();
        cities->open();
        QCOMPARE(cities->recordCount(), 4);

        // a helper rewrites one line of the select; the next open uses it
        cities->sql().insert(2, "WHERE (CITY STARTING WITH 'B')");
        // The lines are SELECT, FROM and ORDER BY, so the WHERE inserted at index 2 lands ahead of
        // ORDER BY. The refresh then reads Benoni, Boksburg and Brakpan.
        cities->refresh();
        QCOMPARE(cities->recordCount(), 3);

        // Only Benoni and Brakpan contain an n. Switching the filter on or off changes recordCount
        // at once, without a refresh.
        cities->setFilter([](const RecordView& row) { return row.text("CITY").contains('n'); });
        cities->setFiltered(true);
        QCOMPARE(cities->recordCount(), 2); // Benoni, Brakpan
        QCOMPARE(cities->field("CITY").asString(), "Benoni");
        cities->setFiltered(false);
        QCOMPARE(cities->recordCount(), 3);
    }

    // Rows sort as A, B, C, D and moveTo counts from zero, so position 2 is C.
    void bookmarksAndRefreshKeepThePosition()
    {
        test::DatasetFixture fx;
        for (const char* c : {"A", "B", "C", "D"})
            test::sql(fx).execute(QString("EXECUTE PROCEDURE ADD_CITY('%1')").arg(c));
        auto cities = fx.cities();
        cities->open();
        cities->moveTo(2);
        const int mark = cities->bookmark();
        cities->first();
        cities->gotoBookmark(mark);
        QCOMPARE(cities->field("CITY").asString(), "C");
        cities->refresh();
        QCOMPARE(cities->recNo(), 2);
        test::sql(fx).execute("DELETE FROM TBL_CITY WHERE CITY IN ('C', 'D')");
        // With C and D gone only A and B are left, so row number 2 no longer exists.
        cities->refresh();
        QCOMPARE(cities->field("CITY").asString(), "B"); // clamped to the last row

        // moving while editing posts first
        cities->edit();
        cities->field("CITY").setValue("Bee");
        // Moving with an unposted edit is expected to post it rather than drop it, so Bee reaches
        // the database.
        cities->first();
        QCOMPARE(cities->state(), DatasetState::Browse);
        QVERIFY(fx.cityNames().contains("Bee"));
    }

    // A dataset that reads its rows on first use answers every question as one that read
    // them at open, whatever the first question is.
    void rowsReadOnFirstUse_data()
    {
        // One data row per kind of first use, including writes and a refresh.
        QTest::addColumn<QString>("firstUse");
        for (const char* use :
             {"count", "value", "walk", "locate", "filter", "append", "edit", "delete", "refresh"})
            QTest::newRow(use) << QString(use);
    }
    // Runs the same first use twice, once with reading deferred and once without, and compares the
    // full text each run reports.
    void rowsReadOnFirstUse()
    {
        QFETCH(QString, firstUse);
        const auto use = [&firstUse](Dataset& cities) -> QString {
            if (firstUse == "count")
                return QString::number(cities.recordCount());
            if (firstUse == "value")
                return cities.field("CITY").asString();
            if (firstUse == "walk") {
                QStringList walked;
                for (cities.first(); !cities.eof(); cities.next())
                    walked << cities.field("CITY").asString();
                return walked.join(',');
            }
            // '-' stands for a failed locate, so a miss in one run still differs from a hit in the
            // other.
            if (firstUse == "locate")
                return cities.locate("CITY", "Paarl") ? cities.field("SHOUTED").asString() : "-";
            if (firstUse == "filter") {
                cities.setFilter([](const RecordView& row) { return row.text("CITY") != "Paarl"; });
                cities.setFiltered(true);
                return QString::number(cities.recordCount()) + cities.field("CITY").asString();
            }
            if (firstUse == "append") {
                cities.append();
                cities.field("CITY").setAsString("Wolseley");
                cities.post();
                // Position and count together show whether the new row is placed the same way in
                // both runs.
                return QString::number(cities.recNo()) + '/' +
                       QString::number(cities.recordCount());
            }
            if (firstUse == "edit") {
                cities.last();
                cities.edit();
                return cities.field("CITY").oldValue().toString();
            }
            if (firstUse == "delete") {
                cities.moveTo(1);
                cities.deleteRecord();
                return QString::number(cities.recordCount()) + cities.field("CITY").asString();
            }
            cities.refresh();
            return QString::number(cities.recordCount()) + cities.field("CITY").asString();
        };
        // Each on a database of its own, as writes are among the first uses.
        const auto answer = [&use](bool wait) {
            test::DatasetFixture fx;
            for (const char* c : {"Ceres", "Paarl", "Bellville"})
                test::sql(fx).execute(QString("EXECUTE PROCEDURE ADD_CITY('%1')").arg(c));
            auto cities = fx.cities();
            cities->setFetchOnFirstUse(wait);
            cities->open();
            // With deferred reading nothing should be fetched after open, and without it
            // everything should be. On a mismatch each run's text carries the opposite flag, so
            // the final compare fails.
            if (cities->hasFetched() == wait)
                return QString("read at open: %1").arg(cities->hasFetched());
            if (cities->field("CITY").label() != "City") // fields are known at open
                return QString("no fields");
            const QString first = use(*cities);
            // The position flags and the stored cities are compared along with the use's own
            // answer, so a difference in placement or in what was written also fails.
            return QString("%1 bof %2 eof %3 %4")
                .arg(first)
                .arg(cities->bof())
                .arg(cities->eof())
                .arg(fx.cityNames().join(','));
        };
        QCOMPARE(answer(true), answer(false));
    }

    void readingOnFirstUseWaitsUntilThen()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute("EXECUTE PROCEDURE ADD_CITY('Ceres')");
        auto cities = fx.cities();
        cities->setFetchOnFirstUse(true);
        cities->open();
        test::sql(fx).execute("EXECUTE PROCEDURE ADD_CITY('Tulbagh')"); // stored after the open
        cities->refresh(); // nothing read yet: nothing to read again
        QVERIFY(!cities->hasFetched());
        // recordCount is the first use here, so its read includes Tulbagh and gives 2.
        QCOMPARE(cities->recordCount(), 2);
        cities->close();
        QVERIFY(!cities->isActive());

        // A dataset that tells others about its first row reads it at open.
        auto followed = fx.cities();
        followed->setFetchOnFirstUse(true);
        int scrolls = 0;
        followed->addHook(DatasetEvent::AfterScroll, [&scrolls](Dataset&) { ++scrolls; });
        followed->open();
        QVERIFY(followed->hasFetched());
        // The open is expected to fire AfterScroll exactly once.
        QCOMPARE(scrolls, 1);
    }

    // Digits are placed into the mask from the right, so a number with too few digits leaves
    // spaces for the missing ones, as with the area code. Empty text stays empty. Text that is not
    // all digits, or is longer than the mask, is shown exactly as stored.
    void displayMasks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("telephone") << telephoneMask << "0215551234"
                                   << "(021)555-1234";
        QTest::newRow("no area code") << telephoneMask << "5551234"
                                      << "(   )555-1234";
        QTest::newRow("cell") << cellMask << "0825551234"
                              << "082-555-1234";
        QTest::newRow("short cell") << cellMask << "5551234"
                                    << "   -555-1234";
        QTest::newRow("empty") << telephoneMask << ""
                               << "";
        QTest::newRow("not digits") << telephoneMask << "021 555"
                                    << "021 555";
        QTest::newRow("too long") << cellMask << "08255512345"
                                  << "08255512345";
    }
    void displayMasks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(EditMask::parse(mask).format(stored), shown);
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
