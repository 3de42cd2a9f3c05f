#pragma once

#include <QString>
#include <QStringList>

namespace kestrin::db {

class Connection;
class Transaction;

// Splits a script in the dialect isql reads: statements end with the current
// terminator, "SET TERM x ;" changes it, comments and literals are respected.
// "SET TERM" statements are consumed; everything else is returned without its terminator.
QStringList splitSqlScript(const QString& script);

// Runs every statement of a script; "COMMIT" commits (and restarts) the transaction.
// A failing statement raises DatabaseError with the statement's first line added.
void runSqlScript(Connection& connection, Transaction& transaction, const QString& script);

} // namespace kestrin::db
