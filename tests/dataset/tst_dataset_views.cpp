// Views over datasets: the table model and the edit-widget bindings.

#include "dataset_fixture.h"
#include "support/test_main.h"

#include "dataset/dataset_model.h"
#include "dataset/display_mask.h"
#include "dataset_widgets/field_binding.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace kestrin;

class TestDatasetViews : public QObject {
    Q_OBJECT
private slots:
    // The model mirrors the dataset. It has no rows while the dataset is closed and one per row
    // once open. A new row appears as soon as append starts, and all rows go again after close.
    // Headers come from field labels, so CITY shows as City.
    void modelFollowsTheDataset()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute("EXECUTE PROCEDURE ADD_CITY('Ceres')");
        auto cities = fx.cities();
        DatasetModel model(cities.get(), QStringList{"CITY", "CITY_ID"});
        // QAbstractItemModelTester checks the model's signals and indexes for consistency
        // throughout and reports problems as QtTest failures.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        cities->open();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), "City");
        QCOMPARE(model.index(0, 0).data().toString(), "Ceres");

        cities->append();
        QCOMPARE(model.rowCount(), 2);
        model.setEditable(true);
        // setData on the appended row writes the field, so the post stores Wellington.
        QVERIFY(model.setData(model.index(1, 0), "Wellington"));
        cities->post();
        QCOMPARE(model.index(1, 0).data().toString(), "Wellington");
        cities->refresh();
        QCOMPARE(model.rowCount(), 2);
        cities->first();
        // first moves to Ceres, which sorts ahead of Wellington, so deleting it leaves one row.
        cities->deleteRecord();
        QCOMPARE(model.rowCount(), 1);
        cities->close();
        QCOMPARE(model.rowCount(), 0);
    }

    // A row added, given up or deleted arrives as that one row, an edit as its cells; only
    // a new set of rows (refresh) resets the model.
    void modelSpeaksInRows_data()
    {
        // Expected signals, in order. Append inserts row 2 after Ceres and Paarl, then sends one
        // change for setValue and one for post. Cancel sends the same insert and change, then
        // removes that row. Delete removes row 0, Ceres. Edit sends two changes on row 1, Paarl.
        // Refresh sends only a reset, with George now between Ceres and Paarl.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("signalsSent");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("append") << "append"
                                << QStringList{"inserted 2-2", "changed 2-2", "changed 2-2"}
                                << QStringList{"Ceres", "Paarl", "Wellington"};
        QTest::newRow("cancel the new row")
            << "cancel" << QStringList{"inserted 2-2", "changed 2-2", "removed 2-2"}
            << QStringList{"Ceres", "Paarl"};
        QTest::newRow("delete") << "delete" << QStringList{"removed 0-0"} << QStringList{"Paarl"};
        QTest::newRow("edit") << "edit" << QStringList{"changed 1-1", "changed 1-1"}
                              << QStringList{"Ceres", "Worcester"};
        QTest::newRow("refresh") << "refresh" << QStringList{"reset"}
                                 << QStringList{"Ceres", "George", "Paarl"};
    }
    void modelSpeaksInRows()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, signalsSent);
        QFETCH(QStringList, shown);
        test::DatasetFixture fx;
        test::sql(fx).execute("EXECUTE PROCEDURE ADD_CITY('Ceres')");
        test::sql(fx).execute("EXECUTE PROCEDURE ADD_CITY('Paarl')");
        auto cities = fx.cities();
        cities->open();
        // The model is built after open and the signals are connected after it, so only what the
        // action causes is recorded.
        DatasetModel model(cities.get(), QStringList{"CITY"});
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList sent;
        // Returns a slot that records the signal's name and the first and last row it reports.
        const auto rows = [&sent](const char* what) {
            return [&sent, what](const QModelIndex&, int first, int last) {
                sent << QString("%1 %2-%3").arg(what).arg(first).arg(last);
            };
        };
        connect(&model, &QAbstractItemModel::rowsInserted, this, rows("inserted"));
        connect(&model, &QAbstractItemModel::rowsRemoved, this, rows("removed"));
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [&sent](const QModelIndex& from, const QModelIndex& to) {
                    sent << QString("changed %1-%2").arg(from.row()).arg(to.row());
                });
        connect(&model, &QAbstractItemModel::modelReset, this, [&sent] { sent << "reset"; });

        if (action == "append" || action == "cancel") {
            cities->append();
            cities->field("CITY").setValue("Wellington");
            if (action == "cancel")
                cities->cancel();
            else
                cities->post();
        } else if (action == "delete") {
            cities->first();
            cities->deleteRecord();
        } else if (action == "edit") {
            cities->last();
            cities->edit();
            cities->field("CITY").setValue("Worcester");
            cities->post();
        } else {
            test::sql(fx).execute("EXECUTE PROCEDURE ADD_CITY('George')");
            cities->refresh();
        }
        QCOMPARE(sent, signalsSent);
        QStringList texts;
        // The texts are read back through the model to check that its rows match the dataset after
        // the action.
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, 0).data().toString();
        QCOMPARE(texts, shown);
    }

    // Each typed key is expected to put the dataset into Edit and write the field. Cancel then
    // restores both the field and the widget's text.
    void lineEditEditsTheField()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute("EXECUTE PROCEDURE ADD_CITY('Ceres')");
        auto cities = fx.cities();
        cities->open();
        QLineEdit edit;
        FieldBinding binding(cities.get(), "CITY", &edit);
        QCOMPARE(edit.text(), "Ceres");
        // selectAll comes first so that the typed text replaces Ceres instead of adding to it.
        edit.selectAll();
        QTest::keyClicks(&edit, "Tulbagh");
        QCOMPARE(cities->state(), DatasetState::Edit);
        QCOMPARE(cities->field("CITY").asString(), "Tulbagh");
        cities->cancel();
        QCOMPARE(edit.text(), "Ceres");
    }

    // The widget shows the stored digits through the field's display mask, while the field itself
    // keeps only the digits.
    void maskedFieldShowsFormattedAndStoresDigits()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute(
            "INSERT INTO TBL_CLIENT (CLIENT_ID, TELEPHONE_HOME) VALUES (1, '0215551234')");
        Dataset clients("dt_Client");
        clients.setDatabase(&fx.connection, &fx.transaction);
        clients.setSql({"SELECT CLIENT_ID, TELEPHONE_HOME FROM TBL_CLIENT"});
        clients.defineField("TELEPHONE_HOME").setDisplayMask(telephoneMask);
        clients.open();
        QLineEdit edit;
        FieldBinding binding(&clients, "TELEPHONE_HOME", &edit);
        QCOMPARE(edit.text(), "(021)555-1234");
        QCOMPARE(clients.field("TELEPHONE_HOME").asString(), "0215551234");
    }

    // A null DRIP_TRAY shows as partially checked. Checking and unchecking store the texts Yes and
    // No.
    void flagBoxStoresYesNoOrNothing()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute("INSERT INTO TBL_GEYSER (GEYSER_ID, GEYSER) VALUES (1, 'S1')");
        Dataset geysers("dt_Geyser");
        geysers.setDatabase(&fx.connection, &fx.transaction);
        geysers.setSql({"SELECT GEYSER_ID, GEYSER, DRIP_TRAY FROM TBL_GEYSER"});
        geysers.open();
        QCheckBox box;
        FieldBinding binding(&geysers, "DRIP_TRAY", &box);
        QCOMPARE(box.checkState(), Qt::PartiallyChecked); // untouched: stores nothing
        box.setCheckState(Qt::Checked);
        QCOMPARE(geysers.field("DRIP_TRAY").asString(), "Yes");
        box.setCheckState(Qt::Unchecked);
        QCOMPARE(geysers.field("DRIP_TRAY").asString(), "No");
    }

    // No edit call is made: setPlainText is expected to put the dataset into Edit itself. The post
    // then writes the text, newline included, and the refresh reads it back.
    void plainTextEditorHoldsBlobText()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute(
            "INSERT INTO TBL_CLIENT (CLIENT_ID, NOTES) VALUES (1, 'Dog in yard')");
        Dataset clients("dt_Client");
        clients.setDatabase(&fx.connection, &fx.transaction);
        clients.setSql({"SELECT CLIENT_ID, NOTES FROM TBL_CLIENT"});
        clients.setModifySql(
            "UPDATE TBL_CLIENT SET NOTES = :NOTES WHERE CLIENT_ID = :OLD_CLIENT_ID");
        clients.open();
        QPlainTextEdit notes;
        FieldBinding binding(&clients, "NOTES", &notes);
        QCOMPARE(notes.toPlainText(), "Dog in yard");
        notes.setPlainText("Dog in yard\nKey under mat");
        clients.post();
        clients.refresh();
        QCOMPARE(clients.field("NOTES").asString(), "Dog in yard\nKey under mat");
    }
};

KESTRIN_TEST_MAIN(TestDatasetViews)
#include "tst_dataset_views.moc"
