#pragma once

#include "plumber_rules.h"
#include "record_window.h"

#include <QHash>

class QTabWidget;

namespace kestrin {

// What the employee, insurer and supplier windows share beyond the record window: a
// "Main" tab with the list, a tab with the fields, checks that name their field, and a
// refresh that comes back to the list row the user was on.
class TabbedRecordWindow : public RecordWindow {
    Q_OBJECT
public:
    TabbedRecordWindow(AppContext& context, const QString& className, const QString& caption,
                       Dataset* editable, Dataset* listQuery, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    // The edit widget of a column ("NAME"), for the checks' focus and for tests.
    QWidget* fieldWidget(const QString& field) const { return m_fields.value(field); }
    void refreshList() override;

protected:
    // The window's own copy of the shared list query it was given.
    Dataset* listQuery() const { return m_listQuery; }
    void addField(const QString& field, QWidget* widget) { m_fields.insert(field, widget); }
    void setFieldsTab(QWidget* tab) { m_fieldsTab = tab; }
    bool refuseProblem(const std::optional<people::RecordProblem>& problem);
    void showMainTab() override;
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* m_tabs;
    Dataset* m_listQuery = nullptr;
    QWidget* m_fieldsTab = nullptr;
    QHash<QString, QWidget*> m_fields;
};

} // namespace kestrin
