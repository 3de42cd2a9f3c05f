/*
 * Reads the five service addresses from workstation settings, and each address falls back to a
 * built-in default when its key is absent.
 */
#include "gateway_addresses.h"

#include "data/workstation_settings.h"

#include <QSettings>

#include <memory>

namespace kestrin {

GatewayAddresses GatewayAddresses::load()
{
    // The settings object is owned here and deleted when load returns.
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    return load(*settings);
}

GatewayAddresses GatewayAddresses::load(QSettings& settings)
{
    // Keys are "group/name" paths, and a stored value is read back as text.
    auto value = [&settings](const char* key, const char* fallback) {
        return settings.value(QLatin1String(key), QString::fromLatin1(fallback)).toString();
    };
    GatewayAddresses a;
    a.smsSignUpPage = value("SMS/Sign_Up_Page", "https://www.sms-gateway.example/signup");
    a.smsWebSite = value("SMS/Web_Site", "https://www.sms-gateway.example");
    a.faxWebSite = value("Fax/Web_Site", "https://www.fax-gateway.example");
    a.faxDomain = value("Fax/Gateway_Domain", "fax-gateway.example");
    a.faxSignUpAddress = value("Fax/Sign_Up_Address", "signup@fax-gateway.example");
    return a;
}

} // namespace kestrin
