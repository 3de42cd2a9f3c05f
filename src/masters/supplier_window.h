#pragma once

#include "master_record_window.h"

class QComboBox;

namespace kestrin {

// The suppliers that purchases buy from.
class Tfrm_Supplier : public MasterRecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Supplier(AppContext& context, QWidget* parent = nullptr);

    QToolButton* cityButton() const { return lookupButton(QStringLiteral("CITY")); }
    QToolButton* suburbButton() const { return lookupButton(QStringLiteral("SUBURB")); }
    // Refills the province drop-down from the clients' provinces, as entering it does.
    void refillProvinces();
    // Live with the Send SMS window.
    QAction* const act_SMS;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_province;
};

} // namespace kestrin
