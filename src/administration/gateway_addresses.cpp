#include "gateway_addresses.h"

#include "data/workstation_settings.h"

#include <QSettings>

#include <memory>

namespace kestrin {

GatewayAddresses GatewayAddresses::load()
{
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    return load(*settings);
}

GatewayAddresses GatewayAddresses::load(QSettings& settings)
{
    settings.beginGroup(QStringLiteral("Gateways"));
    auto value = [&settings](const char* key, const char* fallback) {
        return settings.value(QLatin1String(key), QString::fromLatin1(fallback)).toString();
    };
    GatewayAddresses a;
    a.smsSignUpPage = value("SMS_Sign_Up_Page", "https://www.sms-gateway.example/signup");
    a.smsWebSite = value("SMS_Web_Site", "https://www.sms-gateway.example");
    a.faxWebSite = value("Fax_Web_Site", "https://www.fax-gateway.example");
    a.faxDomain = value("Fax_Domain", "fax-gateway.example");
    a.faxSignUpAddress = value("Fax_Sign_Up_Address", "signup@fax-gateway.example");
    settings.endGroup();
    return a;
}

} // namespace kestrin
