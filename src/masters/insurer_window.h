#pragma once

#include "master_record_window.h"

namespace kestrin {

// The insurers the firm does claim work for.
class Tfrm_Insurer : public MasterRecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Insurer(AppContext& context, QWidget* parent = nullptr);

    // The statement and its e-mail go live with the insurer statement report.
    QAction* const act_Statement;
    QAction* const act_Email;
};

} // namespace kestrin
