#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kestrin {

struct AppContext;

// Where the cell number box offers its numbers from: a data source of the data module
// ("ds_qry_Employee"), the columns its list shows ("Cell; Full_Name") and the column whose
// value a choice takes ("Cell").
struct SmsCandidates {
    QString dataSource;
    QString listColumns;
    QString keyColumn;
};

// "Send SMS": a number typed or picked from the candidates, the message with its character
// counter, and Send. The window stays open after sending.
class Tfrm_Send_SMS : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Send_SMS(AppContext& context, QWidget* parent = nullptr);

    // Fills the number box's list; an unknown data source leaves it empty.
    void setCandidates(const SmsCandidates& candidates);
    void setCellNumber(const QString& number);
    void setMessage(const QString& message);

    QComboBox* const LookupComboBox_Cell;
    QPlainTextEdit* const memo_Message;
    QLabel* const lbl_Characters;
    QAction* const act_Send;
    QPushButton* const btn_Send;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateCounter();
    void send();

    AppContext& m_context;
};

// Opens the send-SMS window modally with the candidates, number and message, and destroys
// it when it closes.
void openSendSmsWindow(AppContext& context, const SmsCandidates& candidates,
                       const QString& cellNumber, const QString& message);

} // namespace kestrin
