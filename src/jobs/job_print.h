#pragma once

class QWidget;

namespace kestrin {

struct AppContext;

// The job card's Print: the current job's own document (job card, quote, tax invoice or
// the insurer's documents) in the preview, from which the user prints. A quote or an
// invoice needs at least one line.
void printCurrentJob(AppContext& context, QWidget* parent = nullptr);

} // namespace kestrin
