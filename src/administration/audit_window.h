#pragma once

#include <QWidget>

class QAction;
class QComboBox;

namespace kestrin {

struct AppContext;
class DataGrid;

// Tfrm_Audit: the audit trail, newest first, at most the chosen number of rows. Its
// search filters the whole trail on the server, and the row limit still applies.
class Tfrm_Audit : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Audit(AppContext& context, QWidget* parent = nullptr);

    QAction* const act_Filter;
    QAction* const act_Reset;

    QComboBox* rowCountBox() const { return m_rowCount; }
    DataGrid* grid() const { return m_grid; }

    // The row counts the "Show" box offers.
    static const QList<int>& rowCounts();

private:
    void rowCountChosen(int count);

    AppContext& m_context;
    QComboBox* m_rowCount;
    DataGrid* m_grid;
};

// The list query's first line for a row limit: " SELECT FIRST 100".
QString auditFirstLine(int rowCount);

} // namespace kestrin
