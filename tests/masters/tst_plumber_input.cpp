// What the employee window's boxes let through: texts stop at their columns' lengths and
// the commission and rates are exact money, so Save stores what the boxes show.

#include "masters/plumber_window.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

using namespace kestrin;

// Each row creates an employee, fills the required boxes, types one value into one box, saves, and
// reads back how that column was stored.
class TestPlumberInput : public QObject {
    Q_OBJECT
private slots:
    void savedAsTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the column's text, or its length as "#n"
        // Text rows are checked by stored length only. "#50" means 80 typed characters were cut to
        // 50, the surname column's length.
        QTest::newRow("surname past its column") << "SURNAME" << QString(80, u'S') << "#50";
        QTest::newRow("vehicle registration") << "VEHICLE_REG" << "CA 123 456 789" << "#10";
        QTest::newRow("code") << "EMPLOYEE_CODE" << QString(30, u'E') << "#20";
        // Money boxes drop the minus sign and letters, read a comma as the decimal point, and
        // store two decimals. So "-12,5x" is stored as 12.50 and "99." as 99.00.
        QTest::newRow("commission, minus and letters dropped")
            << "COMMISSION" << "-12,5x" << "12.50";
        QTest::newRow("normal rate, decimal comma") << "NORMAL_RATE" << "150,75" << "150.75";
        QTest::newRow("overtime rate, point without decimals") << "OVERTIME_RATE" << "99."
                                                               << "99.00";
    }
    void savedAsTyped()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        test::AppFixture app;
        Tfrm_Plumber window(app.context);
        window.show();
        window.Act_New->trigger();
        // NAME, SURNAME and CELL are filled first so the required-field checks pass and Save posts
        // the row.
        for (const auto& [name, text] : {std::pair{"NAME", "Jan"}, std::pair{"SURNAME", "Smit"},
                                         std::pair{"CELL", "0825551234"}}) {
            auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY(edit);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        auto* edit = window.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        // For "#" rows the query returns '#' joined to CHAR_LENGTH, for example "#10"; otherwise
        // '' || field turns the stored value into text, such as "150.75".
        const QString column = stored.startsWith(u'#')
                                   ? QStringLiteral("'#' || CHAR_LENGTH(%1)").arg(field)
                                   : QStringLiteral("'' || %1").arg(field);
        // EMPLOYEE_ID > 1 skips the employee that the database comes with, leaving only the row
        // just saved.
        QCOMPARE(app.column(QStringLiteral("SELECT %1 FROM TBL_EMPLOYEE WHERE EMPLOYEE_ID > 1")
                                .arg(column)),
                 QStringList{stored});
    }
};

KESTRIN_TEST_MAIN(TestPlumberInput)
#include "tst_plumber_input.moc"
