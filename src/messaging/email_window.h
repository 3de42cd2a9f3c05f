#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace kestrin {

struct AppContext;

// "E-mail Correspondence": a prepared message the user reviews, adds files to and sends
// by the workstation's mail method. The window stays open after sending.
class Tfrm_Email : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Email(AppContext& context, QWidget* parent = nullptr);

    QLineEdit* const Edit_To;
    QLineEdit* const Edit_Subject;
    QLineEdit* const Edit_From;
    QTextEdit* const RichEdit_Body;
    QPlainTextEdit* const Memo_Attachments; // each path followed by "; "
    QAction* const act_Attachments;
    QAction* const act_Send;
    QPushButton* const btn_Add;
    QPushButton* const btn_Send;

private:
    void addAttachment();
    void send();

    AppContext& m_context;
};

} // namespace kestrin
