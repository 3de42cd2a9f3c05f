#pragma once

#include "record_window.h"

class QLineEdit;

namespace kestrin {

class DataGrid;

// What tells one simple lookup list from another.
struct LookupList {
    QString className;    // Tfrm_City
    QString caption;      // "City"
    QString datasetName;  // dt_City
    QString field;        // CITY
    QString label;        // "City"
    QString hint;         // "The name of the city"
    QString emptyWarning; // empty: no check of its own (the dataset's required rule refuses)
    QString created;
    QString edited;
    QString deleted; // stored as written, trailing blanks included
    bool refreshAfterDeclinedDelete = false;
    int helpTopic = 0;
};

// The six one-column lists: job types, suburbs, cities, employee types, advert types and
// payment types.
const QList<LookupList>& lookupLists();
const LookupList* findLookupList(const QString& className);

class LookupWindow : public RecordWindow {
    Q_OBJECT
public:
    LookupWindow(AppContext& context, const LookupList& list, QWidget* parent = nullptr);

    QLineEdit* editor() const { return m_editor; }
    DataGrid* grid() const { return m_grid; }
    const LookupList& list() const { return m_lookup; }

protected:
    bool checkRecord() override;
    void normaliseRecord() override;
    QString auditRecordText() const override;
    bool refreshAfterDeclinedDelete() const override { return m_lookup.refreshAfterDeclinedDelete; }

private:
    LookupList m_lookup;
    QLineEdit* m_editor;
    DataGrid* m_grid;
};

} // namespace kestrin
