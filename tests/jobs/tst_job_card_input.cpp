// What the job card's boxes let the user type, and that Save stores exactly that: texts
// stop at their columns' lengths, money and counts take only what their columns hold,
// and an untouched reminder is not a reminder of 0.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/job_card_window.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Client 'Adams, Ann', job type Geyser and job 1, a job card; both optional tabs shown.
void prepare(AppFixture& app)
{
    // The job is inserted with only the required columns, so the job card starts from NULLs.
    test::sql(app).execute(
        "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME) VALUES (1, 'Ann', 'Adams')");
    test::sql(app).execute("EXECUTE PROCEDURE ADD_JOB_TYPE('Geyser')");
    test::sql(app).execute(
        "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
        "INVOICE_NO) VALUES (1, 1, 1, 'Geyser', 'Job Card', '1')");
    // Both settings are switched on so the optional tabs, and the boxes the tests look up by name,
    // exist.
    test::sql(app).execute("UPDATE TBL_SETTINGS SET OUTSURANCE = 'Yes', UNIT_BOOK_IN = 'Yes'");
    // The generator is set to 1, so a job made with New is stored as id 2, which the tests read
    // back.
    app.data.db_Kestrin.setGenerator(app.data.tr_Default, "GEN_JOB_CARD_ID", 1);
    app.data.commit();
    for (Dataset* dataset : {app.data.qry_Client, app.data.dt_Job_Type, app.data.dt_Settings})
        dataset->refresh();
}

// Finds a widget by object name; a missing one ends the run through qFatal.
template <typename T> T* child(QWidget& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no widget %s", qPrintable(name));
    return found;
}

// Chooses an entry by its exact text and ends the run if it is not offered, so a test never saves
// with the wrong entry.
void pick(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    if (index < 0)
        qFatal("'%s' is not offered", qPrintable(text));
    combo->setCurrentIndex(index);
}

// The box a field is typed into: a line edit, or the line edit of a combo box.
QLineEdit* typingBox(QWidget& window, const QString& field)
{
    // A combo box reports its line edit, which exists only when the combo is editable; any other
    // widget must itself be a QLineEdit.
    QWidget* widget = child<QWidget>(window, field);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return child<QLineEdit>(window, field);
}

void typeInto(QLineEdit* edit, const QString& text)
{
    // Selecting everything first makes the typed text replace the box's content instead of adding
    // to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The fixture data is prepared in the constructor. window owns the open job card, and each open()
// replaces it.
struct JobCardInput : AppFixture {
    JobCardInput() { prepare(*this); }
    std::unique_ptr<Tfrm_Job_Card> window;
    Tfrm_Job_Card& open()
    {
        window = std::make_unique<Tfrm_Job_Card>(context);
        window->resize(1280, 760);
        window->show();
        return *window;
    }
    // A new job with what Save requires filled in.
    Tfrm_Job_Card& newJob()
    {
        Tfrm_Job_Card& w = open();
        w.Act_New->trigger();
        pick(child<QComboBox>(w, "CLIENT_ID"), "Adams, Ann");
        pick(child<QComboBox>(w, "JOB_TYPE"), "Geyser");
        return w;
    }
};

} // namespace

class TestJobCardInput : public QObject {
    Q_OBJECT
private slots:
    void textStopsAtItsColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        // The lengths the boxes must stop at, listed by field; the largest is MODEL at 250.
        for (const auto& [field, length] :
             {std::pair{"GEYSER_SIZE", 20}, std::pair{"GEYSER_TRAY_SIZE", 20},
              std::pair{"GEYSER_SERIAL", 50}, std::pair{"PERSON_PRESENT", 50},
              std::pair{"ITEM", 50}, std::pair{"SERIAL_NO", 50}, std::pair{"MODEL", 250},
              std::pair{"COORDINATES", 20}, std::pair{"CONTACT_NAME", 50}, std::pair{"ADVERT", 50},
              std::pair{"CLAIM_NO", 50}, std::pair{"CHEQUE_NO", 50}})
            QTest::newRow(field) << QString::fromLatin1(field) << length;
    }
    void textStopsAtItsColumn()
    {
        QFETCH(QString, field);
        QFETCH(int, length);
        JobCardInput app;
        Tfrm_Job_Card& w = app.newJob();
        QLineEdit* box = typingBox(w, field);
        // 300 characters, more than any listed length, so every box must cut the input off.
        typeInto(box, QString(300, u'x'));
        QCOMPARE(box->text().size(), length);
        app.messages.clear();
        w.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{});
        QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Browse);
        // The new job is id 2 because of the generator; CHAR_LENGTH counts characters, so it shows
        // the whole cut-off text was stored.
        QCOMPARE(one(app, QStringLiteral("SELECT CHAR_LENGTH(%1) FROM TBL_JOB_CARD WHERE "
                                         "JOB_CARD_ID = 2")
                              .arg(field)),
                 QString::number(length));
    }

    void numberBoxesTakeOnlyWhatTheyHold_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        // Keystrokes the box cannot take are dropped one by one. "-1.5x" keeps only 1 and 5;
        // "12,50" takes the comma as a point; "5." shows its point and stores 5.00; "a7.255" loses
        // the letter and a third decimal; ".5" stores 0.50; "4.5" keeps only whole minutes, giving
        // 45.
        QTest::newRow("discount, whole percent") << "DISCOUNT"
                                                 << "-1.5x"
                                                 << "15"
                                                 << "15";
        QTest::newRow("excess, decimal comma") << "EXCESS"
                                               << "12,50"
                                               << "12.50"
                                               << "12.50";
        QTest::newRow("insurance payment, point without decimals") << "INSURANCE_PAYMENT"
                                                                   << "5."
                                                                   << "5."
                                                                   << "5.00";
        QTest::newRow("payment amount, third decimal") << "PAYMENT_AMOUNT"
                                                       << "a7.255"
                                                       << "7.25"
                                                       << "7.25";
        QTest::newRow("petrol, point first") << "STD_PETROL"
                                             << ".5"
                                             << ".5"
                                             << "0.50";
        QTest::newRow("travel time, whole minutes") << "TRAVEL_TIME"
                                                    << "4.5"
                                                    << "45"
                                                    << "45";
    }
    void numberBoxesTakeOnlyWhatTheyHold()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        JobCardInput app;
        Tfrm_Job_Card& w = app.open();
        // An existing job is edited here, so the number goes into job 1 rather than a new one.
        if (!app.data.qry_Job_Card->locate("JOB_CARD_ID", 1))
            QFAIL("job 1 is not listed");
        w.act_Edit->trigger();
        QLineEdit* box = child<QLineEdit>(w, field);
        typeInto(box, typed);
        QCOMPARE(box->text(), shown);
        app.messages.clear();
        w.act_Save->trigger();
        // no error box on a keystroke, none on Save
        QCOMPARE(app.messages.texts(), QStringList{});
        // Joining with '' makes the database turn the stored number into its own text form, such
        // as 0.50.
        QCOMPARE(one(app, QStringLiteral("SELECT '' || %1 FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 1")
                              .arg(field)),
                 stored);
    }

    void untouchedReminderIsNotZero_data()
    {
        // A null typed string means the box is never touched, which differs from typing an empty
        // one.
        QTest::addColumn<QString>("typed"); // null: left alone
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<QString>("options");
        QTest::newRow("untouched") << QString() << ""
                                   << "6";
        // Typing 0 stores a reminder of 0 and leaves OPTIONS NULL; leaving the box untouched
        // stores a NULL reminder with OPTIONS 6.
        QTest::newRow("typed 0") << "0"
                                 << "0"
                                 << "";
        QTest::newRow("typed 15") << "15"
                                  << "15"
                                  << "6";
    }
    void untouchedReminderIsNotZero()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reminder);
        QFETCH(QString, options);
        JobCardInput app;
        Tfrm_Job_Card& w = app.newJob();
        auto* box = child<QSpinBox>(w, "REMINDER");
        // A new job's reminder box starts blank, not at 0.
        QCOMPARE(box->text().trimmed(), "");
        if (!typed.isNull()) {
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        app.messages.clear();
        w.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{});
        // COALESCE turns a NULL into an empty text, so a NULL and a 0 read back differently.
        QCOMPARE(one(app, "SELECT COALESCE('' || REMINDER, '') || '|' || COALESCE('' || OPTIONS, "
                          "'') FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 2"),
                 reminder + u'|' + options);
    }
};

KESTRIN_TEST_MAIN(TestJobCardInput)
#include "tst_job_card_input.moc"
