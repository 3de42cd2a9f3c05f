#pragma once

#include "login_controller.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kestrin {

struct AppContext;

// The login window: no title bar, centred on the screen. It closes through a successful
// login (Accepted), Cancel (Rejected) or a database that cannot be opened (EndApplication).
class Tfrm_Splash_Screen : public QDialog {
    Q_OBJECT
public:
    enum { EndApplication = 2 };

    Tfrm_Splash_Screen(AppContext& context, EventLog log, const QString& databaseOverride = {},
                       QWidget* parent = nullptr);

    const LoginController& controller() const { return m_controller; }

    QLabel* lbl_Version;
    QLineEdit* edt_User;
    QLineEdit* edt_Password;
    QLineEdit* edt_Database;
    QToolButton* btn_Setup;

    QAction* act_OK;
    QAction* act_Cancel;
    QAction* act_Setup;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createActions();
    void createWidgets();
    void logIn();
    void setUpDatabase();

    AppContext& m_context;
    LoginController m_controller;
};

} // namespace kestrin
