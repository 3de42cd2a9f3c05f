#pragma once

#include <QString>

namespace kestrin {

class Dataset;

enum class LocationField { None, Location, Employee };

struct LocationCheck {
    LocationField field = LocationField::None;
    QString warning;
    bool passed() const { return field == LocationField::None; }
};

// The location's name, then the employee responsible for it.
LocationCheck checkLocation(const Dataset& location);
// The name trimmed and capitalised; an untouched Default box is stored as "No", so the
// flag is always one of the two.
void normaliseLocation(Dataset& location);

inline const QString locationCreated = QStringLiteral("created stock location");
inline const QString locationEdited = QStringLiteral("edited stock location");
inline const QString locationDeleted = QStringLiteral("deleted stock location ");

} // namespace kestrin
