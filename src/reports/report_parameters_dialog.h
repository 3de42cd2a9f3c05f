#pragma once

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kestrin {
struct AppContext;
}

namespace kestrin::reports {

struct ReportRequest;

// The dialog the management reports run from: the report, a date range, a filter, which
// jobs to show and which document types; Preview shows the chosen report maximised.
class Tfrm_Report_parameters : public QDialog {
    Q_OBJECT

public:
    explicit Tfrm_Report_parameters(AppContext& context, QWidget* parent = nullptr);

    // What the controls ask for as they stand.
    ReportRequest request() const;
    int showIndex() const;
    QString docTypeValue() const;

    QComboBox* ComboBox_Grouped_By;
    QDateEdit* DateEdit_Start_Date;
    QDateEdit* DateEdit_End_Date;
    QLineEdit* Edit_Filter;
    QCheckBox* CheckBox_Summary;
    QGroupBox* RadioGroup_Show;
    QGroupBox* RadioGroup_Doc_Type;
    QPlainTextEdit* memo_Description;
    QAction* act_Preview;
    QPushButton* Button_Preview;

private:
    void reportChosen(int index);
    void preview();

    AppContext& m_context;
    QList<QRadioButton*> m_showButtons;
    QList<QRadioButton*> m_docTypeButtons;
};

} // namespace kestrin::reports
