#include "plumber_tabbed_window.h"

#include "dataset/dataset.h"

#include <QTabWidget>

namespace kestrin {

using namespace people;

TabbedRecordWindow::TabbedRecordWindow(AppContext& context, const QString& className,
                                       const QString& caption, Dataset* editable,
                                       Dataset* listQuery, QWidget* parent)
    : RecordWindow(context, className, caption, editable, parent), m_tabs(new QTabWidget(this))
{
    for (Dataset* data : {listQuery, editable})
        if (!data->isActive())
            data->open();
    // The list reads its own copy, so its searches leave the shared pick lists whole.
    m_listQuery = ownListQuery(listQuery);
}

// The bookmark is the list row's position: after the reload the same position is
// selected, and the editable record follows the list.
void TabbedRecordWindow::refreshList()
{
    const int bookmark = m_listQuery->bookmark();
    m_listQuery->close();
    m_listQuery->open();
    if (!m_listQuery->isEmpty())
        m_listQuery->gotoBookmark(bookmark);
    if (!editable()->isActive())
        editable()->open();
}

bool TabbedRecordWindow::refuseProblem(const std::optional<RecordProblem>& problem)
{
    if (!problem)
        return true;
    return refuse(problem->warning, m_fields.value(problem->field));
}

void TabbedRecordWindow::showMainTab()
{
    if (m_fieldsTab)
        m_tabs->setCurrentWidget(m_fieldsTab);
}

void TabbedRecordWindow::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    if (mode() == Mode::Browse)
        m_tabs->setCurrentIndex(0);
}

} // namespace kestrin
