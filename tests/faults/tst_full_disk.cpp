// A full disk and a read-only folder under the files the program writes: the saved PDF of
// a preview, the export wizard's file and a backup. Each failure is reported with the
// system's text, leaves no half file behind (an older file of the same name stays as it
// was) and the window keeps what it showed, ready to save elsewhere.

#include "administration/backup_window.h"
#include "administration/export_wizard.h"
#include "database/backup_service.h"
#include "private_mounts.h"
#include "reports/output/preview_window.h"
#include "reports/sample_documents.h"
#include "shell/export_rows.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

using namespace kestrin;

namespace {

// Before main: a process takes a mount namespace of its own only while it has one thread.
const bool privateMounts = test::enterPrivateMounts();

const QByteArray olderContent = "an older file of the same name, still good\n";

enum class Fault { Full, ReadOnly };

// The disk of a case: an older file under the name about to be written, then the fault.
void prepare(test::SmallDisk& disk, const QString& name, Fault fault)
{
    QFile older(disk.filePath(name));
    if (!older.open(QIODevice::WriteOnly) || older.write(olderContent) != olderContent.size())
        throw std::runtime_error("cannot write the older file");
    older.close();
    if (fault == Fault::Full)
        disk.fill();
    else
        disk.makeReadOnly();
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the program's own writers say: the system's text, or for a file that cannot be
// replaced, what the file layer found.
QString cannotWrite(Fault fault, const QString& path)
{
    return QStringLiteral("Cannot write %1: %2")
        .arg(path, fault == Fault::Full
                       ? QStringLiteral("No space left on device")
                       : QStringLiteral("Existing file %1 is not writable").arg(path));
}

// What the database server's backup says; its closing line comes with the error or not,
// depending on when the service's output was read.
QStringList backupFailures(Fault fault, const QString& path)
{
    const QString first = fault == Fault::Full ? QStringLiteral("free disk space exhausted")
                                               : QStringLiteral("cannot open backup file ") +
                                                     db::backupScratchPath(path);
    return {first, first + QStringLiteral("\n-Exiting before completion due to errors")};
}

void addFaults()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("disk full") << Fault::Full;
    QTest::newRow("read-only folder") << Fault::ReadOnly;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestFullDisk : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!privateMounts)
            QSKIP("this system lets no test mount a file system of its own");
    }

    void previewSave_data() { addFaults(); }
    void previewSave()
    {
        QFETCH(Fault, fault);
        test::SmallDisk disk;
        const QString path = disk.filePath(QStringLiteral("report.pdf"));
        prepare(disk, QStringLiteral("report.pdf"), fault);

        test::ScriptedMessageService messages;
        test::ScriptedDesktopServices desktop;
        desktop.nextFileName = path;
        reports::Tfrm_Preview preview(test::numberedPages(3), messages, desktop);
        preview.show();
        preview.act_Save->trigger();

        QCOMPARE(messages.texts(), QStringList{cannotWrite(fault, path)});
        QCOMPARE(messages.shown[0].kind, MessageKind::Error);
        QCOMPARE(contentOf(path), olderContent);
        QCOMPARE(disk.files(), QStringList{"report.pdf"});
        // The preview still shows the document and saves it elsewhere.
        QVERIFY(preview.isVisible());
        QVERIFY(preview.act_Save->isEnabled());
        QTemporaryDir elsewhere;
        desktop.nextFileName = elsewhere.filePath(QStringLiteral("report.pdf"));
        messages.clear();
        preview.act_Save->trigger();
        QCOMPARE(messages.texts(), QStringList{});
        QVERIFY(contentOf(desktop.nextFileName).startsWith("%PDF"));
    }

    void exportWizard_data() { addFaults(); }
    void exportWizard()
    {
        QFETCH(Fault, fault);
        test::AppFixture app;
        for (int id = 1; id <= 200; ++id)
            db::Statement(app.data.db_Kestrin, app.data.tr_Default,
                          QStringLiteral("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME, ADDRESS) "
                                         "VALUES (%1, 'Surname %1', '%1 Long Street')")
                              .arg(id))
                .execute();
        app.data.commit();
        app.data.qry_Client->refresh();

        test::SmallDisk disk;
        const QString path = disk.filePath(QStringLiteral("clients.csv"));
        prepare(disk, QStringLiteral("clients.csv"), fault);

        QTemporaryDir elsewhere;
        const QString good = elsewhere.filePath(QStringLiteral("clients.csv"));
        QStringList shownWhileOpen;
        bool stayedOnFilePage = false;
        app.desktop.onDialog = [&](QDialog& dialog) {
            auto& wizard = static_cast<transfer::ExportWizard&>(dialog);
            wizard.next();
            wizard.ed_File->setText(path);
            wizard.button(QWizard::FinishButton)->click();
            shownWhileOpen = app.messages.texts();
            stayedOnFilePage = wizard.isVisible() && wizard.currentPage()->title() == u"File" &&
                               wizard.ed_File->text() == path;
            // The user picks another folder and finishes there.
            app.messages.clear();
            wizard.ed_File->setText(good);
            wizard.button(QWizard::FinishButton)->click();
            return wizard.result();
        };
        transfer::runExportWizard(app.context, exportRowsOf(*app.data.qry_Client, "Clients"));

        QCOMPARE(shownWhileOpen, QStringList{cannotWrite(fault, path)});
        QVERIFY(stayedOnFilePage);
        QCOMPARE(contentOf(path), olderContent);
        QCOMPARE(disk.files(), QStringList{"clients.csv"});
        QCOMPARE(app.messages.texts(),
                 QStringList{QStringLiteral("200 records were exported to ") + good});
        QCOMPARE(contentOf(good).count("\r\n"), 200);
    }

    void backupWindow_data() { addFaults(); }
    void backupWindow()
    {
        QFETCH(Fault, fault);
        test::AppFixture app;
        app.context.login.dbPath = app.database.path();
        test::SmallDisk disk(256 * 1024);
        const QString path = disk.filePath(QStringLiteral("kestrin.fbk"));
        prepare(disk, QStringLiteral("kestrin.fbk"), fault);

        Tfrm_Backup window(app.context);
        window.show();
        app.desktop.nextFileName = path;
        window.act_Backup->trigger();
        QCOMPARE(app.messages.shown.size(), 1);
        QVERIFY2(backupFailures(fault, path).contains(app.messages.last()),
                 qPrintable(app.messages.last()));
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Error);
        QCOMPARE(contentOf(path), olderContent);
        QCOMPARE(disk.files(), QStringList{"kestrin.fbk"});
        QVERIFY(window.act_Backup->isEnabled());

        QTemporaryDir elsewhere;
        app.messages.clear();
        app.desktop.nextFileName = elsewhere.filePath(QStringLiteral("kestrin.fbk"));
        window.act_Backup->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Backup Successful"});
        QVERIFY(QFileInfo(app.desktop.nextFileName).size() > 0);
    }
};

KESTRIN_TEST_MAIN(TestFullDisk)
#include "tst_full_disk.moc"
