#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kestrin {

class DataAccess;

// The three number sequences the settings window can move on.
enum class NumberSequence { Invoice, Quote, JobCard };

// The largest number a reset takes: the next document takes the number after it, and a
// job card number is a 32-bit key.
constexpr qint64 maxResetNumber = 2147483646;

// The error for an empty number box.
QString emptyResetNumberMessage(NumberSequence sequence);
// The error for a box whose text is not a whole number from 1 to maxResetNumber.
QString resetNumberRangeMessage();

// The box's text as a whole number from 1 to maxResetNumber; nothing for anything else
// (signs, blanks, points, letters, too many digits).
std::optional<qint64> parseResetNumber(const QString& text);

// The highest number among issued document numbers that start with the prefix and go on
// with digits only; 0 when there is none.
qint64 highestNumberUnderPrefix(const QStringList& issued, const QString& prefix);

// The highest number already issued in the sequence: for invoices and quotes under any of
// the given letters (the stored one and the one being typed), for job cards the highest
// job number. Quotes that have since become invoices no longer carry their quote number.
qint64 highestIssuedNumber(DataAccess& data, NumberSequence sequence, const QStringList& letters);

// Empty when the number may be set; otherwise the error that refuses it, so that no
// number is issued twice.
QString resetRefusal(NumberSequence sequence, qint64 number, qint64 highestIssued);

// The question asked before the sequence is moved.
QString resetQuestion(NumberSequence sequence, qint64 number, const QString& letter);

// Sets the sequence's generator to the number (the next document takes the one after it)
// and commits.
void resetNumberSequence(DataAccess& data, NumberSequence sequence, qint64 number);

} // namespace kestrin
