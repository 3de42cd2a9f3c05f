#pragma once

#include "database/connection.h"

#include <QString>

namespace kestrin {

// The creation script shipped with the program (tables, generators, procedures, seed rows).
QString creationScript();

// Creates a new database file and runs the creation script in it. For an empty host the
// embedded engine writes the file; otherwise the named server does. Throws DatabaseError.
void createKestrinDatabase(const db::ConnectionParams& params);

} // namespace kestrin
