// The report parameter dialog driven as a user drives it: its controls and their first
// state, what a report choice enables, Preview with the chosen values, the summary flag
// that the statements read too, and the main window's "Preview Reports".

#include "management_test_data.h"
#include "support/test_main.h"

#include "masters/statement_commands.h"
#include "reports/output/preview_window.h"
#include "reports/report_parameters_dialog.h"
#include "reports/report_runner.h"
#include "reports/report_summary.h"
#include "reports/report_windows_registration.h"
#include "shell/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace kestrin;
using namespace kestrin::test;
using namespace kestrin::reports;

namespace {

// The base AppFixture is built first, then the dialog member, and only then does the constructor
// body run seedReportFirm, so the dialog is constructed before the seeded data exists and must
// read that data later, when a report is previewed.
struct DialogFixture : AppFixture {
    DialogFixture() { seedReportFirm(*this); }
    Tfrm_Report_parameters dialog{context};

    // Returns the first radio button in the group whose caption matches exactly, or nullptr when
    // none does. previewAsChosen calls click() on the result directly, so callers must pass
    // captions the group really has.
    QRadioButton* radio(QGroupBox* group, const QString& caption)
    {
        for (QRadioButton* button : group->findChildren<QRadioButton*>())
            if (button->text() == caption)
                return button;
        return nullptr;
    }
    // Captions come out in the order findChildren yields the buttons, so firstState's list
    // comparison checks the group's button order as well as its names.
    QStringList radioCaptions(QGroupBox* group)
    {
        QStringList captions;
        for (QRadioButton* button : group->findChildren<QRadioButton*>())
            captions << button->text();
        return captions;
    }
    // Gives the caption of the first checked button, or an empty string when no button in the
    // group is checked.
    QString checked(QGroupBox* group)
    {
        for (QRadioButton* button : group->findChildren<QRadioButton*>())
            if (button->isChecked())
                return button->text();
        return {};
    }
    // The previews the dialog has opened, newest last.
    QList<Tfrm_Preview*> previews() { return dialog.findChildren<Tfrm_Preview*>(); }
};

// A date box counts as empty only when both hold: it sits at its minimum date and it displays no
// text. A box at the minimum date that still shows text is not empty.
bool isEmpty(const QDateEdit* box)
{
    return box->date() == box->minimumDate() && box->text().trimmed().isEmpty();
}

} // namespace

class TestReportParameters : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function. The summary flag is shared state that Preview
    // writes, so it is reset here to an empty string. That keeps one test's "Yes" or "No" out of
    // the next, and previewWithNothingChosenDoesNothing relies on it.
    void init() { setReportSummaryFlag(QString()); }

    void firstState()
    {
        DialogFixture f;
        Tfrm_Report_parameters& d = f.dialog;
        QCOMPARE(d.windowTitle(), QString("Report Parameters"));
        // Index -1 means no report is chosen when the dialog opens. Preview then has nothing to
        // run, as previewWithNothingChosenDoesNothing checks.
        QCOMPARE(d.ComboBox_Grouped_By->currentIndex(), -1);
        QStringList captions;
        for (int i = 0; i < d.ComboBox_Grouped_By->count(); ++i)
            captions << d.ComboBox_Grouped_By->itemText(i);
        // The list has 14 entries, and the other tests choose reports by position in it: 2 is
        // Area, 4 Job Type, 9 Detail, 10 Excess, 12 Mine Report and 13 Inventory Per Location. The
        // first caption keeps its trailing space as the combo shows it.
        QCOMPARE(captions, QStringList({"All Jobs ", "Advert", "Area", "Insurer", "Job Type",
                                        "Employee", "Items Per Employee", "Commission Per Employee",
                                        "Hours Per Employee", "Detail", "Excess", "Notes",
                                        "Mine Report", "Inventory Per Location"}));
        QCOMPARE(d.ComboBox_Grouped_By->toolTip(), QString("How do you want the report grouped"));
        QVERIFY(isEmpty(d.DateEdit_Start_Date) && isEmpty(d.DateEdit_End_Date));
        QCOMPARE(d.DateEdit_End_Date->toolTip(),
                 QString("The date range for the report to run within"));
        QVERIFY(d.Edit_Filter->text().isEmpty());
        QVERIFY(!d.CheckBox_Summary->isChecked());
        QCOMPARE(d.CheckBox_Summary->toolTip(), QString("View only headings and totals"));
        QCOMPARE(f.radioCaptions(d.RadioGroup_Show),
                 QStringList({"Finished", "Paid", "Cancelled", "All", "Unfinished", "Unpaid",
                              "Open", "Complaint"}));
        QCOMPARE(f.checked(d.RadioGroup_Show), QString("All"));
        QCOMPARE(f.radioCaptions(d.RadioGroup_Doc_Type),
                 QStringList({"Invoices", "Job Cards", "Both"}));
        QCOMPARE(f.checked(d.RadioGroup_Doc_Type), QString("Both"));
        QVERIFY(d.memo_Description->isReadOnly());
        QCOMPARE(d.act_Preview->text(), QString("&Preview"));
        QCOMPARE(d.Button_Preview->text(), QString("&Preview"));
        QCOMPARE(d.act_Preview->toolTip(), QString("Preview the report"));
        // Set KESTRIN_REPORT_PNG_DIR to look at the dialog.
        if (const QString folder = qEnvironmentVariable("KESTRIN_REPORT_PNG_DIR");
            !folder.isEmpty()) {
            // Index 5 is "Employee" in the list above, so the saved picture shows the dialog with
            // a report chosen rather than in its blank first state.
            d.ComboBox_Grouped_By->setCurrentIndex(5);
            d.show();
            d.grab().save(folder + "/report-parameters.png");
        }
    }

    // Each row gives a combo index from the caption list and whether the filter box is enabled. It
    // also gives whether the dates and both radio groups are enabled, and the description text
    // expected. Only the inventory row (13) turns those job controls off.
    void reportChoice_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<bool>("jobControls");
        QTest::addColumn<QString>("description");
        QTest::newRow("all jobs") << 0 << false << true
                                  << "Displays jobs and invoices per criteria with no grouping";
        QTest::newRow("area") << 2 << true << true
                              << "Displays jobs and invoices per area. Enter a city in the filter "
                                 "box or leave blank for all cities";
        QTest::newRow("job type")
            << 4 << true << true
            << "Displays jobs and invoices per job type. Enter an job type in "
               "the filter box or leave blank for all job types";
        QTest::newRow("excess") << 10 << false << true
                                << "Displays excess for jobs and invoices per criteria with no "
                                   "grouping";
        QTest::newRow("mine") << 12 << true << true
                              << "Displays jobs done for the mines (If the mines are set up as "
                                 "insurers) per criteria grouped by the mine";
        QTest::newRow("inventory")
            << 13 << true << false << "Displays inventory on hand grouped by location";
    }
    // A choice shows its description, clears the filter and enables what the report uses.
    void reportChoice()
    {
        QFETCH(int, index);
        QFETCH(bool, filter);
        QFETCH(bool, jobControls);
        QFETCH(QString, description);
        DialogFixture f;
        Tfrm_Report_parameters& d = f.dialog;
        // First chooses a report other than the row's own, so the setCurrentIndex below is a real
        // change of index. QComboBox emits no change signal when the index is set to its current
        // value.
        d.ComboBox_Grouped_By->setCurrentIndex(index == 13 ? 0 : 13); // a report before
        // Text the later choice is expected to wipe from the filter box.
        QTest::keyClicks(d.Edit_Filter, "Cape");
        d.ComboBox_Grouped_By->setCurrentIndex(index);
        QCOMPARE(d.memo_Description->toPlainText(), description);
        QVERIFY(d.Edit_Filter->text().isEmpty());
        QCOMPARE(d.Edit_Filter->isEnabled(), filter);
        for (QWidget* control :
             {static_cast<QWidget*>(d.DateEdit_Start_Date),
              static_cast<QWidget*>(d.DateEdit_End_Date), static_cast<QWidget*>(d.RadioGroup_Show),
              static_cast<QWidget*>(d.RadioGroup_Doc_Type)})
            QCOMPARE(control->isEnabled(), jobControls);
    }

    void previewWithNothingChosenDoesNothing()
    {
        DialogFixture f;
        // With the index still at -1, triggering Preview must open no window and show no message.
        f.dialog.act_Preview->trigger();
        QVERIFY(f.previews().isEmpty());
        QVERIFY(f.messages.shown.isEmpty());
        // The flag stays as init left it, so Preview did not touch it.
        QCOMPARE(reportSummaryFlag(), QString());
    }

    // Preview runs the chosen report with the chosen values, maximised, each time afresh.
    void previewAsChosen()
    {
        DialogFixture f;
        Tfrm_Report_parameters& d = f.dialog;
        // Index 2 is the Area report, which enables the filter.
        d.ComboBox_Grouped_By->setCurrentIndex(2);
        QTest::keyClicks(d.Edit_Filter, "Cape");
        f.radio(d.RadioGroup_Show, "Unpaid")->click();
        f.radio(d.RadioGroup_Doc_Type, "Invoices")->click();
        d.DateEdit_Start_Date->setDate(QDate(2026, 3, 1));
        d.DateEdit_End_Date->setDate(QDate(2026, 3, 31));
        d.CheckBox_Summary->click();
        d.Button_Preview->click();
        // Each preview is a child of the dialog, so the count grows by one per Preview, and
        // previews().last() is the newest.
        QCOMPARE(f.previews().size(), 1);
        const Tfrm_Preview* first = f.previews().last();
        QVERIFY(first->windowState() & Qt::WindowMaximized);
        QCOMPARE(bandTexts(first->document(), "Title"), QStringList({"Jobs Per Area"}));
        QCOMPARE(bandTexts(first->document(), "GroupHeader"),
                 QStringList({"Cape Town", "Rondebosch"}));
        // With Summary ticked, the Detail band is empty while the group headings and totals
        // remain.
        QVERIFY(bandTexts(first->document(), "Detail").isEmpty());
        QCOMPARE(bandTexts(first->document(), "Summary"), QStringList({"1 Jobs", "210.00"}));
        // A previewed summary leaves "Yes" in the shared flag.
        QCOMPARE(reportSummaryFlag(), QString("Yes"));

        // Back to everything: nothing of the first run's Show condition stays.
        f.radio(d.RadioGroup_Show, "All")->click();
        f.radio(d.RadioGroup_Doc_Type, "Both")->click();
        d.Edit_Filter->clear();
        // Setting each date back to its minimum date returns the box to the empty state that
        // isEmpty checks, so this run has no date range.
        d.DateEdit_Start_Date->setDate(d.DateEdit_Start_Date->minimumDate());
        d.DateEdit_End_Date->setDate(d.DateEdit_End_Date->minimumDate());
        // The box was ticked above, so this click unticks it.
        d.CheckBox_Summary->click();
        d.act_Preview->trigger();
        QCOMPARE(f.previews().size(), 2);
        const Document& second = f.previews().last()->document();
        // Three rows totalling 267.50, against the first run's 1 job at 210.00, show that the
        // Unpaid, Invoices, filter and date choices were all dropped.
        QCOMPARE(detailRowCount(second), 3);
        QCOMPARE(bandTexts(second, "Summary"), QStringList({"3 Jobs", "267.50"}));
        // An unticked box stores "No", not the empty string init set.
        QCOMPARE(reportSummaryFlag(), QString("No"));
        QVERIFY(f.messages.shown.isEmpty());
    }

    // A query the database refuses shows the server's text, and no preview.
    void refusedQueryShowsTheError()
    {
        DialogFixture f;
        // Dropping the table and committing makes the Detail report's query (index 9) fail. The
        // error message is then expected to name that table.
        test::sql(f).execute("DROP TABLE TBL_ASSISTANT");
        f.data.commit();
        f.dialog.ComboBox_Grouped_By->setCurrentIndex(9);
        f.dialog.act_Preview->trigger();
        QVERIFY(f.previews().isEmpty());
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].kind, MessageKind::Error);
        QVERIFY2(f.messages.shown[0].text.contains("TBL_ASSISTANT"),
                 qPrintable(f.messages.shown[0].text));
    }

    // The statements collapse their rows while the last preview asked for a summary.
    void statementsReadTheFlag_data()
    {
        QTest::addColumn<bool>("summary");
        QTest::newRow("summary") << true;
        QTest::newRow("rows") << false;
    }
    // Previews All Jobs (index 0) with Summary set or not. It then opens client 1's statement and
    // checks that the statement follows the flag that preview left.
    void statementsReadTheFlag()
    {
        QFETCH(bool, summary);
        DialogFixture f;
        f.dialog.ComboBox_Grouped_By->setCurrentIndex(0);
        f.dialog.CheckBox_Summary->setChecked(summary);
        f.dialog.act_Preview->trigger();
        QVERIFY(selectClient(f, 1));
        // The statement is parented to the dialog, so it is counted by previews() as the second
        // window after the report preview.
        showClientStatement(f.context, &f.dialog);
        QCOMPARE(f.previews().size(), 2);
        const Document& statement = f.previews().last()->document();
        // The Detail band is empty exactly when the earlier preview asked for a summary.
        QCOMPARE(bandTexts(statement, "Detail").isEmpty(), summary);
        // The client's completed, unpaid jobs: the invoice and the quote.
        QCOMPARE(bandTexts(statement, "GroupFooter").value(0), QString("2 Jobs"));
    }

    void mainWindowOpensTheDialog()
    {
        DialogFixture f;
        Tfrm_Main main{f.context};
        QAction* entry = main.action("act_Preview_Reports");
        // The menu action exists on a new main window but stays disabled until the report windows
        // are registered.
        QVERIFY(entry && !entry->isEnabled());
        registerReportWindows(main);
        QVERIFY(entry->isEnabled());
        QString shownFirst;
        // The desktop hook receives the modal dialog instead of showing it. It records the combo's
        // current text and entry count, then returns Rejected so nothing runs.
        f.desktop.onDialog = [&](QDialog& dialog) {
            auto* d = qobject_cast<Tfrm_Report_parameters*>(&dialog);
            shownFirst = d ? d->ComboBox_Grouped_By->currentText() + "|" +
                                 QString::number(d->ComboBox_Grouped_By->count())
                           : "not the report dialog";
            return int(QDialog::Rejected);
        };
        entry->trigger();
        QCOMPARE(f.desktop.dialogs, QStringList({"Report Parameters"}));
        // "|14": the dialog opens with no report chosen (empty current text) and all 14 entries.
        QCOMPARE(shownFirst, QString("|14"));
    }
};

KESTRIN_TEST_MAIN(TestReportParameters)
#include "tst_report_parameters.moc"
