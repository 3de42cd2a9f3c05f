#pragma once

#include "jobs/job_record.h"
#include "jobs/rules/job_record_rules.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace kestrin {

struct AppContext;
class Dataset;
class EditableGrid;
class JobAttachmentsGroup;
class JobClientPick;
class JobImagesPanel;
class JobLineRules;
class JobNotesEditor;
class JobRegisterPanel;
class KeyComboBinding;
struct JobCardTotalsView;

// All work on jobs happens here: the register of jobs on "Cases", the selected job on the
// other tabs, and the commands of the toolbar. The window is in browse mode or edit mode;
// each command sets the mode, not the job record's own state.
class Tfrm_Job_Card : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Browse, Edit };

    explicit Tfrm_Job_Card(AppContext& context, QWidget* parent = nullptr);
    ~Tfrm_Job_Card() override;

    Mode mode() const { return m_mode; }
    QTabWidget* tabs() const { return m_tabs; }
    QToolBar* toolBar() const { return m_toolBar; }
    JobRegisterPanel* registerPanel() const { return m_register; }
    EditableGrid* itemGrid() const { return m_itemGrid; }
    EditableGrid* crewGrid() const { return m_crewGrid; }
    QToolButton* convertButton() const { return m_convertButton; }

    QAction* const Act_New;
    QAction* const act_Edit;
    QAction* const act_Delete;
    QAction* const act_Save;
    QAction* const act_Cancel;
    QAction* const act_Convert_To_Job_Card;
    QAction* const act_Convert_To_Quote;
    QAction* const act_Convert_To_Invoice;
    QAction* const act_Print;
    QAction* const act_Email;
    QAction* const act_Fax;
    QAction* const act_SMS_Client;
    QAction* const act_SMS_Employee;

    // The flows behind the commands; errors reach the caller (the actions show them).
    void newJob();
    void editJob();
    void saveJob();
    void cancelJob();
    void deleteJob();
    void convertJob(JobConversion conversion);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createToolBar();
    QWidget* createPreJobPage();
    QWidget* createUnitPage();
    QWidget* createItemsPage();
    QWidget* createNotesPage();
    QWidget* createImagesPage();
    QWidget* createOutsurancePage();
    EditableGrid* createItemGrid(QWidget* parent);
    EditableGrid* createCrewGrid(QWidget* parent);
    void connectRecordSignals();

    void setMode(Mode mode);
    void updateConvertState();
    void applySettingsSwitches();
    // Lists shown again from the database; a stored or converted job stays selected.
    void refreshListAt(const QVariant& jobCardId);
    void showPreJob(QWidget* focus);
    void recomputeTotals();
    void showClientValues();
    void showInsurerValues();
    bool isEditingJob() const;
    void restoreLayouts();
    void storeLayouts();

    AppContext& m_context;
    Dataset* m_job;
    Mode m_mode = Mode::Browse;
    bool m_layoutsRestored = false; // set by the first show, which starts the window
    QList<int> m_hooks;

    QToolBar* m_toolBar = nullptr;
    QToolButton* m_convertButton = nullptr;
    QToolButton* m_printButton = nullptr;
    QToolButton* m_smsButton = nullptr;
    QTabWidget* m_tabs = nullptr;
    JobRegisterPanel* m_register = nullptr;
    QWidget* m_preJobPage = nullptr;
    QWidget* m_unitPage = nullptr;
    QWidget* m_outsurancePage = nullptr;

    // Groups that edit mode enables; the invoice lock disables the first three again
    // together with the item grid.
    QGroupBox* m_clientGroup = nullptr;
    QGroupBox* m_crewGroup = nullptr;
    QGroupBox* m_insurerGroup = nullptr;
    QList<QPointer<QWidget>> m_editGroups;
    EditableGrid* m_itemGrid = nullptr;
    EditableGrid* m_crewGrid = nullptr;
    JobImagesPanel* m_images = nullptr;
    JobNotesEditor* m_notes = nullptr;
    JobAttachmentsGroup* m_attachments = nullptr;

    QLabel* m_docType = nullptr;
    QLabel* m_docNumber = nullptr;
    QComboBox* m_client = nullptr;
    JobClientPick* m_clientPick = nullptr;
    QComboBox* m_insurer = nullptr;
    QComboBox* m_jobType = nullptr;
    QComboBox* m_advert = nullptr;
    QComboBox* m_paymentType = nullptr;
    QSpinBox* m_reminder = nullptr;
    QCheckBox* m_paid = nullptr;
    QList<QPair<QString, QLineEdit*>> m_clientValues;  // CLIENT_ column, shown value
    QList<QPair<QString, QLineEdit*>> m_insurerValues; // insurer column, shown value
    std::unique_ptr<JobCardTotalsView> m_totals;
    std::unique_ptr<JobLineRules> m_lineRules;
};

// A Convert entry as the window runs it on the job record's job: the refusal's notice or
// the question, then the conversion with the user's answer.
ConversionResult askAndConvertJob(AppContext& context, JobConversion conversion,
                                  const QDate& today = QDate::currentDate());

} // namespace kestrin
