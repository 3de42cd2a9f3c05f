#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;

namespace kestrin {

struct AppContext;
class Dataset;
class DataGrid;
enum class JobListFilter;

// The "Cases" tab of the job card: the quick filters and the row limit above the list of
// jobs (qry_Job_Card), each row coloured by where the job stands and expandable into its
// crew (qry_Job_Card_Employee). The window keeps the list's layout and reacts to
// editRequested.
class JobRegisterPanel : public QWidget {
    Q_OBJECT
public:
    explicit JobRegisterPanel(AppContext& context, QWidget* parent = nullptr);
    ~JobRegisterPanel() override;

    DataGrid* grid() const { return m_grid; }
    // The window disables it in edit mode.
    QGroupBox* filterGroup() const { return m_filterGroup; }
    // "Show" n "Records": the list's row limit.
    QComboBox* showBox() const { return m_showBox; }

    QAction* act_Filter;
    QAction* act_Reset;
    QAction* act_Job_Card;
    QAction* act_Quote;
    QAction* act_Invoice;
    QAction* act_Unallocated;
    QAction* act_Allocated;
    QAction* act_Completed;
    QAction* act_Paid;
    QAction* act_Cancelled;
    QAction* act_Complaint;
    QAction* act_Today;
    QAction* act_Yesterday;
    QAction* act_Tomorrow;
    QAction* act_ExportToExcel; // on the list's pop-up menu

    // Reads the list and the crews again.
    void refresh();
    // The same, back on the row position the list was on.
    void refreshKeepingPosition();

signals:
    // A job row was double-clicked.
    void editRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* createFilterGroup();
    void createGrid();
    void showOnly(JobListFilter filter);
    void filterBy(const QString& condition);
    void chooseRowLimit(int rowLimit);
    QVariant rowColour(int datasetRow) const;

    AppContext& m_context;
    Dataset* m_jobs;
    Dataset* m_crew;
    DataGrid* m_grid = nullptr;
    QGroupBox* m_filterGroup = nullptr;
    QComboBox* m_showBox = nullptr;
    QMenu* m_listMenu = nullptr;
};

} // namespace kestrin
