#pragma once

#include <QDialog>

class QLabel;

namespace kestrin {

// Help - About: the product name and the version, fixed in size, centred on the screen.
class Tfrm_About : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_About(QWidget* parent = nullptr);

    QLabel* lbl_Version;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace kestrin
