#pragma once

#include <QString>

#include <optional>

namespace kestrin {

class DataAccess;
class Dataset;

namespace people {

// A check that failed: the warning to show and the field to focus.
struct RecordProblem {
    QString warning;
    QString field;
};

// Writes a text back into a field; an empty text stores null.
void storeText(Dataset& data, const QString& field, const QString& text);
// True when the field holds nothing but blanks and control characters.
bool isBlankField(const Dataset& data, const QString& field);

// Name, surname and cell of the employee being edited, in that order.
std::optional<RecordProblem> checkEmployee(const Dataset& employee);
// Names and address capitalised, vehicle registration in capitals, phones as digits.
void normaliseEmployee(Dataset& employee);
// "Name Surname", the text of the employee's audit rows.
QString employeeAuditText(const Dataset& employee);
// Empty when nothing refers to the employee; otherwise the information message that
// refuses the delete, checked in this order: the main employee of a job card, a member of
// a job's crew (its commission and hours would drop out), the owner of a stock location.
QString employeeReferenceMessage(DataAccess& data, const QVariant& employeeId);

} // namespace people

} // namespace kestrin
