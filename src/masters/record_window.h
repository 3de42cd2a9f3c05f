#pragma once

#include "dataset/dataset.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QFormLayout;
class QGroupBox;
class QToolBar;
class QSettings;

namespace kestrin {

struct AppContext;
class DataGrid;
class OwnListQuery;

// The shape every master-data window shares: a toolbar with New, Edit, Delete, Save and
// Cancel, a list of the records and edit fields bound to the current record of a shared
// dataset. Browse mode: fields off, list on; edit mode: fields on, list off, so the
// current record cannot change while it is edited. Subclasses supply the checks, the
// normalisation, the audit phrases and, where records are referenced, a reference check.
class RecordWindow : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Browse, Edit };
    // The descriptions of the audit rows of a save of a new record, of an edit and of a
    // delete.
    struct AuditPhrases {
        QString created;
        QString edited;
        QString deleted;
    };
    // "created <noun>", "edited <noun>", "deleted <noun>".
    static AuditPhrases phrasesFor(const QString& noun);

    RecordWindow(AppContext& context, const QString& className, const QString& caption,
                 Dataset* editable, QWidget* parent = nullptr);
    ~RecordWindow() override;

    const QString& className() const { return m_className; }
    QString caption() const { return windowTitle(); }
    Mode mode() const { return m_mode; }
    Dataset* editable() const { return m_editable; }
    QToolBar* toolBar() const { return m_toolBar; }

    QAction* const Act_New;
    QAction* const act_Edit;
    QAction* const act_Delete;
    QAction* const act_Save;
    QAction* const act_Cancel;
    // Present in windows with a search group (createSearchGroup).
    QAction* act_Filter = nullptr;
    QAction* act_Reset = nullptr;
    QAction* act_Export = nullptr;

    // The flows behind the commands; errors reach the caller (the actions show them).
    void newRecord();
    void editRecord();
    void saveRecord();
    void deleteRecord();
    void cancelRecord();
    // Close the list dataset and open it again.
    virtual void refreshList();

protected:
    AppContext& context() const { return m_context; }
    // Widgets enabled only in edit mode, and the one that takes the focus first.
    void setEditWidgets(const QList<QWidget*>& widgets, QWidget* first);
    // The window's own copy of a shared list query, for its list: searches narrow the copy
    // only, and the shared query's details follow the copy while the window lives (see
    // OwnListQuery). Hand the copy to setList, whose widget then keeps it.
    Dataset* ownListQuery(Dataset* shared);
    // The list: disabled in edit mode; its dataset is the one refreshed after Save/Delete.
    void setList(QWidget* list, Dataset* listDataset);
    // The toolbar over the window's body, which takes the rest of the height.
    void layOutUnderToolBar(QWidget* body);
    // Opens those of the datasets that are closed.
    static void openClosed(std::initializer_list<Dataset*> datasets);
    // The layout of the small windows: the toolbar over the list, and beside the list a
    // group of the given caption holding the returned form (labels aligned right).
    QFormLayout* layOutListAndDetails(QWidget* list, const QString& caption, int minimumWidth);
    // Lists whose layout is kept under Software\Kestrin\Columns\<list name>.
    void keepLayout(DataGrid* grid);
    // The search group of the larger windows: act_Filter "&Search" opens the grid's filter
    // editor and filters the list query on the server; act_Reset "S&how All" clears it;
    // act_Export "&Export" where asked (live once the export wizard exists).
    QGroupBox* createSearchGroup(DataGrid* grid, Dataset* listQuery, bool withExport);
    // An Export command: every row of the list through the export wizard.
    void connectExport(QAction* action, const Dataset* list, const QString& title);
    void setMode(Mode mode);

    // Shows the warning, focuses the field and returns false when a check fails.
    virtual bool checkRecord() { return true; }
    virtual void normaliseRecord() {}
    void setAuditPhrases(const AuditPhrases& phrases) { m_phrases = phrases; }
    virtual QString createdDescription() const { return m_phrases.created; }
    virtual QString editedDescription() const { return m_phrases.edited; }
    virtual QString deletedDescription() const { return m_phrases.deleted; }
    // The record text written with the audit row.
    virtual QString auditRecordText() const = 0;
    // False (after its own message) when other records still use this one.
    virtual bool referenceCheck() { return true; }
    // For referenceCheck(): true when there is no message, else false after showing it.
    bool allowUnlessReferenced(const QString& message);
    // For checkRecord(): refuses with the check's warning at the widget of its field, the
    // field given as pairs of the check's field and its widget; true when no pair matches.
    template <typename Check>
    bool refuseAt(const Check& check,
                  std::initializer_list<std::pair<decltype(Check::field), QWidget*>> fields)
    {
        for (const auto& [field, widget] : fields)
            if (check.field == field)
                return refuse(check.warning, widget);
        return true;
    }
    // A hook on the editable dataset for the window's lifetime.
    void hookEditable(DatasetEvent event, Dataset::Hook hook);
    // Deletes the current record, then writes the deleted audit row; false when the
    // record stays (after the window's own message), which ends the Delete command there.
    // Runs inside the Delete's unit of work: an error undoes the delete and its row.
    virtual bool removeRecord(const QString& recordText);
    // Some lists go back to their first row when the delete question is answered No.
    virtual bool refreshAfterDeclinedDelete() const { return false; }
    // Larger windows with tabs show the tab holding the main fields.
    virtual void showMainTab() {}
    // Warn with OK, then focus the field; for checkRecord().
    bool refuse(const QString& warning, QWidget* field);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateActions();
    void restoreLayouts();
    void storeLayouts();

    AppContext& m_context;
    QString m_className;
    Dataset* m_editable;
    Dataset* m_listDataset = nullptr;
    QPointer<QWidget> m_list;
    QPointer<QWidget> m_searchGroup;
    QList<QPointer<QWidget>> m_editWidgets;
    QPointer<QWidget> m_firstEditWidget;
    QList<DataGrid*> m_keptGrids;
    QPointer<OwnListQuery> m_ownList;
    QToolBar* m_toolBar;
    AuditPhrases m_phrases;
    QList<int> m_hooks;
    Mode m_mode = Mode::Browse;
    bool m_layoutsRestored = false;
    bool m_shown = false;
};

} // namespace kestrin
