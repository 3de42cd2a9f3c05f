/*
 * Holds the login window's logic. load reads the stored user name, database location and mail
 * method from the program settings into the shared login values. login checks the typed fields,
 * connects, rejects a mismatched schema, opens the datasets and finds the user in TBL_USER. On
 * success it may re-hash the stored password and saves the user name back to the settings.
 * Failures become messages, error reports and event-log lines, and each result is an Outcome
 * telling the window whether to stay, which field to focus or whether to end the program.
 */
#include "login_controller.h"

#include "administration/password_hash.h"
#include "app_context.h"
#include "data/data_access.h"
#include "data/data_query.h"
#include "data/schema_upgrade.h"
#include "data/workstation_settings.h"
#include "database/database_error.h"
#include "database_field.h"
#include "kestrin_application.h"
#include "platform/desktop_services.h"
#include "platform/message_service.h"
#include "text_helpers.h"

#include <QSettings>

#include <memory>

namespace kestrin {

namespace {

const char* const registryMessage = "Could not read from the registry. This is normally caused if "
                                    "you do not have administrative rights on this PC";
const char* const noMatchMessage = "Your username and password do not match";
constexpr int noMatchHelpContext = 34;

} // namespace

LoginController::LoginController(AppContext& context, EventLog log)
    : m_context(context), m_log(std::move(log)), m_report(context.messages)
{
}

LoginFields LoginController::load(const QString& databaseOverride)
{
    LoginFields fields;
    LoginValues& login = m_context.login;
    // The unique_ptr owns the settings object, so it is deleted on each of the early returns
    // below.
    std::unique_ptr<QSettings> settings(newKestrinSettings());

    const QString userName = settings->value(QStringLiteral("User/User_Name")).toString();
    // A read error stops before any login value changes, so the window opens with empty fields.
    if (settings->status() != QSettings::NoError) {
        m_context.messages.error(QString::fromLatin1(registryMessage));
        return fields;
    }
    login.userName = userName;
    fields.user = userName;

    if (databaseOverride.isEmpty()) {
        settings->beginGroup(QStringLiteral("Directory"));
        // Presence is tested by key, so a DB_Host or DB_Path key with an empty value still counts
        // as set up and suppresses the prompt below.
        const bool setUp = settings->contains(QStringLiteral("DB_Host")) ||
                           settings->contains(QStringLiteral("DB_Path"));
        const QString host = settings->value(QStringLiteral("DB_Host")).toString();
        const QString path = settings->value(QStringLiteral("DB_Path")).toString();
        settings->endGroup();
        // A second check covers the Directory reads; on failure the user name is already in the
        // login values but the database values are not.
        if (settings->status() != QSettings::NoError) {
            m_context.messages.error(QString::fromLatin1(registryMessage));
            return fields;
        }
        login.dbHost = host;
        login.dbPath = path;
        fields.database = databaseFieldText(host, path);
        // The prompt only informs; the values just read, even empty ones, are kept and shown.
        if (!setUp)
            m_context.messages.information(QStringLiteral(
                "It appears that you have not set up your connection to the database, you can do "
                "so by clicking on the elipsis next to the database field"));
    } else {
        // The command-line text is parsed with default-constructed WorkstationSettings, not the
        // stored ones that login uses.
        const db::ConnectionParams given =
            connectionParamsFromField(databaseOverride, WorkstationSettings{});
        login.dbHost = given.host;
        login.dbPath = given.path;
        fields.database = databaseFieldText(given.host, given.path);
    }

    // The mail method matters only to the e-mail window; a failure here is no reason to stop.
    login.mailMethod = settings->value(QStringLiteral("Email/Uses")).toString();
    return fields;
}

LoginController::Outcome LoginController::login(const QString& user, const QString& password,
                                                const QString& databaseField)
{
    MessageService& messages = m_context.messages;
    // Blank fields are rejected before anything connects, and the focus tells the window which
    // field to select.
    if (isBlank(user)) {
        messages.warning(QStringLiteral("Please insert a user name."));
        return {Result::Stay, Focus::User};
    }
    if (isBlank(password)) {
        messages.warning(QStringLiteral("Please insert a password."));
        return {Result::Stay, Focus::Password};
    }

    // busy lives until login returns, so it spans the connection, the schema check, the dataset
    // opening and the user lookup on every path.
    BusyCursor busy(m_context.desktop);
    DataAccess& data = m_context.data;
    // The same detail goes with both the connection report and the open report, so each shows the
    // Database field exactly as typed.
    const QString detail = QStringLiteral("Database Field reads: ") + databaseField;
    try {
        // Workstation settings are loaded on each attempt, so a change to them applies at the next
        // click of OK.
        data.connectTo(connectionParamsFromField(databaseField, WorkstationSettings::load()));
    } catch (...) {
        const QString error = currentExceptionText();
        m_report.report(
            QStringLiteral("Cannot connect to the specified database, the specific error is: ") +
                error,
            detail);
        m_log.write(QStringLiteral("Cannot connect to the database: ") + error);
        // A default Outcome is Stay with no focus, so the window stays open for another try.
        return {};
    }

    // A file of another program or of another version opens nothing: the login stays, so
    // that the user can choose another database or upgrade this one first.
    QString mismatch;
    // An exception from the check becomes its text, so it follows the same path as a reported
    // mismatch.
    try {
        mismatch = schemaMismatch(data.db_Kestrin);
    } catch (...) {
        mismatch = currentExceptionText();
    }
    if (!mismatch.isEmpty()) {
        // The connection is closed before the message, so a wrong database is not left connected
        // while the user picks another.
        data.shutdown();
        messages.error(mismatch);
        m_log.write(QStringLiteral("Cannot open the database: ") + mismatch);
        return {};
    }

    try {
        // Unlike a failed connection or a schema mismatch, a failure here ends the application.
        data.openAll();
    } catch (...) {
        m_report.report(QStringLiteral("An error has occurred while trying to open the database, "
                                       "the specific error is ") +
                            currentExceptionText() +
                            QStringLiteral(". This is usually caused by a mismatch in the "
                                           "database version and the interface version"),
                        detail);
        return {Result::EndApplication};
    }

    const std::optional<UserRow> row = findUser(user, password);
    if (!row) {
        messages.show(MessageKind::Error, QString::fromLatin1(noMatchMessage),
                      MessageButtons::OkHelp, noMatchHelpContext);
        m_log.write(QString::fromLatin1(noMatchMessage));
        return {Result::Stay, Focus::User};
    }
    // findUser has already verified the password against the stored value, so the typed password
    // can be hashed and stored in place of an older form.
    if (passwordNeedsRehash(row->storedPassword))
        upgradeStoredPassword(*row, password);

    // Login values are set only after every check has passed.
    m_context.login.userName = user;
    m_context.login.userType = row->type;
    storeUserName(user);
    return {Result::LoggedIn};
}

std::optional<LoginController::UserRow> LoginController::findUser(const QString& user,
                                                                  const QString& password)
{
    DataAccess& data = m_context.data;
    // The name is bound as a parameter; rows whose names differ only in trailing blanks can still
    // come back and are filtered below.
    const db::Rows users =
        queryIn(data).rows(QStringLiteral("SELECT USER_ID, USER_NAME, USER_PASSWORD, USER_TYPE\n"
                                          "FROM TBL_USER\n"
                                          "WHERE USER_NAME = :name"),
                           {{QStringLiteral("name"), user}});
    // Several rows can share a name; the first whose stored password verifies wins, e.g. two rows
    // named "ann" yield the one matching the typed password.
    for (const db::Row& row : users) {
        // The server ignores trailing blanks when it compares; the name must match as typed.
        if (row.value(1).toString() != user)
            continue;
        const QString stored = row.value(2).toString();
        if (verifyPassword(password, stored))
            return UserRow{row.value(0).toInt(), row.value(3).toString(), stored};
    }
    return std::nullopt;
}

void LoginController::upgradeStoredPassword(const UserRow& row, const QString& password)
{
    DataAccess& data = m_context.data;
    try {
        // The WHERE on USER_ID touches only the row that just matched.
        queryIn(data).execute(
            QStringLiteral("UPDATE TBL_USER SET USER_PASSWORD = :hash WHERE USER_ID = :id"),
            {{QStringLiteral("hash"), hashPassword(password)}, {QStringLiteral("id"), row.id}});
        // The update is committed on the default transaction here, while login is still in
        // progress.
        data.tr_Default.commitRetaining();
    } catch (const db::DatabaseError&) {
        // Another workstation holds the row; the clear text still works and is replaced
        // at a later login.
    }
}

void LoginController::storeUserName(const QString& user)
{
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    settings->setValue(QStringLiteral("User/User_Name"), user);
    // sync writes at once so status reflects the write; a failure is reported, but login still
    // returns LoggedIn.
    settings->sync();
    if (settings->status() != QSettings::NoError)
        m_report.report(QStringLiteral("There was an error in saving your username.  Please make "
                                       "sure you have administrative rights on this PC"));
}

} // namespace kestrin
