// The program finds its help guide beside itself, both where the build leaves it and where
// an installation puts it.

#include "shell/help_files.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrin;

// Looks for the help guide from a program folder in the two layouts the program runs from.
class TestHelpFiles : public QObject {
    Q_OBJECT
private slots:
    // In both layouts the guide lies outside the program folder, up two levels and down another
    // branch of the same root.
    void guideBesideTheProgram_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("guideFolder");
        QTest::newRow("installed") << "usr/bin" << "usr/share/kestrin/help";
        QTest::newRow("build tree") << "build/src" << "docs/help";
    }

    void guideBesideTheProgram()
    {
        QFETCH(QString, programFolder);
        QFETCH(QString, guideFolder);
        // The temporary root and everything in it is removed when the test function returns.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QDir dir(root.path());
        // Both folders are created under the same root, so only their relative places differ
        // between rows.
        QVERIFY(dir.mkpath(programFolder) && dir.mkpath(guideFolder));
        const QString guide = dir.filePath(guideFolder + QStringLiteral("/KestrinHelpFile.html"));
        QFile file(guide);
        // The guide is created empty; the lookup only needs the file to exist.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // The expected path is absolute and cleaned, so a result with ".." segments or a relative
        // path would not compare equal.
        QCOMPARE(helpGuidePath(dir.filePath(programFolder)),
                 QDir::cleanPath(QFileInfo(guide).absoluteFilePath()));
    }
};

// The non-GUI test main: the lookup needs no widgets.
KESTRIN_TEST_GUILESS_MAIN(TestHelpFiles)
#include "tst_help_files.moc"
