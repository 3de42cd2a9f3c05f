#pragma once

#include "database_setup.h"

#include <QDialog>

class QAction;
class QLineEdit;

namespace kestrin {

struct AppContext;

// The database set-up dialog, opened from the login window's "..." button.
class Tfrm_DB_Setup : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_DB_Setup(AppContext& context, QWidget* parent = nullptr);

    // host + ":" + path, for the login window's Database field.
    QString databaseText() const;
    const DatabaseSetup& rules() const { return m_setup; }

    QLineEdit* edt_DB_Host;
    QLineEdit* edt_DB_Path;

    QAction* act_Path;
    QAction* act_OK;
    QAction* act_Cancel;

private:
    void createActions();
    void createWidgets();
    void choosePath();
    void save();

    AppContext& m_context;
    DatabaseSetup m_setup;
};

} // namespace kestrin
