// What an edit widget lets the user type: the number check shared by every money and
// count box, and the limits a binding takes from its column.

#include "dataset_fixture.h"
#include "support/test_main.h"

#include "dataset_widgets/field_binding.h"
#include "dataset_widgets/number_validator.h"
#include "dataset_widgets/optional_spin_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <exception>

using namespace kestrin;

// Registers QValidator::State with the meta-type system so that it can be a QTest data column.
Q_DECLARE_METATYPE(QValidator::State)

namespace {

// Clients with text columns of several lengths, editable in place.
std::unique_ptr<Dataset> clients(test::DatasetFixture& fx)
{
    // The select reads seven columns, but the modify statement writes only CITY, POSTAL_CODE and
    // TITLE. NOTES is checked through its field alone.
    auto d = std::make_unique<Dataset>("dt_Client");
    d->setDatabase(&fx.connection, &fx.transaction);
    d->setSql({"SELECT CLIENT_ID, CITY, TELEPHONE_HOME, POSTAL_CODE, TITLE, NOTES, "
               "POSTAL_ADDRESS FROM TBL_CLIENT"});
    d->setModifySql("UPDATE TBL_CLIENT SET CITY = :CITY, POSTAL_CODE = :POSTAL_CODE, "
                    "TITLE = :TITLE WHERE CLIENT_ID = :OLD_CLIENT_ID");
    return d;
}

QString stored(test::DatasetFixture& fx, const QString& sql)
{
    const std::optional<db::Row> row = test::sql(fx).row(sql);
    // Returns the first column of the query's first row as text, or (no row) when nothing comes
    // back, so a missing row fails the compare visibly.
    return row ? variantToText(row->value(0)) : QStringLiteral("(no row)");
}

} // namespace

class TestFieldInput : public QObject {
    Q_OBJECT
private slots:
    void numberValidatorChecksEachKeystroke_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QValidator::State>("state");
        QTest::addColumn<QString>("fixed"); // the text after validate() and fixup()

        const auto ok = QValidator::Acceptable;
        const auto half = QValidator::Intermediate;
        const auto refused = QValidator::Invalid;
        // validate may rewrite its input. A comma becomes a point even in Acceptable rows, where
        // fixup is never called, and even in the refused whole-number row 5,5, which ends as 5.5.
        QTest::newRow("money") << 2 << false << "12.50" << ok << "12.50";
        QTest::newRow("comma is the point") << 2 << false << "12,50" << ok << "12.50";
        QTest::newRow("whole amount") << 2 << false << "12" << ok << "12";
        QTest::newRow("empty stores nothing") << 2 << false << "" << ok << "";
        // Intermediate rows are incomplete numbers that fixup completes: 5. loses the point, .5
        // gains a leading zero, and a lone point or sign becomes empty.
        QTest::newRow("point without decimals") << 2 << false << "5." << half << "5";
        QTest::newRow("point first") << 2 << false << ".5" << half << "0.5";
        QTest::newRow("point alone") << 2 << false << "." << half << "";
        QTest::newRow("minus sign") << 2 << false << "-5" << refused << "-5";
        QTest::newRow("letter") << 2 << false << "5a" << refused << "5a";
        QTest::newRow("blank") << 2 << false << " 5" << refused << " 5";
        QTest::newRow("third decimal") << 2 << false << "1.234" << refused << "1.234";
        QTest::newRow("second point") << 2 << false << "1.2.3" << refused << "1.2.3";
        // Sixteen digits is the limit this test passes for decimal fields, so a seventeenth digit
        // is refused.
        QTest::newRow("sixteen digits")
            << 2 << false << "1234567890123456" << ok << "1234567890123456";
        QTest::newRow("seventeen digits")
            << 2 << false << "12345678901234567" << refused << "12345678901234567";
        QTest::newRow("whole number") << 0 << false << "15" << ok << "15";
        QTest::newRow("whole number with point") << 0 << false << "5." << refused << "5.";
        QTest::newRow("whole number with comma") << 0 << false << "5,5" << refused << "5.5";
        QTest::newRow("negative allowed") << 2 << true << "-5.25" << ok << "-5.25";
        QTest::newRow("sign alone") << 2 << true << "-" << half << "";
        QTest::newRow("sign and point") << 2 << true << "-.5" << half << "-0.5";
    }
    void numberValidatorChecksEachKeystroke()
    {
        QFETCH(int, decimals);
        QFETCH(bool, negative);
        QFETCH(QString, input);
        QFETCH(QValidator::State, state);
        QFETCH(QString, fixed);
        // The second argument caps the digit count: 9 for whole numbers and 16 when there are
        // decimals.
        NumberValidator validator(decimals, decimals == 0 ? 9 : 16);
        validator.allowNegative(negative);
        // The cursor sits at the end, as it would after typing the last character.
        int pos = int(input.size());
        QCOMPARE(validator.validate(input, pos), state);
        // fixup is applied only to Intermediate text, as a line edit does when editing ends on
        // such text.
        if (state == QValidator::Intermediate)
            validator.fixup(input);
        QCOMPARE(input, fixed);
    }

    // keyClicks types one character at a time, and each keystroke the validator refuses is
    // dropped. With no negatives allowed, -1x2.5 loses the minus and the x and shows 12.5, and the
    // third decimal of 7.255 never gets in. A trailing point stays on screen, but the stored text
    // is 5.
    void typingIntoAMoneyBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored"); // what the binding hands its field
        QTest::newRow("decimal comma") << "12,50"
                                       << "12.50"
                                       << "12.50";
        QTest::newRow("minus and letters dropped") << "-1x2.5"
                                                   << "12.5"
                                                   << "12.5";
        QTest::newRow("third decimal dropped") << "7.255"
                                               << "7.25"
                                               << "7.25";
        QTest::newRow("trailing point") << "5."
                                        << "5."
                                        << "5";
    }
    void typingIntoAMoneyBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QLineEdit edit;
        edit.setValidator(new NumberValidator(2, 16, &edit)); // money, NUMERIC(18,2)
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), shown);
        // inputTextOf gives the text the binding would store, not the raw widget text.
        QCOMPARE(inputTextOf(&edit), stored);
    }

    // Length counts declared characters and is zero for the integer key and the BLOB. digits is 9
    // for the integer key and zero for text.
    void fieldsKnowTheirColumnsSize()
    {
        test::DatasetFixture fx;
        auto d = clients(fx);
        try {
            // An exception at open becomes a QFAIL that carries its message.
            d->open();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        // Declared characters, not the bytes of the UTF8 message.
        const std::pair<const char*, int> lengths[] = {{"CLIENT_ID", 0},       {"CITY", 50},
                                                       {"TELEPHONE_HOME", 20}, {"POSTAL_CODE", 5},
                                                       {"TITLE", 10},          {"NOTES", 0}};
        for (const auto& [name, length] : lengths)
            QCOMPARE(d->field(QString::fromLatin1(name)).length(), length);
        QCOMPARE(d->field("CLIENT_ID").digits(), 9);
        QCOMPARE(d->field("CITY").digits(), 0);
    }

    // Each binding takes its widget's limit from the column. The line edit and the combo's line
    // edit get maxLength values of 50 and 10. QPlainTextEdit has no maxLength, yet the 1234567 set
    // on the postal code box is expected to come out cut to 12345. NOTES, a BLOB, keeps all 300
    // characters.
    void bindingHoldsWidgetsToTheColumn()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, CITY) VALUES (1, 'Ceres')");
        auto d = clients(fx);
        try {
            d->open();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QLineEdit city;
        FieldBinding cityBinding(d.get(), "CITY", &city);
        QComboBox title;
        title.setEditable(true);
        FieldBinding titleBinding(d.get(), "TITLE", &title);
        QPlainTextEdit postalCode;
        FieldBinding postalBinding(d.get(), "POSTAL_CODE", &postalCode);
        QPlainTextEdit notes; // a BLOB has no limit
        FieldBinding notesBinding(d.get(), "NOTES", &notes);
        QCOMPARE(city.maxLength(), 50);
        QCOMPARE(title.lineEdit()->maxLength(), 10);

        city.selectAll();
        // Sixty characters typed into a 50-character box keep only the first 50.
        QTest::keyClicks(&city, QString(60, u'c'));
        // Professor Emeritus is cut at ten characters, which leaves Professor with its trailing
        // space.
        QTest::keyClicks(title.lineEdit(), QStringLiteral("Professor Emeritus"));
        postalCode.setPlainText(QStringLiteral("1234567"));
        notes.setPlainText(QString(300, u'n'));
        QCOMPARE(postalCode.toPlainText(), "12345");
        try {
            d->post();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(stored(fx, "SELECT CITY FROM TBL_CLIENT"), QString(50, u'c'));
        QCOMPARE(stored(fx, "SELECT TITLE FROM TBL_CLIENT"), "Professor ");
        QCOMPARE(stored(fx, "SELECT POSTAL_CODE FROM TBL_CLIENT"), "12345");
        QCOMPARE(d->field("NOTES").asString().size(), 300);
    }

    // A null REMINDER and a zero must stay different in the spin box. Rows are ordered by id, so
    // row 1 is the null and row 2 is the zero.
    void emptyReminderIsNotZero()
    {
        test::DatasetFixture fx;
        test::sql(fx).execute("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, REMINDER) VALUES (1, NULL)");
        test::sql(fx).execute("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, REMINDER) VALUES (2, 0)");
        Dataset jobs("dt_Job_Card");
        jobs.setDatabase(&fx.connection, &fx.transaction);
        jobs.setSql({"SELECT JOB_CARD_ID, REMINDER FROM TBL_JOB_CARD ORDER BY JOB_CARD_ID"});
        try {
            jobs.open();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        // A step of 5 shows that stepping up from empty lands on 0, not on the step size.
        OptionalSpinBox reminder;
        reminder.setSingleStep(5);
        FieldBinding binding(&jobs, "REMINDER", &reminder);
        QVERIFY(reminder.isEmptyValue());
        QCOMPARE(reminder.text(), " ");
        reminder.stepUp(); // from empty to the first number, 0
        QCOMPARE(reminder.text(), "0");
        QCOMPARE(jobs.field("REMINDER").asString(), "0");
        // Stepping down from 0 is expected to empty the box again and set the field back to null.
        reminder.stepDown();
        QVERIFY(jobs.field("REMINDER").isNull());
        // cancel drops the edit so that row 1 stays null, and next then shows row 2's stored 0.
        jobs.cancel();
        jobs.next();
        QCOMPARE(reminder.text(), "0");
        // typed away, the box is empty again and stores nothing
        reminder.selectAll();
        QTest::keyClick(&reminder, Qt::Key_Backspace);
        QVERIFY(jobs.field("REMINDER").isNull());
        // The minus is not accepted, so typing -15 stores 15.
        QTest::keyClicks(&reminder, "-15");
        QCOMPARE(jobs.field("REMINDER").asString(), "15");
    }
};

KESTRIN_TEST_MAIN(TestFieldInput)
#include "tst_field_input.moc"
