#pragma once

#include <QString>

namespace kestrin {

class Dataset;

// Replaces every [FIELD] of an SMS template with the current row's value of that field
// of the given dataset (the job list), empty for null. A name that is not a field raises
// the dataset's field-not-found error to the caller. A "[" without a closing "]" is kept
// as plain text together with everything after it.
QString expandMessageTemplate(const QString& text, const Dataset& source);

} // namespace kestrin
