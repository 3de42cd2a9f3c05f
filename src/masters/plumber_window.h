#pragma once

#include "master_record_window.h"

namespace kestrin {

// The employee window: plumbers, their assistants and any other trade.
class Tfrm_Plumber : public MasterRecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Plumber(AppContext& context, QWidget* parent = nullptr);

    QToolButton* cityButton() const { return lookupButton(QStringLiteral("CITY")); }
    QToolButton* suburbButton() const { return lookupButton(QStringLiteral("SUBURB")); }
    QToolButton* typeButton() const { return lookupButton(QStringLiteral("EMP_TYPE")); }
    // Live with the Send SMS window.
    QAction* const act_SMS;
};

} // namespace kestrin
