/*
 * Builds a tabbed master-data window entirely from a MasterDescription. The constructor opens the
 * shared list query and the editable dataset, takes its own copy of the list query, and builds a
 * Main tab (search group beside the grid) and a fields tab from the description's rows, plus a
 * Notes tab when a notes hint is given. The record hooks RecordWindow calls (check, normalise,
 * audit text and reference check) each forward to the matching function in the description, and
 * refreshList reloads the list copy while keeping the row position.
 */
#include "master_record_window.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "grid/data_grid.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kestrin {

using namespace form;

QString companyAuditText(const Dataset& record)
{
    return record.field(QStringLiteral("COMPANY")).asString();
}

// The base is built from the description before it is moved into m_description, so the body must
// use m_description from then on.
MasterRecordWindow::MasterRecordWindow(AppContext& context, MasterDescription description,
                                       QWidget* parent)
    : RecordWindow(context, description.className, description.caption,
                   context.data.*description.editable, parent),
      m_description(std::move(description)), m_tabs(new QTabWidget(this))
{
    // listQuery and editable are pointers to DataAccess members, resolved here on the
    // application's data.
    Dataset* shared = context.data.*m_description.listQuery;
    openClosed({shared, editable()});
    // The list reads its own copy, so its searches leave the shared pick lists whole.
    m_listQuery = ownListQuery(shared);
    setAuditPhrases(phrasesFor(m_description.noun));
    setStyleSheet(shadedStyleSheet());

    // createListTab reads m_listQuery, so the copy must exist before it runs.
    m_tabs->addTab(createListTab(), QStringLiteral("Main"));
    m_fieldsTab = createFieldsTab();
    m_tabs->addTab(m_fieldsTab, m_description.fieldsTab);
    // fields must not be empty: the parent of the first row's widget is the group edit mode
    // governs, and that widget itself is passed as the lead field.
    QList<QWidget*> editWidgets{fieldWidget(m_description.fields.first().column)->parentWidget()};
    if (!m_description.notesHint.isEmpty()) {
        auto* notesTab = new QWidget;
        editWidgets << notesGroup(editable(), QStringLiteral("NOTES"), m_description.notesHint,
                                  notesTab);
        m_tabs->addTab(notesTab, QStringLiteral("Notes"));
    }
    setEditWidgets(editWidgets, fieldWidget(m_description.fields.first().column));

    layOutUnderToolBar(m_tabs);
}

QWidget* MasterRecordWindow::createListTab()
{
    const MasterDescription& d = m_description;
    // Captions pair with columns by position.
    labelColumns(m_listQuery, d.listColumns, d.listCaptions);

    auto* tab = new QWidget;
    QWidget* list = tab;
    if (!d.listGroup.isEmpty())
        list = new QGroupBox(d.listGroup, tab);
    m_grid = new DataGrid(m_listQuery, d.listColumns, list);
    m_grid->setObjectName(d.gridName);
    if (!d.listHint.isEmpty())
        setHint(m_grid, d.listHint);
    m_grid->setListName(d.listName, d.storeFilter);
    if (list != tab) {
        // A list in a group has no footer.
        if (auto* footer = m_grid->findChild<QLabel*>(QStringLiteral("footer")))
            footer->hide();
        (new QVBoxLayout(list))->addWidget(m_grid);
    } else {
        // Without a group, the grid itself is the list widget placed in the layout and handed to
        // setList.
        list = m_grid;
    }

    // The search group filters the window's own list copy; it is fixed at 160 wide while the list
    // takes all spare width.
    QGroupBox* search = createSearchGroup(m_grid, m_listQuery, false);
    setCommandHint(act_Filter, d.filterHint);
    if (!d.resetCaption.isEmpty())
        act_Reset->setText(d.resetCaption);
    if (!d.resetHint.isEmpty())
        setCommandHint(act_Reset, d.resetHint);
    search->setFixedWidth(160);

    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(search);
    layout->addWidget(list, 1);
    setList(list, m_listQuery);
    keepLayout(m_grid);
    return tab;
}

QWidget* MasterRecordWindow::createFieldsTab()
{
    const MasterDescription& d = m_description;
    auto* tab = new QWidget;
    auto* group = new QGroupBox(d.fieldsGroup, tab);
    m_rows =
        std::make_unique<FieldRows>(context(), editable(), d.fields, RequiredLook::Shaded, group);

    // A single row with Side::Right is enough to switch the tab to two columns.
    const bool twoColumns = std::any_of(d.fields.begin(), d.fields.end(), [](const FieldRow& row) {
        return row.side == Side::Right;
    });
    if (twoColumns) {
        auto* columns = new QGridLayout(group);
        for (Side side : {Side::Left, Side::Right}) {
            QFormLayout* form = rightAlignedForm();
            m_rows->layOut(form, side);
            // Left rows go in grid column 0 and right rows in column 1, with equal stretch so both
            // halves widen together; the legend then sits in row 1 under the left column.
            columns->addLayout(form, 0, side == Side::Left ? 0 : 1, Qt::AlignTop);
            columns->setColumnStretch(side == Side::Left ? 0 : 1, 1);
        }
        columns->setHorizontalSpacing(24);
        columns->addWidget(requiredLegend(group, RequiredLook::Shaded), 1, 0);
    } else {
        QFormLayout* form = rightAlignedForm();
        m_rows->layOut(form);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->addLayout(form);
        groupLayout->addWidget(requiredLegend(group, RequiredLook::Shaded));
        // oneColumnWidth caps only the single-column layout; it has no effect with two columns.
        group->setMaximumWidth(d.oneColumnWidth);
    }

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    // The stretch keeps the group at the top of the tab.
    layout->addStretch();
    return tab;
}

// The bookmark is the list row's position: after the reload the same position is
// selected, and the editable record follows the list.
void MasterRecordWindow::refreshList()
{
    // The position is taken before the query is closed and reopened.
    const int bookmark = m_listQuery->bookmark();
    m_listQuery->close();
    m_listQuery->open();
    // An empty result has no row to go back to, so the jump is skipped.
    if (!m_listQuery->isEmpty())
        m_listQuery->gotoBookmark(bookmark);
    // The editable dataset is reopened only if it is no longer active.
    if (!editable()->isActive())
        editable()->open();
}

bool MasterRecordWindow::checkRecord()
{
    const std::optional<people::RecordProblem> problem = m_description.check(*editable());
    // No problem means the record passes; otherwise refuse shows the warning with the widget of
    // the problem's field.
    return !problem || refuse(problem->warning, fieldWidget(problem->field));
}

void MasterRecordWindow::normaliseRecord()
{
    m_description.normalise(*editable());
}

QString MasterRecordWindow::auditRecordText() const
{
    return m_description.auditText(*editable());
}

bool MasterRecordWindow::referenceCheck()
{
    // The description's function gets the record's idColumn value; an empty message means nothing
    // refers to the record.
    return allowUnlessReferenced(
        m_description.referenceMessage(context().data, editable()->value(m_description.idColumn)));
}

void MasterRecordWindow::showMainTab()
{
    // Shows the fields tab rather than tab 0.
    m_tabs->setCurrentWidget(m_fieldsTab);
}

void MasterRecordWindow::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    // A window shown while browsing comes back to the Main list tab; in any other mode the current
    // tab is kept.
    if (mode() == Mode::Browse)
        m_tabs->setCurrentIndex(0);
}

} // namespace kestrin
