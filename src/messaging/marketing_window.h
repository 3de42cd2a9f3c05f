#pragma once

#include "campaign_window.h"

class QLineEdit;
class QPlainTextEdit;

namespace kestrin {

// "E-Mail Marketing": one e-mail with the same subject, message and attachments to each
// ticked client.
class Tfrm_Marketing : public CampaignWindow {
    Q_OBJECT
public:
    explicit Tfrm_Marketing(AppContext& context, QWidget* parent = nullptr);

    QLineEdit* Edit_Subject1;
    QPlainTextEdit* Memo_Attachments1;
    QAction* act_Attachments;

protected:
    void runSend() override;

private:
    void addAttachment();
};

} // namespace kestrin
