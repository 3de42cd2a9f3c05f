#pragma once

#include <QString>

class QComboBox;

namespace kestrin {

class DataAccess;

// Refills a combo box's list with one column of a SELECT, in row order. Errors reach the
// caller.
void fillDistinctValues(DataAccess& data, const QString& select, QComboBox* combo,
                        const QString& column);

// DELETE FROM <table> in the shared transaction; the rows go with the next commit.
// Never raises; a name that is not a plain table name is ignored.
void purgeTable(DataAccess& data, const QString& table) noexcept;

} // namespace kestrin
