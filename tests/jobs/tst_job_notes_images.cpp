// The job card's notes, attachments and pictures, driven as the office drives them.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/job_attachments.h"
#include "jobs/job_images_panel.h"
#include "jobs/job_notes_editor.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Job 5 of a client on its own insurer, selected in the list so the job record holds it.
Dataset& openJob(AppFixture& app, const QString& notes = QString())
{
    test::sql(app).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (1, 'Adams')");
    test::sql(app).execute("INSERT INTO TBL_INSURER (INSURER_ID, COMPANY) VALUES (2, 'Santam')");
    test::sql(app).execute(
        "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, "
        "DOC_TYPE, INVOICE_NO, NOTES) VALUES (5, 1, 2, 'Geyser', 'Job Card', "
        "'5', :NOTES)",
        {{"NOTES", notes.isNull() ? QVariant() : QVariant(notes)}});
    return test::openJob(app, 5);
}

// The stored notes as a document, to read their formats back.
std::unique_ptr<QTextDocument> storedNotes(Dataset& job)
{
    // The stored notes are read back as HTML; plain text given to setHtml comes through as the
    // same plain text.
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(job.field("NOTES").asString());
    return document;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too, so the test never runs against a partly written file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString writePicture(const QTemporaryDir& dir)
{
    // A small red RGB image; save picks the PNG format from the ".png" suffix of the path.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath("leak.png");
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestJobNotesImages : public QObject {
    Q_OBJECT
private slots:
    void enteringTheNotesSignsANewLine_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("lines"); // patterns of the plain-text lines
        // While editing, entering the notes adds a line of the form "yyyy/MM/dd hh:mm:ss Admin"
        // after the existing text; while browsing nothing is added.
        QTest::newRow("editing") << true
                                 << QStringList{"Call before coming",
                                                R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d Admin)"};
        QTest::newRow("browsing") << false << QStringList{"Call before coming"};
    }
    void enteringTheNotesSignsANewLine()
    {
        QFETCH(bool, enabled);
        QFETCH(QStringList, lines);
        AppFixture app;
        Dataset& job = openJob(app, "Call before coming");
        QWidget window;
        auto* editor = new JobNotesEditor(app.context, &job, &window);
        // The line edit holds focus first, so giving the notes focus is a real focus change that
        // reaches the editor.
        auto* other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(editor);
        editor->setEnabled(enabled);
        window.show();
        // Focus events are only delivered to an active window, so the test waits for it before
        // moving focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();

        editor->notesEdit()->setFocus(Qt::MouseFocusReason);

        // The lines are counted as well as matched, so an extra signature line while browsing
        // fails the test.
        const QStringList shown = editor->notesEdit()->toPlainText().split(u'\n');
        QCOMPARE(shown.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(QRegularExpression("^" + lines[i] + "$").match(shown[i]).hasMatch(),
                     qPrintable(shown[i]));
        // Entering the notes puts the job into edit only when the editor is enabled.
        QCOMPARE(job.isEditing(), enabled);
        if (enabled) {
            QCOMPARE(storedNotes(job)->toPlainText(), editor->notesEdit()->toPlainText());
            const QTextCursor cursor = editor->notesEdit()->textCursor();
            // After signing, the cursor is left at the end of the notes, after the new line.
            QVERIFY(cursor.atEnd());
        }
    }

    void boldOnASelectionIsStored()
    {
        AppFixture app;
        Dataset& job = openJob(app, "Leak under the sink");
        JobNotesEditor editor(app.context, &job);
        QTextEdit* notes = editor.notesEdit();
        // stored as plain text: shown as it is
        QCOMPARE(notes->toPlainText(), "Leak under the sink");
        QVERIFY(!editor.boldBox()->isChecked());
        QTextCursor cursor(notes->document());
        // The cursor starts at 0 and keeps its anchor there, so the selection is "Leak"
        // (characters 0 to 3).
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        notes->setTextCursor(cursor);

        editor.boldBox()->click();

        // Clicking bold writes the notes into the job's field at once, which puts the job into
        // edit.
        QVERIFY(job.isEditing());
        const auto stored = storedNotes(job);
        QCOMPARE(stored->toPlainText(), "Leak under the sink");
        // QTextCursor::charFormat gives the format of the character before the position, so
        // boldAt(2) reads 'e' of "Leak" and boldAt(10) reads 'r' of "under".
        auto boldAt = [&stored](int position) {
            QTextCursor at(stored.get());
            at.setPosition(position);
            return at.charFormat().fontWeight() == QFont::Bold;
        };
        QVERIFY(boldAt(2));
        QVERIFY(!boldAt(10));
        // the tools follow the cursor
        cursor.setPosition(12);
        notes->setTextCursor(cursor);
        QVERIFY(!editor.boldBox()->isChecked());
        cursor.setPosition(2);
        notes->setTextCursor(cursor);
        QVERIFY(editor.boldBox()->isChecked());
    }

    void attachWritesTheChosenPath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        QTest::newRow("file chosen") << "/srv/jobs/quote 5.pdf"
                                     << "/srv/jobs/quote 5.pdf";
        // The fixture's desktop answers the file dialog with nextFileName; an empty name stands
        // for a cancelled dialog, which leaves the old path in place.
        QTest::newRow("dialog cancelled") << ""
                                          << "/srv/jobs/old.pdf";
    }
    void attachWritesTheChosenPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        AppFixture app;
        Dataset& job = openJob(app);
        job.edit();
        job.field("ATTACHMENT2").setAsString("/srv/jobs/old.pdf");
        JobAttachmentsGroup group(app.context, &job);
        app.desktop.nextFileName = chosen;

        QTest::mouseClick(group.attachButton(2), Qt::LeftButton);

        QCOMPARE(job.field("ATTACHMENT2").asString(), stored);
        QCOMPARE(group.pathEdit(2)->text(), stored);
        // Only the slot whose button was clicked is written; slot 1 stays null.
        QVERIFY(job.field("ATTACHMENT1").isNull());
        QVERIFY(app.messages.shown.isEmpty());
    }

    void viewOpensTheStoredPath_data()
    {
        QTest::addColumn<QString>("path"); // "<file>" stands for a file that exists
        QTest::addColumn<QString>("message");
        QTest::newRow("file there") << "<file>"
                                    << "";
        QTest::newRow("file gone") << "/nowhere/report.pdf"
                                   << "The attachment could not be found: /nowhere/report.pdf";
        QTest::newRow("nothing attached") << ""
                                          << "There is no attachment to view.";
    }
    void viewOpensTheStoredPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        // The temporary directory is made before the fixture and outlives the click, so the
        // written file still exists when it is opened.
        QTemporaryDir dir;
        if (path == "<file>")
            path = writeFile(dir, "report.pdf", "%PDF-1.4");
        AppFixture app;
        Dataset& job = openJob(app);
        job.edit();
        job.field("ATTACHMENT3").setAsString(path);
        JobAttachmentsGroup group(app.context, &job);

        QTest::mouseClick(group.viewButton(3), Qt::LeftButton);

        // Only a stored path that exists is handed to the desktop to open; a missing file or an
        // empty path opens nothing and shows exactly one message.
        QCOMPARE(app.desktop.opened, message.isEmpty() ? QStringList{path} : QStringList{});
        QCOMPARE(app.messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    }

    void loadingAPictureStoresItUnderTheJob_data()
    {
        QTest::addColumn<QString>("file");    // picture, text or missing
        QTest::addColumn<QString>("message"); // %1 is the path
        QTest::addColumn<int>("stored");
        QTest::newRow("picture") << "picture"
                                 << "" << 1;
        QTest::newRow("not a picture") << "text"
                                       << "The file is not a picture: %1" << 0;
        QTest::newRow("missing file") << "missing"
                                      << "Cannot open file \"%1\". No such file or directory" << 0;
    }
    void loadingAPictureStoresItUnderTheJob()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(int, stored);
        QTemporaryDir dir;
        // The "text" case gives non-image bytes a .png name, so the file's name alone cannot make
        // it a picture; the "missing" path is never written.
        const QString path = file == "picture" ? writePicture(dir)
                             : file == "text"  ? writeFile(dir, "notes.png", "not a picture")
                                               : dir.filePath("gone.png");
        AppFixture app;
        openJob(app);
        JobImagesPanel panel(app.context, app.data.dt_Images);
        panel.setEditable(true);
        auto* view = panel.findChild<QListView*>();

        // The picture is loaded by path, without going through the file dialog.
        panel.loadPicture(path);

        QCOMPARE(app.messages.texts(),
                 message.isEmpty() ? QStringList{} : QStringList{message.arg(path)});
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_IMAGES WHERE JOB_CARD_ID = 5"),
                 QString::number(stored));
        // The whole table is counted as well, so a picture stored under any other job also fails
        // the test.
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_IMAGES"), QString::number(stored));
        // The images dataset is left out of edit after a stored picture and after a refused one
        // alike.
        QVERIFY(!app.data.dt_Images->isEditing());
        // the pictures, then the line that tells how to add one
        QCOMPARE(view->model()->rowCount(), stored + 1);
        QCOMPARE(view->model()->index(stored, 0).data().toString(),
                 "Right-click here and choose Load to insert a new image");
    }

    void loadThroughTheDialogThenViewAndDelete()
    {
        QTemporaryDir dir;
        AppFixture app;
        openJob(app);
        JobImagesPanel panel(app.context, app.data.dt_Images);
        panel.resize(600, 400);
        panel.show();
        panel.setEditable(true);
        auto* view = panel.findChild<QListView*>();
        // The fixture's desktop answers the Load action's file dialog with this freshly written
        // picture.
        app.desktop.nextFileName = writePicture(dir);

        panel.findChild<QAction*>("act_Load")->trigger();
        QCOMPARE(view->model()->rowCount(), 2);
        const QModelIndex picture = view->model()->index(0, 0);
        // A non-null decoration shows the stored bytes were decoded back into a picture for the
        // list.
        QVERIFY(!picture.data(Qt::DecorationRole).value<QPixmap>().isNull());

        // a double click is a press and release, then the second press as the double click
        const QPoint centre = view->visualRect(picture).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
        // The double click opens exactly one dialog, recorded under the title "Image".
        QCOMPARE(app.desktop.dialogs, QStringList{"Image"});

        view->setCurrentIndex(picture);
        // Two answers are queued: the first delete is declined with No, the second goes ahead with
        // Yes.
        app.messages.answer({MessageAnswer::No, MessageAnswer::Yes});
        panel.findChild<QAction*>("act_Delete")->trigger();
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_IMAGES"), "1");
        // The picture is made current again before the second delete, so it acts on the same row.
        view->setCurrentIndex(picture);
        panel.findChild<QAction*>("act_Delete")->trigger();
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_IMAGES"), "0");
        // Both deletes ask the same question, one for the No and one for the Yes.
        QCOMPARE(app.messages.texts(), QStringList(2, "Delete the selected picture?"));
        // After the delete only the hint row is left.
        QCOMPARE(view->model()->rowCount(), 1);
    }

    void clickWhileBrowsingOnlyTellsToSave()
    {
        AppFixture app;
        openJob(app);
        JobImagesPanel panel(app.context, app.data.dt_Images);
        panel.resize(600, 400);
        panel.show();
        // A new panel is not editable until setEditable(true) is called.
        QVERIFY(!panel.isEditable());
        auto* view = panel.findChild<QListView*>();

        // A right-click inside the list while browsing shows the message instead of offering a
        // load.
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(20, 20));

        QCOMPARE(app.messages.texts(), QStringList{"Please save the record before adding images"});
        // The message is informational, and neither a picture nor a dialog follows it.
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Information);
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_IMAGES"), "0");
        QVERIFY(app.desktop.dialogs.isEmpty());
    }
};

KESTRIN_TEST_MAIN(TestJobNotesImages)
#include "tst_job_notes_images.moc"
