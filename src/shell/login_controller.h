#pragma once

#include "error_report.h"
#include "event_log.h"

#include <QString>

#include <optional>

namespace kestrin {

struct AppContext;

// What the login window shows when it opens.
struct LoginFields {
    QString user;
    QString database;
};

// The rules of the login window: the values read when it opens, and the check of a user
// against TBL_USER that connects, opens the shared datasets and sets the login values.
class LoginController {
public:
    enum class Result { Stay, LoggedIn, EndApplication };
    enum class Focus { None, User, Password };
    struct Outcome {
        Result result = Result::Stay;
        Focus focus = Focus::None;
    };

    LoginController(AppContext& context, EventLog log);

    // Reads the last user name, the database and the mail method into the login values.
    // A database named on the command line stands in for the stored one.
    LoginFields load(const QString& databaseOverride = {});

    // The OK button: name and password as typed, the Database field's text unchanged.
    Outcome login(const QString& user, const QString& password, const QString& databaseField);

    const ErrorReport& errorReport() const { return m_report; }
    const EventLog& log() const { return m_log; }

private:
    struct UserRow {
        int id = 0;
        QString type;
        QString storedPassword;
    };
    std::optional<UserRow> findUser(const QString& user, const QString& password);
    void upgradeStoredPassword(const UserRow& row, const QString& password);
    void storeUserName(const QString& user);

    AppContext& m_context;
    EventLog m_log;
    ErrorReport m_report;
};

} // namespace kestrin
