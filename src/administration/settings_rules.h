#pragma once

#include <QString>

#include <optional>

namespace kestrin {

// The tabs of the settings window, in their order.
enum class SettingsTab { Company, Email, Terms, SmsAndFax, CustomiseSms, Miscellaneous, Clear };

// The fields Save checks, in the order it checks them.
enum class SettingsField { Company, Telephone, Fax, Email, AccountName, Host, User };

// The texts of the settings row that Save checks and normalises, as the fields hold them.
struct SettingsTexts {
    QString company, telephone, fax, email;
    QString accountName, host, user;
};

struct SettingsProblem {
    QString warning;
    SettingsTab tab;
    SettingsField field;
};

// The Save checks in their order; the account, host and user are required whatever the
// mail method.
std::optional<SettingsProblem> checkSettings(const SettingsTexts& settings);

// Company name trimmed, e-mail trimmed and in lower case, telephone and fax as digits.
void normaliseSettings(SettingsTexts& settings);

} // namespace kestrin
