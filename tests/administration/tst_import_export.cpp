// Tools - Import and the export wizard driven as the office drives them: the section, the
// wizard's pages, the progress and the messages, and what reaches the database or the file.

#include "administration/administration_windows.h"
#include "administration/export_wizard.h"
#include "administration/import_readers.h"
#include "administration/import_window.h"
#include "administration/import_wizard.h"
#include "shell/export_all.h"
#include "shell/main_window.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrin;
using namespace kestrin::transfer;

namespace {

// Writes bytes to name inside dir and returns the path. If the file cannot be opened the path is
// still returned, and the wizard then meets a missing file.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The user's way through the import wizard: the file on the first page, then whatever
// the test does on the mapping page, then Import.
struct ImportSteps {
    // The path typed on the first page.
    QString file;
    // Runs on the first page before Next, e.g. to pick the format or the widths.
    std::function<void(ImportWizard&)> onSource;
    // Runs on the mapping page after the automatic matching has been read and before Next.
    std::function<void(ImportWizard&)> onMapping;
    QStringList mappingTexts; // what the mapping page showed: "FIELD=column" for mapped fields
    // lbl_Matched as shown on arriving at the mapping page, e.g. "3 of ...".
    QString matched;
    // lbl_Ready on the last page, e.g. "2 records of ...".
    QString ready;
};

// Stands in for exec() of the import wizard through desktop.onDialog. It returns Rejected for any
// other dialog, or when a page does not appear after Next, so the test then sees no import
// message. Otherwise Finish runs the import and the wizard's result is returned.
int walkImportWizard(QDialog& dialog, ImportSteps& steps)
{
    auto* wizard = qobject_cast<ImportWizard*>(&dialog);
    if (!wizard)
        return QDialog::Rejected;
    wizard->ed_File->setText(steps.file);
    if (steps.onSource)
        steps.onSource(*wizard);
    wizard->next();
    if (wizard->currentPage()->title() != u"Columns")
        return QDialog::Rejected;
    // Column 0 holds the field name and column 1 a combo box of source columns; index 0 means
    // unmapped. A mapped row is recorded as e.g. "CITY=CITY", in table row order.
    for (int row = 0; row < wizard->tbl_Mapping->rowCount(); ++row) {
        auto* box = qobject_cast<QComboBox*>(wizard->tbl_Mapping->cellWidget(row, 1));
        if (box->currentIndex() > 0)
            steps.mappingTexts << wizard->tbl_Mapping->item(row, 0)->text() + u'=' +
                                      box->currentText();
    }
    steps.matched = wizard->lbl_Matched->text();
    if (steps.onMapping)
        steps.onMapping(*wizard);
    wizard->next();
    if (wizard->currentPage()->title() != u"Import")
        return QDialog::Rejected;
    steps.ready = wizard->lbl_Ready->text();
    wizard->button(QWizard::FinishButton)->click();
    return wizard->result();
}

// Tools - Import with a section chosen and the wizard walked through.
void importThroughWindow(test::AppFixture& app, const QString& section, ImportSteps& steps)
{
    // Checks the radio whose caption equals section. A name not among the captions leaves no
    // choice made, and importWindow shows act_Import disabled in that state.
    Tfrm_Import window(app.context);
    for (QRadioButton* choice : window.choices)
        if (choice->text() == section)
            choice->setChecked(true);
    // steps is captured by reference and outlives the trigger, which opens the wizard
    // synchronously.
    app.desktop.onDialog = [&steps](QDialog& dialog) { return walkImportWizard(dialog, steps); };
    window.act_Import->trigger();
}

// file is typed on the File page; onFormat runs on the format page; finished is true only if
// Finish left the wizard Accepted; summary is lbl_Summary on the File page.
struct ExportSteps {
    QString file;
    std::function<void(ExportWizard&)> onFormat;
    bool finished = false;
    QString summary;
};

// Format page first, then Next to the File page, where the name is typed and the summary read
// before Finish. It returns Rejected for any dialog that is not an ExportWizard.
int walkExportWizard(QDialog& dialog, ExportSteps& steps)
{
    auto* wizard = qobject_cast<ExportWizard*>(&dialog);
    if (!wizard)
        return QDialog::Rejected;
    if (steps.onFormat)
        steps.onFormat(*wizard);
    wizard->next();
    wizard->ed_File->setText(steps.file);
    steps.summary = wizard->lbl_Summary->text();
    wizard->button(QWizard::FinishButton)->click();
    steps.finished = wizard->result() == QDialog::Accepted;
    return wizard->result();
}

} // namespace

class ImportExportTest : public QObject {
    Q_OBJECT

private slots:
    // Saved specifications live in the user's data folder: each test starts without any.
    void init()
    {
        // Test mode redirects QStandardPaths into test locations, so the saved-specification files
        // removed here are never the user's real ones.
        QStandardPaths::setTestModeEnabled(true);
        for (const char* kind : {"import", "export"})
            QFile::remove(SavedTransfers(QString::fromLatin1(kind)).filePath());
    }

    void importWindow()
    {
        test::AppFixture app;
        Tfrm_Import window(app.context);
        QCOMPARE(window.windowTitle(), QStringLiteral("Import"));
        // The window's help topic number as a dynamic property.
        QCOMPARE(window.property("helpContext").toInt(), 46);
        QCOMPARE(window.rg_Import->title(), QStringLiteral("Import"));
        QCOMPARE(window.rg_Import->toolTip(),
                 QStringLiteral("Select the section you would like to import your data into"));
        QStringList captions;
        for (QRadioButton* choice : window.choices)
            captions << choice->text();
        QCOMPARE(captions,
                 (QStringList{"Job Cards", "Clients", "Insurers", "Employees", "Inventory",
                              "Job Type", "Suburb", "City", "Advert Type", "Suppliers"}));
        QCOMPARE(window.act_Import->text(), QStringLiteral("&Import"));
        QCOMPARE(window.act_Import->toolTip(), QStringLiteral("Brings up the import wizard"));
        // Nothing to import into until a section is chosen.
        QVERIFY(!window.act_Import->isEnabled());
        // The second choice is Clients, whose import target writes through dt_Client.
        window.choices.at(1)->setChecked(true);
        QVERIFY(window.act_Import->isEnabled());
        QCOMPARE(window.chosenTarget()->dataset, QStringLiteral("dt_Client"));
    }

    void importIsRegisteredWithTheMainWindow()
    {
        test::AppFixture app;
        Tfrm_Main main(app.context);
        registerAdministrationWindows(main);
        main.applyLogin(QStringLiteral("Admin"));
        main.action(QStringLiteral("act_Import"))->trigger();
        QVERIFY(qobject_cast<Tfrm_Import*>(main.embeddedWindow()));
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrin - Import"));
        // Registering the administration windows also installs the export wizard hook in the
        // shared context.
        QVERIFY(app.context.exportWizard);
    }

    // Columns named as the fields fill them; a column named by a field's label does not.
    void clientsMappedByFieldName_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("widths");
        // The same two clients in each of the three formats. The second client's surname contains
        // a comma and the record has no city. In the delimited form the quotes keep "van Wyk, Jr"
        // in one field.
        QTest::newRow("delimited text")
            << QByteArray("SURNAME,NAME,CITY\r\nSmith,Ann,Durban\r\n\"van Wyk, Jr\",Bo,\r\n")
            << int(SourceFormat::Delimited) << QString();
        // Widths 12, 6 and 10 cut "van Wyk, Jr Bo" into "van Wyk, Jr " and "Bo", and the short
        // line leaves CITY empty.
        QTest::newRow("fixed width")
            << QByteArray("SURNAME     NAME  CITY\r\nSmith       Ann   Durban\r\n"
                          "van Wyk, Jr Bo\r\n")
            << int(SourceFormat::FixedWidth) << QStringLiteral("12, 6, 10");
        QTest::newRow("xml") << QByteArray("<DATAPACKET><ROW><SURNAME>Smith</SURNAME><NAME>Ann"
                                           "</NAME><CITY>Durban</CITY></ROW><ROW><SURNAME>van "
                                           "Wyk, Jr</SURNAME><NAME>Bo</NAME></ROW></DATAPACKET>")
                             << int(SourceFormat::Xml) << QString();
    }

    void clientsMappedByFieldName()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, format);
        QFETCH(QString, widths);
        test::AppFixture app;
        QTemporaryDir dir;
        ImportSteps steps;
        steps.file = writeFile(dir, QStringLiteral("clients.txt"), file);
        steps.onSource = [&](ImportWizard& wizard) {
            (format == int(SourceFormat::FixedWidth) ? wizard.rb_Fixed
             : format == int(SourceFormat::Xml)      ? wizard.rb_Xml
                                                     : wizard.rb_Text)
                ->setChecked(true);
            wizard.ed_Widths->setText(widths);
        };
        importThroughWindow(app, QStringLiteral("Clients"), steps);

        QCOMPARE(steps.mappingTexts, (QStringList{"CITY=CITY", "NAME=NAME", "SURNAME=SURNAME"}));
        // All three columns were matched to fields, out of the client target's total.
        QVERIFY2(steps.matched.startsWith("3 of "), qPrintable(steps.matched));
        // The header row is not a record, so 2 of the file's lines are ready.
        QVERIFY2(steps.ready.startsWith("2 records of"), qPrintable(steps.ready));
        QCOMPARE(app.messages.texts(), QStringList{"2 records were imported."});
        // COALESCE shows '-' only for NULL, so the missing city is stored as NULL rather than as
        // an empty string.
        QCOMPARE(app.column("SELECT SURNAME || '/' || NAME || '/' || COALESCE(CITY, '-') "
                            "FROM TBL_CLIENT ORDER BY CLIENT_ID"),
                 (QStringList{"Smith/Ann/Durban", "van Wyk, Jr/Bo/-"}));
        // Each record is stored as a Save stores it: with its audit row.
        QCOMPARE(app.column("SELECT DESCRIPTION FROM TBL_AUDIT ORDER BY AUDIT_ID"),
                 (QStringList{"created client", "created client"}));
        // The client list shows them.
        QCOMPARE(app.data.qry_Client->recordCount(), 2);
    }

    void labelNamedColumnIsMappedByHand()
    {
        test::AppFixture app;
        QTemporaryDir dir;
        ImportSteps steps;
        steps.file =
            writeFile(dir, QStringLiteral("clients.csv"), "Surname,First Name\r\nSmith,Ann\r\n");
        // "Surname" and "First Name" are not field names, so nothing is matched automatically;
        // "Surname" shows the matching is not case-insensitive.
        steps.onMapping = [&](ImportWizard& wizard) {
            // Next without a mapped column stays on the page and says why.
            wizard.next();
            QCOMPARE(wizard.currentPage()->title(), QStringLiteral("Columns"));
            QCOMPARE(app.messages.last(),
                     QStringLiteral("Please choose a source column for at least one field."));
            wizard.mapField(QStringLiteral("SURNAME"), QStringLiteral("Surname"));
            wizard.mapField(QStringLiteral("NAME"), QStringLiteral("First Name"));
        };
        importThroughWindow(app, QStringLiteral("Clients"), steps);
        // Recorded before onMapping ran, so it shows the automatic matching alone.
        QCOMPARE(steps.mappingTexts, QStringList());
        QVERIFY2(steps.matched.startsWith("0 of "), qPrintable(steps.matched));
        QCOMPARE(app.column("SELECT SURNAME || '/' || NAME FROM TBL_CLIENT"),
                 QStringList{"Smith/Ann"});
    }

    // Imported job cards run the job card's own new-record rules: each draws its number.
    void jobCardsDrawTheirNumbers()
    {
        test::AppFixture app;
        test::sql(app).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (5, 'Smith')");
        // With the generator at 40 the imported cards must become 41 and 42, whatever the file
        // says.
        test::sql(app).execute("SET GENERATOR GEN_JOB_CARD_ID TO 40");
        app.data.commit();
        // The insurer id is looked up because the seeded insurers' keys are not written into the
        // test.
        const QString insurer = app.column("SELECT MIN(INSURER_ID) FROM TBL_INSURER").first();
        QTemporaryDir dir;
        ImportSteps steps;
        steps.file = writeFile(
            dir, QStringLiteral("jobs.csv"),
            QStringLiteral("JOB_CARD_ID,CLIENT_ID,INSURER_ID,JOB_TYPE,BOOKED_TIME,QUOTED_PRICE\r\n"
                           "999,5,%1,Burst geyser,2012/03/04 08:30,\"R1,234.50\"\r\n"
                           "999,5,%1,Leak,2012/03/05,0\r\n")
                .arg(insurer)
                .toUtf8());
        importThroughWindow(app, QStringLiteral("Job Cards"), steps);
        // The file's JOB_CARD_ID (999 in both rows) was not mapped, so it cannot override the
        // generator.
        QVERIFY(!steps.mappingTexts.join(u' ').contains("JOB_CARD_ID"));
        QCOMPARE(app.messages.texts(), QStringList{"2 records were imported."});
        // INVOICE_NO copies the drawn number, and DOC_TYPE and USER_NAME come from the new-record
        // rules. "R1,234.50" loses its currency sign and thousands separator to become 1234.50.
        QCOMPARE(
            app.column("SELECT JOB_CARD_ID || '/' || INVOICE_NO || '/' || TRIM(DOC_TYPE) || '/' "
                       "|| USER_NAME || '/' || QUOTED_PRICE FROM TBL_JOB_CARD "
                       "ORDER BY JOB_CARD_ID"),
            (QStringList{"41/41/Job Card/Admin/1234.50", "42/42/Job Card/Admin/0.00"}));
        // "2012/03/04 08:30" is read as a date and time; only the first 16 characters are
        // compared, down to the minute.
        QCOMPARE(app.column("SELECT CAST(BOOKED_TIME AS VARCHAR(30)) FROM TBL_JOB_CARD "
                            "ORDER BY JOB_CARD_ID")
                     .first()
                     .left(16),
                 QStringLiteral("2012-03-04 08:30"));
        QCOMPARE(
            app.column("SELECT RECORD_NO FROM TBL_AUDIT WHERE DESCRIPTION = 'created job card' "
                       "ORDER BY AUDIT_ID"),
            (QStringList{"41", "42"}));
        // No dataset is left with an unsaved edit after the last record.
        QVERIFY(!app.data.hasPendingEdit());
    }

    // The first record refused stops the import; those before it stay committed.
    void refusedRecordStopsTheImport_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("kept");
        // Jones's seven-character postal code overflows the column, so the server refuses it.
        // Jones is row 3 of the file: row 1 is the header and Smith is row 2.
        QTest::newRow("refused by the server")
            << "Clients"
            << QByteArray("SURNAME,NAME,POSTAL_CODE\r\nSmith,Ann,4001\r\nJones,Bo,1234567\r\n"
                          "Pillay,Cy,4002\r\n")
            << "string right truncation"
            << "SELECT SURNAME FROM TBL_CLIENT" << QStringList{"Smith"};
        // "R1,234.50" parses, but "12,5" is refused by the field's own conversion before anything
        // reaches the server.
        QTest::newRow("not a value of the field")
            << "Inventory"
            << QByteArray("STOCK_CODE,COST_PRICE\r\nP1,\"R1,234.50\"\r\nP2,\"12,5\"\r\nP3,1\r\n")
            << "'12,5' is not a valid value for field 'COST_PRICE'"
            << "SELECT STOCK_CODE || '/' || COST_PRICE FROM TBL_INVENTORY"
            << QStringList{"P1/1234.50"};
    }

    void refusedRecordStopsTheImport()
    {
        QFETCH(QString, section);
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        QFETCH(QString, stored);
        QFETCH(QStringList, kept);
        test::AppFixture app;
        QTemporaryDir dir;
        ImportSteps steps;
        steps.file = writeFile(dir, QStringLiteral("records.csv"), file);
        importThroughWindow(app, section, steps);
        // The only message is the error; no separate success message follows it.
        QCOMPARE(app.messages.shown.size(), 1);
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Error);
        const QString text = app.messages.last();
        QVERIFY2(text.startsWith("The import stopped at row 3 of the file:\n"), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(text.endsWith("\n\n1 record was imported."), qPrintable(text));
        // Taking back whatever is still open keeps the committed record.
        app.data.tr_Default.rollbackRetaining();
        QCOMPARE(app.column(stored), kept);
        // A dataset left in edit or insert would block the user's next change.
        for (Dataset* dataset : app.data.datasets())
            QVERIFY2(!dataset->isEditing(), qPrintable(dataset->name()));
    }

    void cancelStopsAfterTheCurrentRecord()
    {
        test::AppFixture app;
        SourceTable source;
        source.columns = {"CITY"};
        source.rows = {{"Durban"}, {"Pretoria"}, {"Polokwane"}};
        const ImportTarget& city = *findImportTarget(QStringLiteral("City"));
        const ImportOutcome outcome =
            importRecords(app.context, city, source, mapByFieldName(source.columns, {"CITY"}),
                          [](int done, int total) { return done < 2 && total == 3; });
        QVERIFY(outcome.cancelled);
        QCOMPARE(outcome.imported, 2);
        QCOMPARE(importOutcomeText(outcome),
                 QStringLiteral("The import was cancelled. 2 records were imported."));
        QCOMPARE(app.column("SELECT CITY FROM TBL_CITY ORDER BY CITY"),
                 (QStringList{"Durban", "Pretoria"}));
    }

    // Records are committed in batches; a refused one still stops the import with what came
    // before it stored, itself written nowhere (no client, no audit row), wherever it falls
    // in its batch.
    void batchedImportStopsAtTheRefusedRecord_data()
    {
        QTest::addColumn<int>("perCommit");
        // The refused record's index counts from 0; with firstRowNumber 2 it is file row refused +
        // 2. For example, perCommit 2 and refused 3 makes Dlamini fail as row 5 after three stored
        // clients.
        QTest::addColumn<int>("refused"); // index of the refused record
        QTest::newRow("a commit per record") << 1 << 3;
        QTest::newRow("first of a batch") << 3 << 3;
        QTest::newRow("inside a batch") << 2 << 3;
        // 500 per commit exceeds the six records, so all of them share one batch, and Botha fails
        // with only Adams before it.
        QTest::newRow("inside the first batch") << 500 << 1;
    }

    void batchedImportStopsAtTheRefusedRecord()
    {
        QFETCH(int, perCommit);
        QFETCH(int, refused);
        test::AppFixture app;
        SourceTable source;
        source.columns = {"SURNAME", "POSTAL_CODE"};
        source.firstRowNumber = 2;
        const QStringList surnames{"Adams", "Botha", "Cele", "Dlamini", "Erasmus", "Fourie"};
        for (int i = 0; i < surnames.size(); ++i)
            source.rows.append({surnames[i], i == refused ? "1234567" : "4001"});
        const ImportTarget& clients = *findImportTarget(QStringLiteral("Clients"));
        const ImportOutcome outcome = importRecords(
            app.context, clients, source,
            mapByFieldName(source.columns, {"SURNAME", "POSTAL_CODE"}), {}, perCommit);

        QCOMPARE(outcome.imported, refused);
        QCOMPARE(outcome.failedRow, refused + 2);
        // The server's full error text is kept unchanged in problem.
        QCOMPARE(outcome.problem,
                 QStringLiteral("Dynamic SQL Error\n-SQL error code = -303\n"
                                "-arithmetic exception, numeric overflow, or string truncation\n"
                                "-string right truncation\n-expected length 5, actual 7"));
        // The count uses "record" for 1 and "records" otherwise.
        QCOMPARE(importOutcomeText(outcome),
                 QStringLiteral("The import stopped at row %1 of the file:\n%2\n\n%3")
                     .arg(refused + 2)
                     .arg(outcome.problem,
                          refused == 1 ? QStringLiteral("1 record was imported.")
                                       : QStringLiteral("%1 records were imported.").arg(refused)));
        // Taking back whatever is still open keeps every record before the refused one.
        app.data.tr_Default.rollbackRetaining();
        // The surnames are already in alphabetical order, so ORDER BY SURNAME can be compared
        // directly with the prefix before the refused record.
        const QStringList kept = surnames.mid(0, refused);
        QCOMPARE(app.column("SELECT SURNAME FROM TBL_CLIENT ORDER BY SURNAME"), kept);
        // For clients the audit RECORD_NO holds the surname, so this shows each kept client, and
        // no other, got its audit row.
        QCOMPARE(app.column("SELECT RECORD_NO FROM TBL_AUDIT WHERE DESCRIPTION = "
                            "'created client' ORDER BY RECORD_NO"),
                 kept);
        for (Dataset* dataset : app.data.datasets())
            QVERIFY2(!dataset->isEditing(), qPrintable(dataset->name()));
    }

    void savedImportMapping()
    {
        test::AppFixture app;
        QTemporaryDir dir;
        ImportSteps steps;
        steps.file =
            writeFile(dir, QStringLiteral("clients.csv"), "Surname;Town\r\nSmith;Durban\r\n");
        steps.onSource = [](ImportWizard& wizard) {
            // The delimiter combo stores the character as item data.
            wizard.cb_Delimiter->setCurrentIndex(wizard.cb_Delimiter->findData(QChar(u';')));
        };
        steps.onMapping = [](ImportWizard& wizard) {
            wizard.mapField(QStringLiteral("SURNAME"), QStringLiteral("Surname"));
            wizard.mapField(QStringLiteral("CITY"), QStringLiteral("Town"));
            // Saved from the mapping page under this name, together with the first page's
            // settings.
            wizard.ed_Save_Name->setText(QStringLiteral("Old program"));
            wizard.btn_Save->click();
        };
        importThroughWindow(app, QStringLiteral("Clients"), steps);

        // Next time the saved mapping, with its delimiter, does the hand work.
        Tfrm_Import window(app.context);
        window.choices.at(1)->setChecked(true);
        QStringList loaded;
        QString offered;
        QChar delimiter;
        // The only dialog opened here is the import wizard, so the cast is unchecked.
        app.desktop.onDialog = [&](QDialog& dialog) -> int {
            auto& wizard = static_cast<ImportWizard&>(dialog);
            offered = wizard.cb_Saved->currentText();
            wizard.btn_Load->click(); // from the first page: settings and mapping together
            delimiter = chosenDelimiter(wizard);
            wizard.next();
            // mapping() pairs a field with a source column index, which is turned back into the
            // column's name.
            for (const auto& [field, column] : wizard.mapping())
                loaded << field + u'=' + wizard.source().columns.at(column);
            // Deletes the saved specification, so the import list of saved names is empty
            // afterwards.
            wizard.btn_Delete->click();
            return QDialog::Rejected;
        };
        window.act_Import->trigger();
        QCOMPARE(offered, QStringLiteral("Old program"));
        QCOMPARE(delimiter, QChar(u';'));
        QCOMPARE(loaded, (QStringList{"CITY=Town", "SURNAME=Surname"}));
        QCOMPARE(SavedTransfers(QStringLiteral("import")).names(), QStringList());
    }

    // The job list's Export: every row through the wizard, read back from the file.
    void jobListExport_data()
    {
        QTest::addColumn<bool>("xlsx");
        QTest::newRow("text") << false;
        QTest::newRow("xlsx") << true;
    }

    void jobListExport()
    {
        QFETCH(bool, xlsx);
        test::AppFixture app;
        addJobs(app);
        // Installs the real wizard so exportList opens it through the faked desktop.
        app.context.exportWizard = runExportWizard;
        QTemporaryDir dir;
        ExportSteps steps;
        steps.file = dir.filePath(xlsx ? "jobs.xlsx" : "jobs.csv");
        steps.onFormat = [xlsx](ExportWizard& wizard) {
            // A new wizard starts on text without a row of field names.
            QVERIFY(wizard.rb_Text->isChecked()); // the default
            QVERIFY(!wizard.chk_Field_Names->isChecked());
            if (xlsx) {
                wizard.rb_Xlsx->setChecked(true);
                wizard.chk_Field_Names->setChecked(true);
            }
        };
        app.desktop.onDialog = [&steps](QDialog& dialog) {
            return walkExportWizard(dialog, steps);
        };
        // Refreshed so the list holds the two rows addJobs committed.
        app.data.qry_Job_Card->refresh();
        exportList(app.context, *app.data.qry_Job_Card, QStringLiteral("Jobs"));
        QVERIFY(steps.finished);
        QCOMPARE(app.desktop.dialogs, QStringList{"Export - Jobs"});
        QCOMPARE(steps.summary.left(10), QStringLiteral("2 records "));
        QCOMPARE(app.messages.texts(),
                 QStringList{"2 records were exported to " + QDir::toNativeSeparators(steps.file)});

        // The file is read back with the same readers the import uses; a text file has no name
        // row.
        SourceOptions read;
        read.format = xlsx ? SourceFormat::Xlsx : SourceFormat::Delimited;
        read.firstRowHoldsNames = xlsx;
        const SourceTable back = readSource(steps.file, read);
        QCOMPARE(back.rows.size(), 2);
        int id = -1;
        // The text file has no header, so JOB_CARD_ID's position is taken from the list's own
        // export columns.
        const ExportRows listed = exportRowsOf(*app.data.qry_Job_Card, {});
        for (int c = 0; c < listed.columns.size(); ++c)
            if (listed.columns.at(c).name == u"JOB_CARD_ID")
                id = c;
        QVERIFY(id >= 0);
        if (xlsx)
            QCOMPARE(back.columns.indexOf("JOB_CARD_ID"), id);
        QCOMPARE(back.rows[0][id], QStringLiteral("12")); // newest first, as the list shows
        QCOMPARE(back.rows[1][id], QStringLiteral("11"));
        if (!xlsx) {
            // No title row; records end in CR LF.
            QFile file(steps.file);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QVERIFY(!bytes.contains("JOB_CARD_ID"));
            // Two CR LF pairs for two records means each record ends in CR LF and no header line
            // exists.
            QCOMPARE(bytes.count("\r\n"), 2);
        }
    }

    // Export All: every job with its client, plumber and insurer where it has them, once
    // per geyser of its client, and once when the client has none.
    void exportAllJobsOnce()
    {
        test::AppFixture app;
        addJobs(app);
        // Client 5, who owns job 11, has geysers A and B, so job 11 appears twice. Job 12 has no
        // client and appears once with an empty GEYSER, 3 rows in all.
        test::sql(app).execute(
            "INSERT INTO TBL_GEYSER (GEYSER_ID, CLIENT_ID, GEYSER) VALUES (1, 5, 'A')");
        test::sql(app).execute(
            "INSERT INTO TBL_GEYSER (GEYSER_ID, CLIENT_ID, GEYSER) VALUES (2, 5, 'B')");
        app.data.commit();
        app.context.exportWizard = runExportWizard;
        QTemporaryDir dir;
        ExportSteps steps;
        steps.file = dir.filePath("all.csv");
        steps.onFormat = [](ExportWizard& wizard) { wizard.chk_Field_Names->setChecked(true); };
        app.desktop.onDialog = [&steps](QDialog& dialog) {
            return walkExportWizard(dialog, steps);
        };
        // Yes answers the question exportAllJobs asks before opening the wizard.
        app.messages.answer({MessageAnswer::Yes});
        exportAllJobs(app.context);
        QVERIFY(steps.finished);
        // The file was written with field names, and the name lookups below rely on the defaults
        // reading that first row as names.
        const SourceTable back = readSource(steps.file, SourceOptions{});
        QCOMPARE(back.rows.size(), 3);
        const qsizetype surname = back.columns.indexOf("SURNAME");
        const qsizetype company = back.columns.indexOf("INSURER_COMPANY");
        const qsizetype geyser = back.columns.indexOf("GEYSER");
        QVERIFY(back.columns.contains("EMPLOYEE_SURNAME"));
        QVERIFY(geyser >= 0);
        QCOMPARE(back.rows[0][0], QStringLiteral("11"));
        QCOMPARE(back.rows[0][surname], QStringLiteral("Smith"));
        QCOMPARE(back.rows[0][geyser], QStringLiteral("A"));
        QCOMPARE(back.rows[1][0], QStringLiteral("11"));
        QCOMPARE(back.rows[1][geyser], QStringLiteral("B"));
        QCOMPARE(back.rows[2][0], QStringLiteral("12"));
        QCOMPARE(back.rows[2][company], QStringLiteral("Private"));
        QCOMPARE(back.rows[2][geyser], QString());
    }

    void unwritableTargetIsReported()
    {
        test::AppFixture app;
        addJobs(app);
        QTemporaryDir dir;
        // The folder "missing" is never created, so the file cannot be opened for writing.
        const QString path = dir.filePath("missing/jobs.csv");
        bool stayedOpen = false;
        app.desktop.onDialog = [&](QDialog& dialog) {
            auto& wizard = static_cast<ExportWizard&>(dialog);
            wizard.next();
            wizard.ed_File->setText(path);
            wizard.button(QWizard::FinishButton)->click();
            // A failed write keeps the wizard open on the File page instead of finishing.
            stayedOpen = wizard.isVisible() && wizard.currentPage()->title() == u"File";
            return wizard.result();
        };
        app.data.qry_Job_Card->refresh();
        runExportWizard(app.context, exportRowsOf(*app.data.qry_Job_Card, "Jobs"));
        QVERIFY(stayedOpen);
        QCOMPARE(app.messages.shown.size(), 1);
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Error);
        QVERIFY2(
            app.messages.last().startsWith("Cannot write " + QDir::toNativeSeparators(path) + ": "),
            qPrintable(app.messages.last()));
        // Nothing is left behind at the target path.
        QVERIFY(!QFile::exists(path));
    }

    void savedExportSettings()
    {
        test::AppFixture app;
        ExportRows rows;
        rows.title = QStringLiteral("Clients");
        {
            // Scoped so the first wizard is destroyed before the second one is built.
            ExportWizard wizard(app.context, rows);
            wizard.rb_Xlsx->setChecked(true);
            wizard.chk_Field_Names->setChecked(true);
            wizard.ed_File->setText(QStringLiteral("/tmp/clients.csv"));
            QCOMPARE(wizard.fileName(), QStringLiteral("/tmp/clients.csv"));
            // Switching format swaps the suffix of the typed name: .csv becomes .html here, and
            // .xlsx after Load below.
            wizard.rb_Html->setChecked(true); // the suffix follows the format
            QCOMPARE(wizard.fileName(), QStringLiteral("/tmp/clients.html"));
            wizard.rb_Xlsx->setChecked(true);
            wizard.ed_Save_Name->setText(QStringLiteral("Monthly"));
            wizard.btn_Save->click();
        }
        ExportWizard wizard(app.context, rows);
        // A new wizard starts at the defaults but offers the saved name first.
        QVERIFY(wizard.rb_Text->isChecked());
        QCOMPARE(wizard.cb_Saved->currentText(), QStringLiteral("Monthly"));
        wizard.btn_Load->click();
        QVERIFY(wizard.rb_Xlsx->isChecked());
        QVERIFY(wizard.chk_Field_Names->isChecked());
        QCOMPARE(wizard.fileName(), QStringLiteral("/tmp/clients.xlsx"));
    }

private:
    static QChar chosenDelimiter(ImportWizard& wizard)
    {
        // The delimiter is stored as the combo's item data.
        return wizard.cb_Delimiter->currentData().value<QChar>();
    }

    // Job 11 for a client with a plumber; job 12 without client or plumber.
    static void addJobs(test::AppFixture& app)
    {
        // Job 11 belongs to client 5 with the lowest employee and insurer ids from the cross join.
        // Job 12 has only an insurer, with no client and no employee.
        test::sql(app).execute(
            "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME) VALUES (5, 'Ann', 'Smith')");
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, EMPLOYEE_ID, INSURER_ID, "
            "INVOICE_NO, DOC_TYPE, AMOUNT_DUE) SELECT 11, 5, MIN(EMPLOYEE_ID), "
            "MIN(INSURER_ID), '11', 'Job Card', 0 FROM TBL_EMPLOYEE, TBL_INSURER");
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, INSURER_ID, INVOICE_NO, DOC_TYPE) "
            "SELECT 12, MIN(INSURER_ID), '12', 'Job Card' FROM TBL_INSURER");
        app.data.commit();
    }
};

KESTRIN_TEST_MAIN(ImportExportTest)
#include "tst_import_export.moc"
