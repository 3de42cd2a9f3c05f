#pragma once

#include "field_rows.h"
#include "plumber_rules.h"
#include "record_window.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

class QTabWidget;

namespace kestrin {

class DataAccess;
class DataGrid;

// All a master-data window of the tabbed kind is made of: the noun of its audit rows, the
// list with its captions and search hints, the field rows, and the rules it calls.
struct MasterDescription {
    QString className;
    QString caption;
    QString noun; // "created <noun>", "edited <noun>", "deleted <noun>"
    Dataset* const DataAccess::*editable = nullptr;
    Dataset* const DataAccess::*listQuery = nullptr;

    // The "Main" tab.
    QStringList listColumns;
    QStringList listCaptions;
    QString gridName;
    QString listName;
    bool storeFilter = true;
    QString listHint;
    QString listGroup; // a group box around the list when set; such a list has no footer
    QString filterHint;
    QString resetCaption; // the search group's own caption when set
    QString resetHint;

    // The fields tab: one column of rows, or two when some go to the right.
    QString fieldsTab;
    QString fieldsGroup;
    QList<form::FieldRow> fields;
    int oneColumnWidth = 0;
    QString notesHint; // a "Notes" tab over the NOTES column when set

    // The rules. referenceMessage is empty when nothing refers to the record.
    std::function<std::optional<people::RecordProblem>(const Dataset&)> check;
    std::function<void(Dataset&)> normalise;
    std::function<QString(const Dataset&)> auditText;
    QString idColumn;
    std::function<QString(DataAccess&, const QVariant&)> referenceMessage;
};

// The audit text of the firms' windows: the company's name.
QString companyAuditText(const Dataset& record);

// A master-data window made from its description: a "Main" tab with the search group
// and the list, a tab with the fields, checks that name their field, and a refresh that
// comes back to the list row the user was on.
class MasterRecordWindow : public RecordWindow {
    Q_OBJECT
public:
    MasterRecordWindow(AppContext& context, MasterDescription description,
                       QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    DataGrid* grid() const { return m_grid; }
    // The edit widget of a column ("NAME"), for the checks' focus and for tests.
    QWidget* fieldWidget(const QString& column) const { return m_rows->field(column); }
    // The "..." beside a pick list.
    QToolButton* lookupButton(const QString& column) const { return m_rows->button(column); }
    void refreshList() override;

protected:
    // The window's own copy of the shared list query it was given.
    Dataset* listQuery() const { return m_listQuery; }

    bool checkRecord() override;
    void normaliseRecord() override;
    QString auditRecordText() const override;
    bool referenceCheck() override;
    void showMainTab() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createListTab();
    QWidget* createFieldsTab();

    MasterDescription m_description;
    QTabWidget* m_tabs;
    Dataset* m_listQuery = nullptr;
    DataGrid* m_grid = nullptr;
    QWidget* m_fieldsTab = nullptr;
    std::unique_ptr<form::FieldRows> m_rows;
};

} // namespace kestrin
