// The error report: the question, the report's text, and where it is sent.

#include "shell_fixture.h"
#include "support/test_main.h"

#include "shell/error_report.h"

#include <QDir>
#include <QtTest>

using namespace kestrin;
using test::ShellFixture;

class TestErrorReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::isolateUserFolders(); }

    // With No the report returns false, shows just the question and sends nothing.
    void noSendsNothing()
    {
        ShellFixture f;
        // Built without a program path, which this test does not need.
        ErrorReport report(f.messages);
        f.messages.answer({MessageAnswer::No});
        // The detail does not appear in the question; it only goes into the report's body.
        QVERIFY(!report.report(QStringLiteral("Boom"), QStringLiteral("detail")));
        QCOMPARE(f.messages.texts(),
                 QStringList{
                     QStringLiteral("Boom\nSend this error to Veltrana so they can analyse it?")});
        QCOMPARE(f.messages.shown[0].kind, MessageKind::Error);
        QVERIFY(!report.lastMail());
    }

    // The program sits in <installation>/bin; the report says whether the installation has
    // its Data folder and the database file in it.
    void reportDescribesTheInstallation_data()
    {
        // Each row says whether the Data folder and the database file in it exist.
        QTest::addColumn<bool>("dataFolder");
        QTest::addColumn<bool>("databaseFile");
        QTest::newRow("bare installation") << false << false;
        QTest::newRow("empty data folder") << true << false;
        QTest::newRow("database present") << true << true;
    }

    // A fake installation is built in the fixture's temporary folder: bin always, Data and the
    // database file only when the row asks for them.
    void reportDescribesTheInstallation()
    {
        QFETCH(bool, dataFolder);
        QFETCH(bool, databaseFile);
        ShellFixture f;
        // The installation folder is written with native separators and a trailing separator, as
        // the report's body shows it.
        const QString installation = QDir::toNativeSeparators(f.folders.path()) + QDir::separator();
        const QString data = installation + QStringLiteral("Data");
        const QString database = data + QDir::separator() + QStringLiteral("Kestrin.GDB");
        // The bin folder that the program path points into always exists.
        QDir(f.folders.path()).mkpath(QStringLiteral("bin"));
        if (dataFolder)
            QDir(f.folders.path()).mkpath(QStringLiteral("Data"));
        if (databaseFile) {
            // Opening for writing creates an empty file; its existence is all the body reports.
            QFile file(database);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // "bin/KestrinX.exe" is as long as the "\bin\Kestrin.exe" the report cuts off.
        const QString program = f.folders.filePath(QStringLiteral("bin/KestrinX.exe"));
        // The mail goes to the support address stored in the settings.
        f.store(QStringLiteral("Support/Address"), QStringLiteral("help@example.co.za"));

        // The program path is passed in so the report describes this fake installation.
        ErrorReport report(f.messages, program);
        f.messages.answer({MessageAnswer::Yes});
        // The detail goes into the body after "Extra Info: ".
        QVERIFY(report.report(QStringLiteral("Boom"), QStringLiteral("Database Field reads: :")));
        const auto& mail = report.lastMail();
        QVERIFY(mail);
        QCOMPARE(mail->to, QStringLiteral("help@example.co.za"));
        QCOMPARE(mail->subject, QStringLiteral("An error has occurred in Kestrin"));
        // The body writes existence as -1 for yes and 0 for no.
        const QString yes = QStringLiteral("-1");
        const QString no = QStringLiteral("0");
        // Exactly this layout: message, extra information, a CRLF, the program's folder, then one
        // CRLF-separated line each for the Data folder and the database file, with their full
        // paths.
        QCOMPARE(mail->body,
                 QStringLiteral("BoomExtra Info: Database Field reads: :\r\nExe Path : ") +
                     installation + QStringLiteral("bin") + QDir::separator() +
                     QStringLiteral("\r\nDoes data directory exist (") + data +
                     QStringLiteral(") : ") + (dataFolder ? yes : no) +
                     QStringLiteral("\r\nDoes Kestrin.GDB exist (") + database +
                     QStringLiteral(") : ") + (databaseFile ? yes : no));
        // Sending shows no message beyond the question.
        QCOMPARE(f.messages.shown.size(), 1);
    }
};

KESTRIN_TEST_MAIN(TestErrorReport)
#include "tst_error_report.moc"
