/*
 * Checks the seven required settings texts in a fixed order and reports only the first blank one,
 * together with its warning, tab and field. It also normalises the company, e-mail, telephone and
 * fax texts before they are stored.
 */
#include "settings_rules.h"

#include "shell/text_helpers.h"

#include <QList>

namespace kestrin {

std::optional<SettingsProblem> checkSettings(const SettingsTexts& s)
{
    struct Check {
        // This is a reference into the caller's SettingsTexts; the checks list lives only for this
        // call, so the references stay valid.
        const QString& text;
        const char* warning;
        SettingsTab tab;
        SettingsField field;
    };
    const QList<Check> checks = {
        {s.company, "Please insert a company name", SettingsTab::Company, SettingsField::Company},
        {s.telephone, "Please insert a telephone number", SettingsTab::Company,
         SettingsField::Telephone},
        {s.fax, "Please insert a fax number", SettingsTab::Company, SettingsField::Fax},
        {s.email, "Please insert an e-mail", SettingsTab::Company, SettingsField::Email},
        {s.accountName, "Please insert an account name", SettingsTab::Email,
         SettingsField::AccountName},
        {s.host, "Please insert a host", SettingsTab::Email, SettingsField::Host},
        {s.user, "Please insert a user", SettingsTab::Email, SettingsField::User},
    };
    // The first blank field wins. For example, if both company and host are blank, only the
    // company warning is returned, on the Company tab.
    for (const Check& check : checks)
        if (isBlank(check.text))
            return SettingsProblem{QString::fromLatin1(check.warning), check.tab, check.field};
    return std::nullopt;
}

void normaliseSettings(SettingsTexts& s)
{
    s.company = trimControl(s.company);
    s.email = trimControl(s.email).toLower();
    s.telephone = digitsOnly(s.telephone);
    // The account name, host and user are checked but left exactly as typed.
    s.fax = digitsOnly(s.fax);
}

} // namespace kestrin
