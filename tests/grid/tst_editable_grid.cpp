// The in-place editing grid over a job's crew: new rows, the employee drop-down,
// storing and cancelling rows, deleting, and the column layout.

#include "grid_test_support.h"
#include "support/test_main.h"

#include "grid/editable_grid.h"
#include "grid/lookup_drop_down.h"
#include "grid/new_entry_model.h"

#include "dataset/dataset_error.h"
#include "support/app_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace kestrin;
using namespace kestrin::test;

// Registers MessageAnswer so deleteKeyAsksFirst_data can use it as a column type in a QTest data
// table.
Q_DECLARE_METATYPE(kestrin::MessageAnswer)

namespace {

// The invitation the grid shows in every column of the trailing new-row line. The tests compare
// whole columns against it, so it shows up in each column's expected list.
const QString newRowText = QStringLiteral("Click here to assign an employee to this job");

// Chooses how the BeforePost hook in refusedStoreKeepsTheRowPending refuses a post. SilentAbort
// throws SilentAbort and no message is expected. Refusal throws a runtime_error, whose text should
// reach the messages through the grid's error handler.
enum class PostHook { SilentAbort, Refusal };

} // namespace

// Registers PostHook so it can be a column of refusedStoreKeepsTheRowPending_data.
Q_DECLARE_METATYPE(PostHook)

class TestEditableGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> m_app;
    // The top-level window that owns the grid and the second line edit as Qt children, so
    // resetting it in cleanup destroys both.
    std::unique_ptr<QWidget> m_window;
    // A plain pointer; the grid is owned by m_window after init releases it from makeGrid.
    EditableGrid* m_grid = nullptr;
    // A second focus target outside the grid, used to check that focus leaving the grid posts the
    // pending row.
    QLineEdit* m_elsewhere = nullptr;
    // Checks the grid's model against QAbstractItemModel rules throughout each test and reports
    // breaches as QtTest failures.
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // The job-card employee dataset that the grid edits, one record per crew line.
    Dataset& crew() { return *m_app->data.dt_Job_Card_Employee; }
    QTableView* view() { return m_grid->view(); }
    // The view's model, which holds the dataset's records plus the new-row line. With one stored
    // line it has two rows.
    QAbstractItemModel* rows() { return m_grid->view()->model(); }

    // Employee and commission of every crew line of job 7, as stored.
    QStringList storedCrew()
    {
        // Reads back from the database, not from the grid, so only posted lines appear. COALESCE
        // turns a NULL commission into an empty string, giving entries like "Zola:". Ordering by
        // key keeps lines in the order they were stored.
        return m_app->column(
            "SELECT E.NAME || ':' || COALESCE(C.COMMISSION, '') FROM TBL_JOB_CARD_EMPLOYEE C "
            "JOIN TBL_EMPLOYEE E ON E.EMPLOYEE_ID = C.EMPLOYEE_ID WHERE C.JOB_CARD_ID = 7 "
            "ORDER BY C.JOB_CARD_EMPLOYEE_ID");
    }

    // Display texts of one column over every model row, including the new-row line.
    QStringList shownColumn(int column) { return shownTexts(*rows(), column); }

    std::unique_ptr<EditableGrid> makeGrid(QWidget* parent = nullptr)
    {
        // Four columns. EMPLOYEE_ID is a lookup 160 wide that shows names. COMMISSION is typed.
        // CELL is read-only with no caption, so its header falls back to the field name. SHARE is
        // the calculated field added in init.
        const QList<EditableColumn> columns{{.fieldName = "EMPLOYEE_ID",
                                             .caption = "Employee",
                                             .width = 160,
                                             .lookup = sharedLookupView(SharedLookup::Employee)},
                                            {.fieldName = "COMMISSION", .caption = "Commission"},
                                            {.fieldName = "CELL", .readOnly = true},
                                            {.fieldName = "SHARE"}};
        // The third argument lets the grid fetch other datasets of the app by name.
        auto grid = std::make_unique<EditableGrid>(
            &crew(), columns, [this](const QString& name) { return m_app->data.dataset(name); },
            parent);
        grid->setNewRowText(newRowText);
        // Exceptions raised inside the grid are turned into error messages on the fixture, so
        // tests can compare messages.texts(). The Refusal case of refusedStoreKeepsTheRowPending
        // depends on this.
        grid->setErrorHandler([this](const std::exception& error) {
            m_app->messages.error(QString::fromUtf8(error.what()));
        });
        return grid;
    }

    // Scrolls first so the cell's visual rectangle lies inside the viewport before the click lands
    // on its centre.
    void clickCell(int row, int column)
    {
        const QModelIndex index = rows()->index(row, column);
        view()->scrollTo(index);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          view()->visualRect(index).center());
    }

    // The single click makes the cell current, then the double click opens its editor.
    void doubleClickCell(int row, int column)
    {
        const QModelIndex index = rows()->index(row, column);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          view()->visualRect(index).center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {},
                           view()->visualRect(index).center());
    }

    // The cell editor open in the grid, if it is of this kind.
    template <class Editor> Editor* openEditor()
    {
        // Cell editors are children of the viewport. The visibility check skips editor widgets
        // that exist but are hidden.
        for (QObject* child : view()->viewport()->children())
            if (auto* editor = qobject_cast<Editor*>(child); editor && editor->isVisible())
                return editor;
        return nullptr;
    }

    // Opens the drop-down with its tool button, then clicks the popup row whose first-column text
    // matches exactly. The test fails if no row matches.
    void pickFromList(LookupDropDown& box, const QString& text)
    {
        // Takes the first QToolButton found inside the drop-down as its opening button.
        QTest::mouseClick(box.findChild<QToolButton*>(), Qt::LeftButton);
        QVERIFY(box.isPopupVisible());
        const QAbstractItemModel* list = box.popupModel();
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->index(row, 0).data().toString() == text) {
                clickRow(*box.popupList(), list->index(row, 0));
                return;
            }
        QFAIL(qPrintable(text + " is not listed"));
    }

    // Clicks the new-row line and picks the employee in the drop-down it opens.
    void addCrewLine(const QString& employee)
    {
        // newRowLine() gives the model row of the invitation, which moves down as rows are added.
        clickCell(m_grid->newRowLine(), 0);
        QCOMPARE(crew().state(), DatasetState::Insert);
        auto* box = openEditor<LookupDropDown>();
        QVERIFY(box);
        pickFromList(*box, employee);
    }

private slots:
    // Seeds one client, job 7, two employees (only Sam has a CELL value) and one stored crew line
    // of Sam on job 7 with commission 25.
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        test::sql(*m_app).execute(
            "INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (1, 'Adams')");
        test::sql(*m_app).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE) "
            "VALUES (7, 1, 1, 'Geyser')");
        test::sql(*m_app).execute("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL) "
                                  "VALUES (11, 'Sam', 'Dube', '0821112222')");
        test::sql(*m_app).execute(
            "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME) VALUES (12, 'Zola', 'Mkhize')");
        test::sql(*m_app).execute("INSERT INTO TBL_JOB_CARD_EMPLOYEE VALUES (1, 11, 7, 25)");
        DataAccess& data = m_app->data;
        // Sets the key generator that GEN_JOB_CARD_EMPLOYEE_ID names on the default transaction,
        // so new crew lines get their keys from it.
        data.db_Kestrin.setGenerator(data.tr_Default, "GEN_JOB_CARD_EMPLOYEE_ID", 10);
        data.qry_Employee->refresh();
        data.qry_Job_Card->open();
        // Positions the job-card query on job 7, the job the crew lines in these tests belong to.
        QVERIFY(data.qry_Job_Card->locate("JOB_CARD_ID", 7));
        if (!data.dt_Job_Card->isActive())
            data.dt_Job_Card->open();
        // What the job window does for a new crew line.
        crew().addHook(DatasetEvent::AfterInsert,
                       [](Dataset& line) { line.field("JOB_CARD_ID").setValue(7); });
        // SHARE is computed, not stored; whatCanBeEdited expects its column to be read-only.
        crew().addCalculatedField("SHARE", db::ColumnType::Numeric, 2);
        // The hook and the calculated field are added before the dataset opens.
        if (!crew().isActive())
            crew().open();

        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        // release() leaves ownership with m_window through the Qt parent passed to makeGrid.
        m_grid = makeGrid(m_window.get()).release();
        m_elsewhere = new QLineEdit(m_window.get());
        layout->addWidget(m_grid);
        layout->addWidget(m_elsewhere);
        m_window->resize(640, 360);
        m_window->show();
        // Waits for the window to become active so the key clicks and focus changes in the tests
        // reach the widgets.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The tester is attached only once the grid and its model exist and are shown.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // Order matters: the tester watches the grid's model, the window owns the grid, and the
    // fixture holds the datasets the grid reads. Each is released before what it depends on.
    void cleanup()
    {
        m_tester.reset();
        m_window.reset();
        m_app.reset();
    }

    // One stored line plus the invitation. Empty captions fall back to the field name ("CELL"),
    // and the footer counts records, not model rows.
    void showsTheCrewAndTheNewRowLineLast()
    {
        QCOMPARE(shownColumn(0), QStringList({"Sam Dube", newRowText}));
        QCOMPARE(shownColumn(1), QStringList({"25.00", newRowText}));
        QCOMPARE(shownColumn(2), QStringList({"0821112222", newRowText}));
        QCOMPARE(rows()->headerData(0, Qt::Horizontal).toString(), "Employee");
        QCOMPARE(rows()->headerData(2, Qt::Horizontal).toString(), "CELL");
        QCOMPARE(m_grid->footerText(), "1 Records");
        // The invitation at row 1 spans all four columns from column 0.
        QCOMPARE(view()->columnSpan(1, 0), 4);
        QCOMPARE(view()->currentIndex().row(), 0);
    }

    // Clicking any cell of the invitation, even the read-only CELL column, starts an insert. The
    // AfterInsert hook fills JOB_CARD_ID with 7, the footer counts the pending row, and the blank
    // row at 1 pushes the invitation down to row 2.
    void clickingTheNewRowLineStartsARow()
    {
        clickCell(1, 2);
        QCOMPARE(crew().state(), DatasetState::Insert);
        QCOMPARE(crew().field("JOB_CARD_ID").asInt(), 7);
        QCOMPARE(m_grid->footerText(), "2 Records");
        QCOMPARE(shownColumn(0), QStringList({"Sam Dube", "", newRowText}));
        // The first editable column is in edit.
        QCOMPARE(view()->currentIndex(), rows()->index(1, 0));
        QVERIFY(openEditor<LookupDropDown>());
    }

    // Key Down from row 0 lands on the invitation without starting a row. A printable key starts
    // the insert and opens the drop-down with that key as its text and its popup shown.
    void typingOnTheNewRowLineStartsARow()
    {
        clickCell(0, 0);
        QTest::keyClick(view(), Qt::Key_Down);
        QVERIFY(!crew().isEditing());
        QTest::keyClick(view(), 'Z');
        QCOMPARE(crew().state(), DatasetState::Insert);
        auto* box = openEditor<LookupDropDown>();
        QVERIFY(box);
        // The key typed filters the list.
        QCOMPARE(box->text(), "Z");
        QVERIFY(box->isPopupVisible());
        QCOMPARE(box->popupModel()->rowCount(), 2);
    }

    // Tab in the popup list takes its highlighted row. Here that stores Zola's key 12 while the
    // cell shows the name.
    void tabInTheListTakesTheHighlightedRow()
    {
        clickCell(0, 0);
        QTest::keyClick(view(), Qt::Key_Down);
        QTest::keyClick(view(), 'Z');
        auto* box = openEditor<LookupDropDown>();
        QVERIFY(box && box->isPopupVisible());
        QTest::keyClick(box->popupList(), Qt::Key_Tab);
        QCOMPARE(crew().field("EMPLOYEE_ID").asInt(), 12);
        QCOMPARE(rows()->index(1, 0).data().toString(), "Zola Mkhize");
        // and moves on to the next cell, as Tab does
        QCOMPARE(view()->currentIndex(), rows()->index(1, 1));
    }

    // Picking a name sets the key field and emits lookupChosen once with the field name. The line
    // stays in Insert, so the database still holds only Sam's line.
    void choosingAnEmployeeStoresTheKeyAndShowsTheName()
    {
        QSignalSpy chosen(m_grid, &EditableGrid::lookupChosen);
        addCrewLine("Zola Mkhize");
        QCOMPARE(crew().field("EMPLOYEE_ID").asInt(), 12);
        QCOMPARE(rows()->index(1, 0).data().toString(), "Zola Mkhize");
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), "EMPLOYEE_ID");
        // Chosen, not yet stored.
        QCOMPARE(crew().state(), DatasetState::Insert);
        QCOMPARE(storedCrew(), QStringList{"Sam:25.00"});
    }

    // Tab moves from the drop-down to the commission editor. Clicking row 0 then posts the new
    // line and moves the dataset to record 0. The typed 12.5 is stored and shown as 12.50, with no
    // message.
    void movingToAnotherRowStoresThePendingRow()
    {
        addCrewLine("Zola Mkhize");
        QTest::keyClick(openEditor<LookupDropDown>()->lineEdit(), Qt::Key_Tab);
        auto* commission = openEditor<QLineEdit>();
        QVERIFY(commission);
        QCOMPARE(view()->currentIndex(), rows()->index(1, 1));
        QTest::keyClicks(commission, "12.5");
        clickCell(0, 1);
        QCOMPARE(crew().state(), DatasetState::Browse);
        QCOMPARE(crew().recNo(), 0);
        QCOMPARE(storedCrew(), QStringList({"Sam:25.00", "Zola:12.50"}));
        QCOMPARE(shownColumn(1), QStringList({"25.00", "12.50", newRowText}));
        QVERIFY(m_app->messages.shown.isEmpty());
    }

    // Giving focus to another widget posts the line. With no commission typed, it is stored as
    // NULL, read back as "Zola:".
    void leavingTheGridStoresThePendingRow()
    {
        addCrewLine("Zola Mkhize");
        m_elsewhere->setFocus();
        QCOMPARE(crew().state(), DatasetState::Browse);
        QCOMPARE(storedCrew(), QStringList({"Sam:25.00", "Zola:"}));
    }

    // Each row pairs the keys typed into Sam's commission with the stored line read back
    // afterwards. For example, "8." stores as 8.00 and "7" as 7.00. The messages column is empty
    // in every row, since none of these inputs is refused.
    void typedCellsTakeTheFieldsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("decimals") << "12.5"
                                  << "Sam:12.50" << QStringList{};
        QTest::newRow("whole") << "7"
                               << "Sam:7.00" << QStringList{};
        QTest::newRow("cleared") << ""
                                 << "Sam:" << QStringList{};
        // Keys the column cannot hold are not taken, so nothing is refused later.
        QTest::newRow("letters and a minus sign") << "-1a2x"
                                                  << "Sam:12.00" << QStringList{};
        QTest::newRow("decimal comma") << "12,5"
                                       << "Sam:12.50" << QStringList{};
        QTest::newRow("point without decimals") << "8."
                                                << "Sam:8.00" << QStringList{};
        QTest::newRow("third decimal") << "1.255"
                                       << "Sam:1.25" << QStringList{};
    }
    // Double-clicking Sam's commission opens a line edit holding "25.00". Its text is selected and
    // deleted, the keys are typed, and Tab commits the editor to the field before the line is
    // stored.
    void typedCellsTakeTheFieldsText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        doubleClickCell(0, 1);
        auto* editor = openEditor<QLineEdit>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), "25.00");
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Tab);
        // storePendingRow reports whether the post went through; refusedStoreKeepsTheRowPending
        // shows it returning false when refused.
        QVERIFY(m_grid->storePendingRow());
        QCOMPARE(storedCrew(), QStringList{stored});
        QCOMPARE(m_app->messages.texts(), messages);
    }

    void refusedStoreKeepsTheRowPending_data()
    {
        QTest::addColumn<PostHook>("hook");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("check told the user") << PostHook::SilentAbort << QStringList{};
        QTest::newRow("refused") << PostHook::Refusal
                                 << QStringList{"No commission rate for this employee"};
    }
    // A BeforePost hook that always throws makes every post fail. Clicking row 0 then tries to
    // store the new line and is refused. The dataset stays in Insert on record 1, and the view
    // keeps row 1 current and alone selected.
    void refusedStoreKeepsTheRowPending()
    {
        QFETCH(PostHook, hook);
        QFETCH(QStringList, messages);
        crew().addHook(DatasetEvent::BeforePost, [hook](Dataset&) {
            if (hook == PostHook::SilentAbort)
                throw SilentAbort();
            throw std::runtime_error("No commission rate for this employee");
        });
        addCrewLine("Zola Mkhize");
        clickCell(0, 1);
        QCOMPARE(crew().state(), DatasetState::Insert);
        QCOMPARE(crew().recNo(), 1);
        QCOMPARE(view()->currentIndex().row(), 1);
        QCOMPARE(view()->selectionModel()->selectedRows(), QModelIndexList{rows()->index(1, 0)});
        // SilentAbort expects an empty list; Refusal expects the runtime_error text passed on by
        // the error handler.
        QCOMPARE(m_app->messages.texts(), messages);
        // Storing directly is refused again by the same hook, and the database still holds only
        // Sam.
        QVERIFY(!m_grid->storePendingRow());
        QCOMPARE(storedCrew(), QStringList{"Sam:25.00"});
    }

    // A row started or given up moves the new-row line along without a new set of rows.
    void rowsComeAndGoWithoutAReset()
    {
        // The spies show that append and cancel on the dataset itself, not through the grid, reach
        // the view as single row insertions and removals with no model reset.
        QSignalSpy resets(rows(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows(), &QAbstractItemModel::rowsRemoved);
        crew().append();
        QCOMPARE(inserted.count(), 1);
        // Argument 1 of rowsInserted is the first inserted row: the new record goes in at row 1,
        // ahead of the invitation.
        QCOMPARE(inserted.first().at(1).toInt(), 1);
        QCOMPARE(shownColumn(2), QStringList({"0821112222", "", newRowText}));
        // The invitation's four-column span moves with it to row 2, and moves back to row 1 after
        // the cancel.
        QCOMPARE(view()->columnSpan(2, 0), 4);
        QCOMPARE(view()->currentIndex().row(), 1);
        QCOMPARE(m_grid->footerText(), "2 Records");
        crew().cancel();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 1);
        QCOMPARE(shownColumn(2), QStringList({"0821112222", newRowText}));
        QCOMPARE(view()->columnSpan(1, 0), 4);
        QCOMPARE(m_grid->footerText(), "1 Records");
        QCOMPARE(resets.count(), 0);
    }

    void escapeCancelsThePendingRow()
    {
        // A new row, from its drop-down
        addCrewLine("Zola Mkhize");
        // Escape in the drop-down's line edit cancels the insert, removes the row and closes every
        // editor.
        QTest::keyClick(openEditor<LookupDropDown>()->lineEdit(), Qt::Key_Escape);
        QCOMPARE(crew().state(), DatasetState::Browse);
        QCOMPARE(shownColumn(0), QStringList({"Sam Dube", newRowText}));
        QVERIFY(!openEditor<QWidget>());

        // A changed row, from the grid
        doubleClickCell(0, 1);
        QTest::keyClicks(openEditor<QLineEdit>(), "99");
        QTest::keyClick(openEditor<QLineEdit>(), Qt::Key_Tab);
        // Tab commits 99 into the field, but the record is only in Edit; nothing is posted yet.
        QCOMPARE(crew().state(), DatasetState::Edit);
        QCOMPARE(crew().field("COMMISSION").displayText(), "99.00");
        // Escape on the view cancels the edit, so the shown and stored commission both go back to
        // 25.00.
        QTest::keyClick(view(), Qt::Key_Escape);
        QCOMPARE(crew().state(), DatasetState::Browse);
        QCOMPARE(shownColumn(1), QStringList({"25.00", newRowText}));
        QCOMPARE(storedCrew(), QStringList{"Sam:25.00"});
    }

    // The left column lists the crew lines expected to remain stored after the key press and
    // answer. Ctrl+Delete asks the same question as plain Delete.
    void deleteKeyAsksFirst_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("yes") << Qt::KeyboardModifiers{} << MessageAnswer::Yes << QStringList{};
        QTest::newRow("no") << Qt::KeyboardModifiers{} << MessageAnswer::No
                            << QStringList{"Sam:25.00"};
        QTest::newRow("ctrl, yes")
            << Qt::KeyboardModifiers{Qt::ControlModifier} << MessageAnswer::Yes << QStringList{};
    }
    // The confirmation callback asks the fixture's messages, which answer from the queued list.
    // The question must be shown once in every case. The model keeps one row more than the dataset
    // for the invitation.
    void deleteKeyAsksFirst()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(MessageAnswer, answer);
        QFETCH(QStringList, left);
        m_grid->setDeleteConfirmation(
            [this] { return m_app->messages.confirm("Remove this employee from the job?"); });
        m_app->messages.answer({answer});
        clickCell(0, 0);
        QTest::keyClick(view(), Qt::Key_Delete, modifiers);
        QCOMPARE(m_app->messages.texts(), QStringList{"Remove this employee from the job?"});
        QCOMPARE(storedCrew(), left);
        QCOMPARE(crew().recordCount(), int(left.size()));
        QCOMPARE(rows()->rowCount(), int(left.size()) + 1);
    }

    // With no confirmation callback set, Delete on a stored row leaves it in place.
    void deleteKeyWithoutConfirmationOrOnANewRow()
    {
        clickCell(0, 0);
        QTest::keyClick(view(), Qt::Key_Delete);
        QCOMPARE(storedCrew(), QStringList{"Sam:25.00"});

        // A row being inserted is dropped without a question.
        m_grid->setDeleteConfirmation([this] { return m_app->messages.confirm("Delete record?"); });
        addCrewLine("Zola Mkhize");
        // Delete during an insert cancels the pending line even though a confirmation callback is
        // now set; no question is shown.
        QTest::keyClick(view(), Qt::Key_Delete);
        QCOMPARE(crew().state(), DatasetState::Browse);
        QCOMPARE(shownColumn(0), QStringList({"Sam Dube", newRowText}));
        QVERIFY(m_app->messages.shown.isEmpty());
    }

    // The navigator's delete button stays hidden until setDeleteOnlyNavigator(true). A click
    // removes the current stored line with no message, after which the footer reads "0 Records"
    // and the button is disabled.
    void navigatorDeletesAtOnce()
    {
        QAbstractButton* button = m_grid->navigatorDeleteButton();
        QVERIFY(!button->isVisible());
        m_grid->setDeleteOnlyNavigator(true);
        QVERIFY(button->isVisible());
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(storedCrew(), QStringList{});
        QVERIFY(m_app->messages.shown.isEmpty());
        QCOMPARE(shownColumn(0), QStringList{newRowText});
        QCOMPARE(m_grid->footerText(), "0 Records");
        QVERIFY(!button->isEnabled());
    }

    // Choosing the drop-down's own new-entry row emits newEntryRequested with the field name
    // instead of lookupChosen.
    void newEntryRowOfTheDropDownAsksForAnEmployee()
    {
        QSignalSpy requested(m_grid, &EditableGrid::newEntryRequested);
        QSignalSpy chosen(m_grid, &EditableGrid::lookupChosen);
        clickCell(m_grid->newRowLine(), 0);
        auto* box = openEditor<LookupDropDown>();
        QVERIFY(box);
        pickFromList(*box, "Click here to add a new employee");
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().first().toString(), "EMPLOYEE_ID");
        QCOMPARE(chosen.count(), 0);
    }

    // Cases of column, grid-enabled and expected editability. Only the lookup and typed columns of
    // an enabled grid can be edited.
    void whatCanBeEdited_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("editable");
        QTest::newRow("lookup") << 0 << true << true;
        QTest::newRow("typed") << 1 << true << true;
        QTest::newRow("read-only") << 2 << true << false;
        QTest::newRow("calculated") << 3 << true << false;
        QTest::newRow("disabled grid") << 1 << false << false;
        QTest::newRow("disabled lookup") << 0 << false << false;
    }
    // Both the model's ItemIsEditable flag and whether a double-click opens an editor must match
    // the expected editability.
    void whatCanBeEdited()
    {
        QFETCH(int, column);
        QFETCH(bool, enabled);
        QFETCH(bool, editable);
        m_grid->setEnabled(enabled);
        QCOMPARE(bool(rows()->index(0, column).flags() & Qt::ItemIsEditable), editable);
        doubleClickCell(0, column);
        QCOMPARE(openEditor<QWidget>() != nullptr, editable);
        // The new-row line starts nothing in a disabled grid, and the rows still show.
        m_grid->startNewRow();
        QCOMPARE(crew().state() == DatasetState::Insert, enabled);
        QCOMPARE(rows()->index(0, 0).data().toString(), "Sam Dube");
    }

    // Closing the dataset leaves the model with no rows at all, not even the invitation. Reopening
    // brings back both.
    void followsTheDatasetThroughCloseAndRefresh()
    {
        crew().close();
        QCOMPARE(rows()->rowCount(), 0);
        QCOMPARE(m_grid->footerText(), "0 Records");
        crew().open();
        QCOMPARE(shownColumn(0), QStringList({"Sam Dube", newRowText}));
        // A line added behind the grid's back shows only after refresh. Its NULL commission still
        // gives a displayed row.
        test::sql(*m_app).execute("INSERT INTO TBL_JOB_CARD_EMPLOYEE VALUES (2, 12, 7, NULL)");
        crew().refresh();
        QCOMPARE(shownColumn(0), QStringList({"Sam Dube", "Zola Mkhize", newRowText}));
        QCOMPARE(m_grid->footerText(), "2 Records");
        // Moving the dataset moves the view's current row, and clicking a row moves the dataset
        // back.
        crew().moveTo(1);
        QCOMPARE(view()->currentIndex().row(), 1);
        clickCell(0, 1);
        QCOMPARE(crew().recNo(), 0);
        // A name changed in the employee window shows at once.
        test::sql(*m_app).execute(
            "UPDATE TBL_EMPLOYEE SET SURNAME = 'Mkhize-Dlamini' WHERE EMPLOYEE_ID = 12");
        // The lookup column reads names from qry_Employee, so refreshing that query alone changes
        // the shown name.
        m_app->data.qry_Employee->refresh();
        QCOMPARE(rows()->index(1, 0).data().toString(), "Zola Mkhize-Dlamini");
    }

    void layoutRoundTrip()
    {
        // Settings live in a temporary directory, so nothing outside the test is written.
        QTemporaryDir dir;
        QSettings settings(dir.filePath("kestrin.ini"), QSettings::IniFormat);
        m_grid->setListName("JobCrew");
        m_grid->moveColumn("COMMISSION", 0);
        m_grid->setColumnWidth("COMMISSION", 90);
        m_grid->setColumnVisible("CELL", false);
        m_grid->storeLayout(settings);
        // The list name appears twice in the key path. Column positions are numbered from 1, so
        // COMMISSION, moved to position 0, is stored under "1".
        QCOMPARE(settings.value("Columns/JobCrew/JobCrew/Column/1/Field").toString(), "COMMISSION");

        auto restored = makeGrid();
        restored->setListName("JobCrew");
        restored->restoreLayout(settings);
        // The saved order comes back, with the hidden CELL column placed after the visible ones.
        QCOMPARE(restored->columnOrder(),
                 QStringList({"COMMISSION", "EMPLOYEE_ID", "SHARE", "CELL"}));
        // A width set before storing is restored, while EMPLOYEE_ID keeps the 160 given by
        // makeGrid.
        QCOMPARE(restored->columnWidth("COMMISSION"), 90);
        QCOMPARE(restored->columnWidth("EMPLOYEE_ID"), 160);
        QVERIFY(!restored->isColumnVisible("CELL"));
        // The invitation starts in the first column shown.
        QCOMPARE(restored->view()->columnSpan(1, 1), 4);
    }
};

KESTRIN_TEST_MAIN(TestEditableGrid)
#include "tst_editable_grid.moc"
