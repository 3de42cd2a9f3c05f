#pragma once

#include "campaign_window.h"

class QLabel;

namespace kestrin {

// "SMS Marketing": the message as SMS to each ticked client's cell number.
class Tfrm_SMS_Marketing : public CampaignWindow {
    Q_OBJECT
public:
    explicit Tfrm_SMS_Marketing(AppContext& context, QWidget* parent = nullptr);

    QLabel* lbl_Characters;

protected:
    void runSend() override;

private:
    void updateCounter();
};

} // namespace kestrin
