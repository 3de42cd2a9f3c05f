#pragma once

#include <QWidget>

class QAction;
class QGroupBox;
class QRadioButton;
class QToolButton;

namespace kestrin {

struct AppContext;

namespace transfer {
struct ImportTarget;
}

// Tools - Import: the section to import into, and the import wizard on its dataset.
class Tfrm_Import : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Import(AppContext& context, QWidget* parent = nullptr);

    // The target of the chosen section; the last one chosen while none is (null at first).
    const transfer::ImportTarget* chosenTarget() const { return m_target; }

    QGroupBox* rg_Import;
    QList<QRadioButton*> choices;
    QAction* act_Import;
    QToolButton* btn_Import;

private:
    void importRecords();

    AppContext& m_context;
    const transfer::ImportTarget* m_target = nullptr;
};

} // namespace kestrin
