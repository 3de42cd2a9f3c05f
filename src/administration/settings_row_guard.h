#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace kestrin {

class DataAccess;
class Dataset;

// The settings row as it was stored when its edit began. Save checks, inside its unit of
// work, that no other workstation stored another version meanwhile, so one office's
// changes are never overwritten by another's older copy.
class SettingsRowGuard {
public:
    // Remembers the row the dataset holds (call right after reading it afresh).
    void remember(const Dataset& settings);
    void forget() { m_columns.clear(); }

    // Reads the stored row and locks it until the unit commits; throws
    // SettingsChangedError when it differs from the remembered one. Lock conflicts (the
    // other workstation is storing right now) come as the server's error.
    void checkUnchanged(DataAccess& data) const;

private:
    QStringList m_columns;
    QVariantList m_values;
    QVariant m_key;
};

class SettingsChangedError : public std::runtime_error {
public:
    SettingsChangedError();
};

inline const QString settingsChangedMessage = QStringLiteral(
    "The settings were changed on another workstation while you were editing them. Cancel "
    "your changes and edit the settings again to see what was stored.");

} // namespace kestrin
