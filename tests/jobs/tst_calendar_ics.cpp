// The calendar as an iCalendar file: escaping and folding as tables, the file written from
// File - "Export Calendar..." and by kestrin-calendar read back event by event.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/calendar_ics.h"
#include "jobs/job_windows_registration.h"
#include "shell/main_window.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

using Event = QMap<QString, QString>; // property (with parameters) -> value as written

// Undoes iCalendar text escaping. A backslash followed by n or N becomes a line break, and any
// other escaped character stands for itself, so "\\," gives "," and "\\\\" gives "\\". A lone
// backslash at the very end is kept as it is.
QString unescaped(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == u'n' || next == u'N' ? QChar(u'\n') : next;
        } else {
            text += value[i];
        }
    }
    return text;
}

// Unfolds the lines and collects every VEVENT; a VALARM's lines go in as "VALARM/NAME".
QList<Event> readIcs(const QByteArray& file)
{
    QList<QByteArray> lines;
    // First pass: splits on LF and requires every non-empty piece to end in CR. Each line, without
    // its CR, may hold at most 75 octets, as RFC 5545 sets. A line starting with a space continues
    // the previous one and is appended without that space.
    for (const QByteArray& raw : file.split('\n')) {
        if (raw.isEmpty())
            continue;
        QByteArray line = raw;
        if (!line.endsWith('\r'))
            qFatal("a line ends without CRLF");
        line.chop(1);
        if (line.size() > 75)
            qFatal("a line longer than 75 octets");
        if (line.startsWith(' '))
            lines.last() += line.mid(1);
        else
            lines << line;
    }
    QList<Event> events;
    QString prefix;
    // Second pass: the name is everything before the first colon, parameters included, and the
    // value is everything after it. Lines before the first BEGIN:VEVENT, such as the calendar
    // header, are dropped, as is every END line.
    for (const QByteArray& bytes : lines) {
        const QString line = QString::fromUtf8(bytes);
        const qsizetype colon = line.indexOf(u':');
        const QString name = line.left(colon), value = line.mid(colon + 1);
        if (line == u"BEGIN:VEVENT")
            events << Event{};
        else if (line == u"BEGIN:VALARM")
            prefix = QStringLiteral("VALARM/");
        else if (line == u"END:VALARM")
            prefix.clear();
        else if (!events.isEmpty() && line != u"END:VEVENT" && name != u"END")
            events.last()[prefix + name] = value;
    }
    return events;
}

// Job 5 for a client whose address holds a comma, a semicolon and a line break, with
// Anna (11) and Ben (12), a reminder 15 minutes before; job 6 with Ben alone.
void addBookings(AppFixture& app)
{
    // The client's surname holds a doubled quote and a semicolon. Its address holds a comma and,
    // through ASCII_CHAR(10), a line break, so escaping is exercised on real exported fields.
    for (const char* sql :
         {"INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME) VALUES (11, 'Anna', 'Bell')",
          "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME) VALUES (12, 'Ben', 'Carr')",
          "INSERT INTO TBL_CLIENT (CLIENT_ID, TITLE, SURNAME, ADDRESS, SUBURB, CITY) VALUES "
          "(1, 'Mr', 'O''Brien; Jr', 'Unit 4, Block B' || ASCII_CHAR(10) || '1 Main Rd', "
          "'Rondebosch', 'Cape Town')",
          "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
          "COMPLETED, CANCELLED, BOOKED_TIME, ESTIMATED_TIME_FINISH, REMINDER, OPTIONS) "
          "VALUES (5, 1, 1, 'Geyser, 150 l', 'Job Card', 'No', 'No', '2026-12-14 09:30', "
          "'2026-12-14 11:30', 15, 6)",
          "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
          "COMPLETED, CANCELLED, BOOKED_TIME, ESTIMATED_TIME_FINISH) VALUES (6, 1, 1, "
          "'Leak', 'Job Card', 'No', 'No', '2026-12-15 13:00', NULL)",
          "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, JOB_CARD_ID, EMPLOYEE_ID) "
          "VALUES (1, 5, 11)",
          "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, JOB_CARD_ID, EMPLOYEE_ID) "
          "VALUES (2, 5, 12)",
          "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, JOB_CARD_ID, EMPLOYEE_ID) "
          "VALUES (3, 6, 12)"})
        test::sql(app).execute(QString::fromLatin1(sql));
    // Commits so the rows are in the database when the tool test shuts the engine down and the
    // separate process opens the file.
    app.data.commit();
}

// Turns a local wall-clock time in the bookings' month into the UTC "Z" form the export writes. In
// a UTC+2 zone, for example, 09:30 on the 14th becomes "…14T073000Z".
QString utc(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute))
        .toUTC()
        .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Job id, then title and surname, then job type, joined as the export is expected to join them.
const QString job5Summary = QStringLiteral("5 - Mr O'Brien; Jr, Geyser, 150 l");
// The address keeps its line break, followed by suburb and city, each after ", ".
const QString job5Location = QStringLiteral("Unit 4, Block B\n1 Main Rd, Rondebosch, Cape Town");

// Compares UIDs in written order, one event per job and booked employee: job 6 first, then job 5
// for each of its two employees. Job 5's events must show the raw escaped ";" and "," while
// unescaping to the plain text. Their times must be in UTC, and an alarm must come from the
// 15-minute reminder.
void checkEvents(const QList<Event>& events, const QStringList& uids)
{
    QStringList written;
    for (const Event& event : events)
        written << event.value("UID");
    QCOMPARE(written, uids);
    for (const Event& event : events) {
        if (event.value("UID").startsWith("job-5-")) {
            QCOMPARE(unescaped(event.value("SUMMARY")), job5Summary);
            QCOMPARE(event.value("SUMMARY"),
                     QStringLiteral("5 - Mr O'Brien\\; Jr\\, Geyser\\, 150 l"));
            QCOMPARE(unescaped(event.value("LOCATION")), job5Location);
            QCOMPARE(event.value("DTSTART"), utc(14, 9, 30));
            QCOMPARE(event.value("DTEND"), utc(14, 11, 30));
            QCOMPARE(event.value("VALARM/TRIGGER"), QStringLiteral("-PT15M"));
            QCOMPARE(event.value("VALARM/ACTION"), QStringLiteral("DISPLAY"));
        } else {
            // No finish: two hours; no reminder asked for: no alarm.
            QCOMPARE(event.value("DTSTART"), utc(15, 13, 0));
            QCOMPARE(event.value("DTEND"), utc(15, 15, 0));
            QVERIFY(!event.contains("VALARM/TRIGGER"));
        }
    }
}

} // namespace

class TestCalendarIcs : public QObject {
    Q_OBJECT
private slots:
    // The "backslash first" row shows why backslashes are escaped before commas: "C:\\x," must
    // become "C:\\\\x\\,". Escaping the comma first would have its added backslash doubled. CRLF
    // and a bare LF each become one "\\n".
    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "Geyser"
                               << "Geyser";
        QTest::newRow("comma and semicolon") << "a, b; c"
                                             << "a\\, b\\; c";
        QTest::newRow("backslash first") << "C:\\x,"
                                         << "C:\\\\x\\,";
        QTest::newRow("line breaks") << "a\r\nb\nc"
                                     << "a\\nb\\nc";
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(icsEscaped(text), escaped);
    }

    void folding_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("short") << "SUMMARY:Geyser";
        // 2 + 73 = 75 octets, the longest line that needs no fold.
        QTest::newRow("exactly 75") << "X:" + QString(73, u'a');
        QTest::newRow("long") << "LOCATION:" + QString(200, u'b');
        // Multibyte characters, so a fold placed by octet count could land inside a character.
        QTest::newRow("multibyte across the fold") << "SUMMARY:" + QString(100, QChar(0x00E9));
    }
    // Each physical line must end in CR and hold at most 75 octets, counting a continuation's
    // leading space. Each line must also survive a UTF-8 round trip unchanged, which fails if a
    // fold split a character. Dropping the CRs and the continuation spaces must give back the
    // original line.
    void folding()
    {
        QFETCH(QString, line);
        const QByteArray folded = icsFolded(line.toUtf8());
        QByteArray unfolded;
        for (const QByteArray& part : folded.split('\n')) {
            if (part.isEmpty())
                continue;
            QVERIFY(part.endsWith('\r'));
            QVERIFY(part.size() - 1 <= 75);
            // Every piece is whole UTF-8 on its own.
            QVERIFY(QString::fromUtf8(part).toUtf8() == part);
            unfolded += part.startsWith(' ') ? part.mid(1).chopped(1) : part.chopped(1);
        }
        QCOMPARE(QString::fromUtf8(unfolded), line);
    }

    void foldingBytesThatAreNotUtf8()
    {
        // A run of continuation bytes longer than a line has no character start to fold
        // at: it is cut at the limit instead of looping for ever.
        const QByteArray line = "X:" + QByteArray(200, '\xA9');
        const QByteArray folded = icsFolded(line);
        QByteArray unfolded;
        for (const QByteArray& part : folded.split('\n')) {
            if (part.isEmpty())
                continue;
            QVERIFY(part.size() - 1 <= 75);
            unfolded += part.startsWith(' ') ? part.mid(1).chopped(1) : part.chopped(1);
        }
        // Compared as bytes, since these bytes are not valid UTF-8 and a QString round trip would
        // change them.
        QCOMPARE(unfolded, line);
    }

    // Three entries on consecutive days, with the second field 11, 12, 11. The selection braces
    // give an employee, a first day and a last day, and an empty part does not filter. Employee 11
    // from the middle day with no last day keeps only entry 3, because entry 1 falls before the
    // first day.
    void selection()
    {
        const QDateTime d14(QDate(2026, 12, 14), QTime(9, 0));
        const QList<CalendarEntry> entries{{1, 11, d14, {}, {}, {}, {}, 0},
                                           {2, 12, d14.addDays(1), {}, {}, {}, {}, 0},
                                           {3, 11, d14.addDays(2), {}, {}, {}, {}, 0}};
        auto ids = [&](const CalendarSelection& selection) {
            QList<qint64> result;
            for (const CalendarEntry& e : selectedEntries(entries, selection))
                result << e.jobId;
            return result;
        };
        QCOMPARE(ids({}), (QList<qint64>{1, 2, 3}));
        QCOMPARE(ids({11, {}, {}}), (QList<qint64>{1, 3}));
        QCOMPARE(ids({{}, QDate(2026, 12, 15), QDate(2026, 12, 15)}), QList<qint64>{2});
        QCOMPARE(ids({11, QDate(2026, 12, 15), {}}), QList<qint64>{3});
    }

    // The export action is found by object name once the job windows are registered. The fixture's
    // file dialog returns nextFileName. Three entries means job 5 for two employees plus job 6 for
    // one.
    void exportedFromTheFileMenu()
    {
        AppFixture app;
        addBookings(app);
        Tfrm_Main main(app.context);
        registerJobWindows(main);
        QTemporaryDir folder;
        app.desktop.nextFileName = folder.filePath("jobs.ics");
        QAction* exportIcs = main.findChild<QAction*>("act_Export_Calendar");
        QVERIFY(exportIcs);
        QCOMPARE(exportIcs->text(), QStringLiteral("Export Calendar..."));
        exportIcs->trigger();
        QCOMPARE(app.messages.texts(),
                 QStringList{"3 calendar entries were exported to " + app.desktop.nextFileName});
        QFile file(app.desktop.nextFileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
        QVERIFY(text.endsWith("END:VCALENDAR\r\n"));
        checkEvents(readIcs(text), {"job-6-employee-12@kestrin", "job-5-employee-11@kestrin",
                                    "job-5-employee-12@kestrin"});

        // A cancelled file dialog writes nothing.
        app.messages.clear();
        // An empty file name makes the dialog come back as cancelled.
        app.desktop.nextFileName.clear();
        exportIcs->trigger();
        QCOMPARE(app.messages.texts(), QStringList());
    }

    // Columns: the tool's extra arguments, its exit code, the expected UIDs, and the start of its
    // output, with "ICS" standing for the output path. A date not in year-month-day form ends with
    // code 2 and the usage text, and no file is read.
    void exportedByTheTool_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("uids");
        QTest::addColumn<QString>("said");
        QTest::newRow("everything")
            << QStringList{} << 0
            << QStringList{"job-6-employee-12@kestrin", "job-5-employee-11@kestrin",
                           "job-5-employee-12@kestrin"}
            << "Wrote ICS (3 events)";
        QTest::newRow("Ben on the 15th")
            << QStringList{"--employee", "12", "--from", "2026-12-15", "--to", "2026-12-15"} << 0
            << QStringList{"job-6-employee-12@kestrin"} << "Wrote ICS (1 event)";
        QTest::newRow("bad date") << QStringList{"--from", "15/12/2026"} << 2 << QStringList{}
                                  << "usage: kestrin-calendar";
    }
    // Runs the standalone tool on the fixture's database file. HOME and XDG_CONFIG_HOME point into
    // the temporary folder, so the tool runs with a home and config location of its own.
    void exportedByTheTool()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, uids);
        QFETCH(QString, said);
        QTemporaryDir home;
        const QString ics = home.filePath("crew.ics");
        AppFixture app;
        addBookings(app);
        app.data.shutdown(); // the embedded engine lets one process at a time in
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", home.path());
        environment.insert("HOME", home.path());
        tool.setProcessEnvironment(environment);
        tool.start(KESTRIN_CALENDAR_TOOL,
                   QStringList{app.database.path(), "--ics", ics} + arguments);
        QVERIFY(tool.waitForFinished(120000));
        const QString out =
            QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        QVERIFY2(tool.exitCode() == exitCode, qPrintable(out));
        // replace acts on a copy of said, putting the real path where "ICS" stands.
        QVERIFY2(out.startsWith(QString(said).replace("ICS", ics)), qPrintable(out));
        if (exitCode != 0)
            return;
        QFile file(ics);
        QVERIFY(file.open(QIODevice::ReadOnly));
        checkEvents(readIcs(file.readAll()), uids);
    }
};

KESTRIN_TEST_MAIN(TestCalendarIcs)
#include "tst_calendar_ics.moc"
