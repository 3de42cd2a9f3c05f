/*
 * Builds a new database from the SQL script bundled as a Qt resource. createKestrinDatabase opens
 * a connection from the given parameters, starts a transaction, runs the loaded script through it
 * and then closes the connection.
 */
#include "database_creator.h"

#include "database/sql_script.h"
#include "database/transaction.h"

#include <QFile>

#include <stdexcept>

// The script lives in a static library; its resource must be registered by hand.
static void registerSqlResource()
{
    Q_INIT_RESOURCE(kestrin_sql);
}

namespace kestrin {

QString creationScript()
{
    registerSqlResource();
    QFile file(QStringLiteral(":/kestrin/sql/create_kestrin.sql"));
    // A missing resource raises std::runtime_error rather than yielding an empty script.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("The database creation script is missing from the program");
    return QString::fromUtf8(file.readAll());
}

void createKestrinDatabase(const db::ConnectionParams& params)
{
    db::Connection connection = db::Connection::create(params);
    db::Transaction transaction(connection);
    transaction.start();
    db::runSqlScript(connection, transaction, creationScript());
    connection.close();
}

} // namespace kestrin
