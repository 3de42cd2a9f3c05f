#pragma once

#include <QString>

#include <functional>

namespace kestrin {

struct AppContext;

// What the settings window's test and register buttons send through. Each call is made
// with show messages on: the service reports success or failure itself.
struct SettingsSenders {
    // from, to, subject, body; no attachments
    std::function<void(const QString&, const QString&, const QString&, const QString&)> sendMail;
    // cell number as stored, message
    std::function<void(const QString&, const QString&)> sendSms;
};

// The program's e-mail and SMS services.
SettingsSenders messagingSenders(AppContext& context);

} // namespace kestrin
