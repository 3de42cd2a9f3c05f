#pragma once

#include <QVariant>

namespace kestrin {

class DataAccess;

// A new job points at an insurer, and its first line needs an employee, a storeroom and
// an item to choose: on an emptied database these are made, each only when missing (the
// "Private" insurer, "Joe Bloggs", "Primary Storeroom", "SAM01"). Nothing is committed
// here; the job's Save commits them and its Cancel takes them back. Returns the "Private"
// insurer's INSURER_ID.
QVariant ensureJobBaseRows(DataAccess& data);

} // namespace kestrin
