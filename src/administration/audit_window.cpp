/*
 * Shows the shared audit query in a grid with Search and Clear commands and a box choosing how
 * many of the newest rows to fetch. The row limit lives only in the query's first line, which
 * auditFirstLine builds. The constructor and rowCountChosen both replace that line, then close,
 * reset and reopen the dataset so the new limit is used. Searches become server conditions through
 * applyQueryFilter. The constructor also clears any filter left in the shared query from before.
 */
#include "audit_window.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "grid/data_grid.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/filter_actions.h"
#include "shell/kestrin_application.h"
#include "shell/query_filter.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// Must be one of rowCounts(). Otherwise indexOf at the combo box setup returns -1 and the box
// starts with nothing selected.
constexpr int initialRowCount = 100;
// Above this many rows the user is asked first.
constexpr int largeRowCount = 1000;

} // namespace

// The function-local static is built on first call and shared by every window. Its order is the
// order of the box's items.
const QList<int>& Tfrm_Audit::rowCounts()
{
    static const QList<int> counts{10, 100, 1000, 2000, 3000, 5000, 10000, 100000};
    return counts;
}

QString auditFirstLine(int rowCount)
{
    return QStringLiteral(" SELECT FIRST ") + QString::number(rowCount);
}

Tfrm_Audit::Tfrm_Audit(AppContext& context, QWidget* parent)
    : QWidget(parent),
      act_Filter(addWindowAction(
          this, QStringLiteral("act_Filter"), QStringLiteral("&Search"),
          QStringLiteral("Search through the records"),
          themeIcon(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView))),
      act_Reset(
          addWindowAction(this, QStringLiteral("act_Reset"), QStringLiteral("C&lear"),
                          QStringLiteral("Show all records"),
                          themeIcon(QStringLiteral("edit-clear"), QStyle::SP_DialogResetButton))),
      m_context(context), m_rowCount(new QComboBox(this))
{
    setObjectName(QStringLiteral("Tfrm_Audit"));
    setWindowTitle(QStringLiteral("Audit"));

    DataAccess& data = context.data;
    Dataset* audits = data.qry_Audit;
    // A filter left by an earlier audit window goes: this one starts unfiltered.
    QStringList lines = filteredQueryLines(audits->sql(), QString());
    // This assumes the query has at least one line. The dataset is closed before setSql and
    // reopened after it; otherwise the open dataset would keep running the old text.
    lines[0] = auditFirstLine(initialRowCount);
    audits->close();
    audits->setSql(lines);
    audits->open();
    // dt_Audit is opened only when it is not yet active, so a second audit window leaves an open
    // one as it is.
    if (!data.dt_Audit->isActive())
        data.dt_Audit->open();

    m_grid = new DataGrid(audits,
                          {QStringLiteral("DESCRIPTION"), QStringLiteral("DATE_TIME"),
                           QStringLiteral("RECORD_NO"), QStringLiteral("USER_NAME")},
                          this);

    m_grid->setColumnWidth(QStringLiteral("DESCRIPTION"), 320);
    m_grid->setColumnWidth(QStringLiteral("DATE_TIME"), 160);
    m_grid->setColumnWidth(QStringLiteral("RECORD_NO"), 160);
    m_grid->setColumnWidth(QStringLiteral("USER_NAME"), 160);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tlb_Audit"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setIconSize(QSize(32, 32));
    toolBar->addAction(act_Filter);
    toolBar->addAction(act_Reset);
    toolBar->addSeparator();

    m_rowCount->setObjectName(QStringLiteral("cbx_Records"));
    for (int count : rowCounts())
        m_rowCount->addItem(QString::number(count), count);
    // indexOf(100) is 1, so the box starts on "100", matching the limit the query was just opened
    // with.
    m_rowCount->setCurrentIndex(int(rowCounts().indexOf(initialRowCount)));
    const QString rowHint = QStringLiteral("How many of the newest records to show");
    m_rowCount->setToolTip(rowHint);
    m_rowCount->setStatusTip(rowHint);
    auto* rowBox = new QWidget(toolBar);
    auto* rowLayout = new QHBoxLayout(rowBox);
    rowLayout->setContentsMargins(8, 0, 8, 0);
    rowLayout->addWidget(new QLabel(QStringLiteral("Show"), rowBox));
    rowLayout->addWidget(m_rowCount);
    rowLayout->addWidget(new QLabel(QStringLiteral("Records"), rowBox));
    toolBar->addWidget(rowBox);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(m_grid, 1);

    MessageService& messages = context.messages;
    connectFilterActions(act_Filter, act_Reset, m_grid, messages);
    // The condition goes to the server, so the whole trail is searched, not only the rows
    // shown; the query's first line, and so the row limit, stays.
    connect(m_grid, &DataGrid::filterChanged, this, [this](const QString& sql) {
        // A failed filter is handled by runCommand with the window's message service, not thrown
        // out of the signal.
        runCommand(m_context.messages,
                   [&] { applyQueryFilter(m_context, *m_context.data.qry_Audit, sql); });
    });
    connect(m_rowCount, &QComboBox::activated, this, [this, &messages](int index) {
        // The count comes from the item's data stored when the items were added, so the displayed
        // text is never parsed.
        const int count = m_rowCount->itemData(index).toInt();
        runCommand(messages, [this, count] { rowCountChosen(count); });
    });
}

void Tfrm_Audit::rowCountChosen(int count)
{
    // The test is strictly greater, so 1000 runs without a question and 2000 and above ask first.
    // Declining leaves the query and its limit unchanged.
    if (count > largeRowCount &&
        !m_context.messages.confirm(QStringLiteral(
            "Displaying many records can take time depending on the speed of your system. "
            "Continue?")))
        return;
    Dataset* audits = m_context.data.qry_Audit;
    // Unlike the constructor, the current text is kept, so any condition in the later lines stays
    // and only the limit changes.
    QStringList lines = audits->sql();
    lines[0] = auditFirstLine(count);
    audits->close();
    audits->setSql(lines);
    audits->open();
}

} // namespace kestrin
