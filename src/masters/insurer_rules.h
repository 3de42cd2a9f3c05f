#pragma once

#include "plumber_rules.h"

#include <QVariant>

namespace kestrin::people {

// Only the insurer's name is required.
std::optional<RecordProblem> checkInsurer(const Dataset& insurer);
// The company keeps its capitals as typed; the contact's names are capitalised.
void normaliseInsurer(Dataset& insurer);
std::optional<int> firstJobCardOfInsurer(DataAccess& data, const QVariant& insurerId);
QString insurerInJobCardMessage(int jobCardId);
// The body of the statement e-mail; an insurer without a contact name gets "Dear " and
// the line feed.
QString insurerStatementBody(const QString& contactName);

} // namespace kestrin::people
