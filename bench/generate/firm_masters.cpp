// The firm's master data: lookup lists, staff, insurers, suppliers, stock items,
// stock locations, clients and their geysers.

#include "firm_builder.h"

namespace kestrin::bench {

namespace {

// Each name is turned into a QString, keeping the list order.
QStringList columns(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* name : names)
        out << str(name);
    return out;
}

// The name is lower-cased with spaces and apostrophes removed. For example, "Van Wyk" gives
// "vanwyk".
QString emailName(const QString& name)
{
    QString out = name.toLower();
    out.remove(u' ');
    out.remove(u'\'');
    return out;
}

// "Mrs" holds two of the five entries.
const char* const femaleTitles[] = {"Mrs", "Mrs", "Ms", "Miss", "Dr"};

// One value per writer that draws random values, each passed to randomFor. Numbering starts at 1.
enum Stream : quint64 { EmployeeStream = 1, InsurerStream, SupplierStream, ClientStream };

} // namespace

// This writes six one-column lookup tables, one row per word in list order. Each id comes from
// that table's generator.
void FirmBuilder::writeLookups()
{
    auto fill = [this](const char* table, const char* key, const char* column,
                       const char* generator, const auto& values) {
        TableWriter writer(*this, str(table), columns({key, column}));
        for (const auto& value : values) {
            writer.set(str(key), keys(str(generator)).next());
            writer.set(str(column), str(value));
            writer.write();
        }
    };
    // Job types and suburbs are records, so their names are copied into plain lists to use the
    // same fill.
    std::vector<const char*> jobTypes;
    for (const auto& type : words::jobTypes)
        jobTypes.push_back(type.name);
    std::vector<const char*> suburbs;
    for (const auto& suburb : words::suburbs)
        suburbs.push_back(suburb.suburb);
    fill("TBL_JOB_TYPE", "JOB_TYPE_ID", "JOB_TYPE", "GEN_JOB_TYPE_ID", jobTypes);
    fill("TBL_SUBURB", "SUBURB_ID", "SUBURB", "GEN_SUBURB_ID", suburbs);
    fill("TBL_CITY", "CITY_ID", "CITY", "GEN_CITY_ID", words::cities);
    fill("TBL_PAYMENT_TYPE", "PAYMENT_TYPE_ID", "PAYMENT_TYPE", "GEN_PAYMENT_TYPE_ID",
         words::paymentTypes);
    fill("TBL_ADVERT", "ADVERT_ID", "ADVERT", "GEN_ADVERT_ID", words::advertTypes);
    fill("TBL_EMPLOYEE_TYPE", "EMPLOYEE_TYPE_ID", "EMPLOYEE_TYPE", "GEN_EMPLOYEE_TYPE_ID",
         words::employeeTypes);
}

// The caller keeps one audit writer for all its rows. Every entry takes the next GEN_AUDIT_ID and
// m_userName.
void FirmBuilder::writeAudit(TableWriter& audit, const QString& description, const QString& record,
                             const QDateTime& when)
{
    audit.set(QStringLiteral("AUDIT_ID"), keys(QStringLiteral("GEN_AUDIT_ID")).next());
    audit.set(QStringLiteral("DESCRIPTION"), description);
    audit.set(QStringLiteral("DATE_TIME"), when);
    audit.set(QStringLiteral("RECORD_NO"), record);
    audit.set(QStringLiteral("USER_NAME"), m_userName);
    audit.write();
}

// This runs in two passes. The first draws a sex and a full name for all eight; names are redrawn
// until the full name is unused. The second draws ids and writes rows, so plumber i can name
// partner i+4.
void FirmBuilder::writeEmployees()
{
    Random random = randomFor(EmployeeStream);
    TableWriter writer(
        *this, QStringLiteral("TBL_EMPLOYEE"),
        columns({"EMPLOYEE_ID", "NAME", "SURNAME", "ADDRESS", "SUBURB", "CITY", "PROVINCE",
                 "TELEPHONE_HOME", "CELL", "EMAIL", "ID_NO", "TITLE", "ASSISTANT1", "EMP_TYPE",
                 "VEHICLE_REG", "EMPLOYEE_CODE", "COMMISSION", "NORMAL_RATE", "OVERTIME_RATE"}));
    TableWriter audit(*this, QStringLiteral("TBL_AUDIT"),
                      columns({"AUDIT_ID", "DESCRIPTION", "DATE_TIME", "RECORD_NO", "USER_NAME"}));

    // Four plumbers with a van each, three assistants and an apprentice; plumber i usually
    // works with assistant i, so the names are drawn before any row is written.
    const char* const types[] = {"Plumber",   "Plumber",   "Plumber",   "Plumber",
                                 "Assistant", "Assistant", "Assistant", "Apprentice"};
    std::vector<bool> female;
    QStringList taken;
    for (const char* type : types) {
        EmployeeRow e;
        // The sex is kept by index for the ID number and title in the second pass.
        female.push_back(random.chance(20));
        do {
            e.name =
                str(random.pick(female.back() ? words::firstNamesFemale : words::firstNamesMale));
            e.surname = str(random.pick(words::surnames));
        } while (taken.contains(e.name + u' ' + e.surname));
        taken << e.name + u' ' + e.surname;
        e.plumber = qstrcmp(type, "Plumber") == 0;
        // The order here sets indexes 0 to 3 as plumbers and 4 to 7 as helpers, which planJob's
        // picks rely on.
        m_employees.push_back(e);
    }

    for (size_t i = 0; i < m_employees.size(); ++i) {
        EmployeeRow& e = m_employees[i];
        e.id = keys(QStringLiteral("GEN_EMPLOYEE_ID")).next();
        // Plumbers get 750 or 1000 basis points of commission; everyone else gets 250.
        e.commissionBasisPoints = e.plumber ? int(random.between(3, 4)) * 250 : 250;
        const auto& suburb = random.pick(words::suburbs);
        // The rate is 32000 to 45000 for plumbers and 14000 to 20000 for others, in steps of 1000,
        // on the cents scale money takes.
        const qint64 rate =
            e.plumber ? random.between(32, 45) * 1000 : random.between(14, 20) * 1000;

        writer.set(QStringLiteral("EMPLOYEE_ID"), e.id);
        writer.set(QStringLiteral("NAME"), e.name);
        writer.set(QStringLiteral("SURNAME"), e.surname);
        writer.set(QStringLiteral("ADDRESS"), QStringLiteral("%1 %2 %3")
                                                  .arg(random.between(1, 250))
                                                  .arg(str(random.pick(words::streetNames)),
                                                       str(random.pick(words::streetKinds))));
        writer.set(QStringLiteral("SUBURB"), str(suburb.suburb));
        writer.set(QStringLiteral("CITY"), str(suburb.city));
        writer.set(QStringLiteral("PROVINCE"), QStringLiteral("Gauteng"));
        if (random.chance(40))
            writer.set(QStringLiteral("TELEPHONE_HOME"), landline(random, suburb.dialCode));
        writer.set(QStringLiteral("CELL"), cellNumber(random));
        writer.set(QStringLiteral("EMAIL"), emailName(e.name) + u'.' + emailName(e.surname) + u'@' +
                                                str(random.pick(words::emailDomains)));
        writer.set(QStringLiteral("ID_NO"), identityNumber(random, female[i]));
        writer.set(QStringLiteral("TITLE"),
                   female[i] ? QStringLiteral("Ms") : QStringLiteral("Mr"));
        writer.set(QStringLiteral("EMP_TYPE"), str(types[i]));
        if (e.plumber) {
            // The plate has three letters from B to V, since 'B' + 20 is 'V', then 100 to 999 and
            // GP.
            e.vehicle = QStringLiteral("%1%2%3 %4 GP")
                            .arg(QChar(u'B' + int(random.between(0, 20))))
                            .arg(QChar(u'B' + int(random.between(0, 20))))
                            .arg(QChar(u'B' + int(random.between(0, 20))))
                            .arg(random.between(100, 999));
            writer.set(QStringLiteral("VEHICLE_REG"), e.vehicle);
            // Only plumbers 0 to 2 name a partner, at 4 to 6. Plumber 3 would land on the
            // apprentice, so it names none.
            if (i + 4 < 7) {
                const EmployeeRow& assistant = m_employees[i + 4];
                writer.set(QStringLiteral("ASSISTANT1"), assistant.name + u' ' + assistant.surname);
            }
        }
        writer.set(QStringLiteral("EMPLOYEE_CODE"),
                   QStringLiteral("EMP%1").arg(i + 1, 3, 10, QChar(u'0')));
        writer.set(QStringLiteral("COMMISSION"), money(e.commissionBasisPoints));
        writer.set(QStringLiteral("NORMAL_RATE"), money(rate));
        // Integer arithmetic gives 32000 * 3 / 2, which is 48000.
        writer.set(QStringLiteral("OVERTIME_RATE"), money(rate * 3 / 2));
        writer.write();
        // The creation entries fall on m_firstDay at 08:00, 08:01 and so on, one minute apart in
        // row order.
        writeAudit(audit, QStringLiteral("created employee"), e.name + u' ' + e.surname,
                   at(m_firstDay, 8 * 60 + int(i)));
    }
}

// There is one row per listed insurer, in list order. The first becomes index 0, which planJob
// uses for uninsured jobs. The company name is kept for the job row's insurer flag.
void FirmBuilder::writeInsurers()
{
    Random random = randomFor(InsurerStream);
    TableWriter writer(*this, QStringLiteral("TBL_INSURER"),
                       columns({"INSURER_ID", "COMPANY", "NAME", "SURNAME", "TELEPHONE", "FAX",
                                "CELL", "EMAIL", "POSTAL_ADDRESS", "VAT_NO", "VENDOR_NO"}));
    for (const auto& word : words::insurers) {
        InsurerRow insurer{keys(QStringLiteral("GEN_INSURER_ID")).next(), str(word.company)};
        writer.set(QStringLiteral("INSURER_ID"), insurer.id);
        writer.set(QStringLiteral("COMPANY"), insurer.company);
        writer.set(
            QStringLiteral("NAME"),
            str(random.pick(random.chance(50) ? words::firstNamesFemale : words::firstNamesMale)));
        writer.set(QStringLiteral("SURNAME"), str(random.pick(words::surnames)));
        writer.set(QStringLiteral("TELEPHONE"), QStringLiteral("086") + digits(random, 7));
        writer.set(QStringLiteral("FAX"), QStringLiteral("086") + digits(random, 7));
        writer.set(QStringLiteral("CELL"), cellNumber(random));
        writer.set(QStringLiteral("EMAIL"), QStringLiteral("claims@") + str(word.domain));
        writer.set(QStringLiteral("POSTAL_ADDRESS"),
                   QStringLiteral("PO Box %1\nSandton\n2146").arg(random.between(100, 99999)));
        // The VAT number is '4' plus nine digits, ten characters in all.
        writer.set(QStringLiteral("VAT_NO"), u'4' + digits(random, 9));
        writer.set(QStringLiteral("VENDOR_NO"), u'V' + digits(random, 6));
        writer.write();
        m_insurers.push_back(insurer);
    }
}

void FirmBuilder::writeSuppliers()
{
    Random random = randomFor(SupplierStream);
    TableWriter writer(*this, QStringLiteral("TBL_SUPPLIER"),
                       columns({"SUPPLIER_ID", "COMPANY", "TELEPHONE", "ADDRESS", "SUBURB", "CITY",
                                "POSTAL_CODE", "FAX", "EMAIL", "PROVINCE", "VAT_REG"}));
    for (const auto& word : words::suppliers) {
        const int id = keys(QStringLiteral("TBL_SUPPLIER_SUPPLIER_ID_GEN")).next();
        // A postal code starting with '0' gets the 012 code; every other code gets 011. The fax
        // uses the same code.
        const char* dial = QByteArray(word.postalCode).startsWith('0') ? "012" : "011";
        writer.set(QStringLiteral("SUPPLIER_ID"), id);
        writer.set(QStringLiteral("COMPANY"), str(word.company));
        writer.set(QStringLiteral("TELEPHONE"), landline(random, dial));
        writer.set(QStringLiteral("ADDRESS"), QStringLiteral("Unit %1, %2 Industrial Park")
                                                  .arg(random.between(1, 40))
                                                  .arg(str(random.pick(words::streetNames))));
        writer.set(QStringLiteral("SUBURB"), str(word.suburb));
        writer.set(QStringLiteral("CITY"), str(word.city));
        writer.set(QStringLiteral("POSTAL_CODE"), str(word.postalCode));
        if (random.chance(60))
            writer.set(QStringLiteral("FAX"), landline(random, dial));
        // The domain is built from the first word of the company name only.
        writer.set(QStringLiteral("EMAIL"), QStringLiteral("orders@") +
                                                emailName(str(word.company).section(u' ', 0, 0)) +
                                                QStringLiteral(".co.za"));
        writer.set(QStringLiteral("PROVINCE"), QStringLiteral("Gauteng"));
        writer.set(QStringLiteral("VAT_REG"), u'4' + digits(random, 9));
        writer.write();
        m_suppliers.push_back(id);
    }
}

void FirmBuilder::writeItems()
{
    TableWriter writer(*this, QStringLiteral("TBL_INVENTORY"),
                       columns({"INVENTORY_ID", "STOCK_CODE", "DESCRIPTION", "COST_PRICE",
                                "SELLING_PRICE", "INVENTORY_TYPE"}));
    for (const auto& word : words::items) {
        // Whole rand become cents. The row keeps a pointer to its word, so linesFor and priceJob
        // can read its kind, category and description.
        ItemRow item{keys(QStringLiteral("GEN_INVENTORY_ID")).next(), &word,
                     qint64(word.costRand) * 100, qint64(word.sellRand) * 100};
        const char* type = word.kind == words::ItemKind::Material ? "Material"
                           : word.kind == words::ItemKind::Labour ? "Labour"
                                                                  : "Callout";
        writer.set(QStringLiteral("INVENTORY_ID"), item.id);
        writer.set(QStringLiteral("STOCK_CODE"), str(word.code));
        writer.set(QStringLiteral("DESCRIPTION"), str(word.description));
        writer.set(QStringLiteral("COST_PRICE"), money(item.costCents));
        writer.set(QStringLiteral("SELLING_PRICE"), money(item.sellCents));
        writer.set(QStringLiteral("INVENTORY_TYPE"), str(type));
        writer.write();
        m_items.push_back(item);
    }
}

// This must follow writeEmployees, since it reads each plumber's id and vehicle. It sets
// locationId, which writeJob uses as a plumber's stock location.
void FirmBuilder::writeLocations()
{
    TableWriter writer(*this, QStringLiteral("TBL_LOCATION"),
                       columns({"LOCATION_ID", "EMPLOYEE_ID", "LOCATION", "DEFAULT_LOCATION"}));
    // The storeroom takes the first location id and is the only default location.
    m_storeroomId = keys(QStringLiteral("TBL_LOCATION_LOCATION_ID_GEN")).next();
    writer.set(QStringLiteral("LOCATION_ID"), m_storeroomId);
    writer.set(QStringLiteral("LOCATION"), QStringLiteral("Primary Storeroom"));
    writer.set(QStringLiteral("DEFAULT_LOCATION"), QStringLiteral("Yes"));
    writer.write();
    for (EmployeeRow& e : m_employees) {
        if (!e.plumber)
            continue;
        e.locationId = keys(QStringLiteral("TBL_LOCATION_LOCATION_ID_GEN")).next();
        writer.set(QStringLiteral("LOCATION_ID"), e.locationId);
        writer.set(QStringLiteral("EMPLOYEE_ID"), e.id);
        writer.set(QStringLiteral("LOCATION"),
                   QStringLiteral("Vehicle %1 (%2 %3)").arg(e.vehicle, e.name, e.surname).left(50));
        writer.set(QStringLiteral("DEFAULT_LOCATION"), QStringLiteral("No"));
        writer.write();
    }
}

void FirmBuilder::writeClients()
{
    Random random = randomFor(ClientStream);
    // There is one client per three jobs, rounded up, with at least ten. 300 jobs give 100
    // clients; 20 jobs give 10.
    const int count = std::max(10, (m_options.jobs + 2) / 3);
    TableWriter client(
        *this, QStringLiteral("TBL_CLIENT"),
        columns({"CLIENT_ID",      "ADDRESS",  "SUBURB",         "CITY",    "TELEPHONE_HOME",
                 "TELEPHONE_WORK", "FAX",      "CELL",           "NAME",    "SURNAME",
                 "COMPANY",        "EMAIL",    "ID_NO",          "VAT_REG", "POSTAL_CODE",
                 "TITLE",          "PROVINCE", "POSTAL_ADDRESS", "NOTES",   "CLIENT_CODE"}));
    TableWriter geyser(*this, QStringLiteral("TBL_GEYSER"),
                       columns({"GEYSER_ID",        "LOCATION",
                                "ELEMENT",          "THERMOSTAT",
                                "SAFETY_VALVE",     "HI_FLO_VALVE",
                                "CALEFFI_VALVE",    "LATCO_VALVE",
                                "DRAINCOCK",        "GEYSER",
                                "GEYSER_TYPE",      "GEYSER_POSITION",
                                "VACUUM_BREAKER",   "DRIP_TRAY",
                                "OVERFLOW_PIPE",    "INSTALLATION_DATE",
                                "CLIENT_ID",        "GEYSER_MANUFACTURER",
                                "PRV_MANUFACTURER", "CAPACITY",
                                "PRESSURE_RATING",  "PRESSURE_CONTROL_MANUFACTURER"}));
    // yesNo takes a percent here, and this local lambda is used instead of the two-argument one
    // for the geyser rows.
    auto yesNo = [&random](int percent) {
        return random.chance(percent) ? QStringLiteral("Yes") : QStringLiteral("No");
    };
    m_clients.reserve(size_t(count));
    for (int n = 0; n < count; ++n) {
        ClientRow row;
        row.id = keys(QStringLiteral("GEN_CLIENT_ID")).next();
        const auto& suburb = random.pick(words::suburbs);
        const int kind = int(random.between(0, 99));
        // Rolls 0 to 71 give a named person, 72 to 76 a surname only, and 77 to 99 a company. A
        // company has a contact person only on chance(40).
        const bool company = kind >= 77; // companies and bodies corporate
        const bool surnameOnly = kind >= 72 && !company;
        const bool withContact = company ? random.chance(40) : true;
        const bool female = random.chance(50);
        QString name, surname, companyName;
        if (withContact) {
            surname = str(random.pick(words::surnames));
            if (!surnameOnly)
                name = str(random.pick(female ? words::firstNamesFemale : words::firstNamesMale));
        }
        if (company) {
            companyName = random.chance(35) ? str(random.pick(words::surnames))
                                            : str(random.pick(words::companyWords));
            companyName += u' ' + str(random.pick(words::companyKinds));
        }
        // auditText keeps the untrimmed text, such as " Smith" or a lone space. contact is trimmed
        // and falls back to "Site manager" when empty.
        row.auditText = name + u' ' + surname;
        row.contact = (name + u' ' + surname).trimmed();
        if (row.contact.isEmpty())
            row.contact = QStringLiteral("Site manager");

        // The street address is always drawn, even when it is then replaced by a complex unit.
        // This keeps the draw count fixed.
        QString address =
            QStringLiteral("%1 %2 %3")
                .arg(random.between(1, 250))
                .arg(str(random.pick(words::streetNames)), str(random.pick(words::streetKinds)));
        if (!company && random.chance(15))
            address = QStringLiteral("Unit %1 %2")
                          .arg(random.between(1, 120))
                          .arg(str(random.pick(words::complexNames)));
        client.set(QStringLiteral("CLIENT_ID"), row.id);
        // The address is cut to 50 characters.
        client.set(QStringLiteral("ADDRESS"), address.left(50));
        client.set(QStringLiteral("SUBURB"), str(suburb.suburb));
        client.set(QStringLiteral("CITY"), str(suburb.city));
        if (!company && random.chance(55))
            client.set(QStringLiteral("TELEPHONE_HOME"), landline(random, suburb.dialCode));
        if (company ? random.chance(90) : random.chance(30))
            client.set(QStringLiteral("TELEPHONE_WORK"), landline(random, suburb.dialCode));
        if (company && random.chance(25))
            client.set(QStringLiteral("FAX"), landline(random, suburb.dialCode));
        if (company ? random.chance(60) : random.chance(95))
            client.set(QStringLiteral("CELL"), cellNumber(random));
        if (!name.isEmpty())
            client.set(QStringLiteral("NAME"), name);
        if (!surname.isEmpty())
            client.set(QStringLiteral("SURNAME"), surname);
        if (company) {
            client.set(QStringLiteral("COMPANY"), companyName);
            client.set(
                QStringLiteral("EMAIL"),
                QStringLiteral("info@%1.co.za").arg(emailName(companyName.section(u' ', 0, 0))));
            if (random.chance(60))
                client.set(QStringLiteral("VAT_REG"), u'4' + digits(random, 9));
            client.set(QStringLiteral("POSTAL_ADDRESS"),
                       QStringLiteral("PO Box %1\n%2\n%3")
                           .arg(random.between(100, 9999))
                           .arg(str(suburb.suburb), str(suburb.postalCode)));
        } else {
            // A personal email is made only for someone with a first name. Its 1 to 99 suffix is
            // added on chance(30).
            if (!name.isEmpty() && random.chance(70))
                client.set(
                    QStringLiteral("EMAIL"),
                    QStringLiteral("%1.%2%3@%4")
                        .arg(emailName(name), emailName(surname),
                             random.chance(30) ? QString::number(random.between(1, 99)) : QString(),
                             str(random.pick(words::emailDomains))));
            if (random.chance(35))
                client.set(QStringLiteral("ID_NO"), identityNumber(random, female));
            if (withContact)
                client.set(QStringLiteral("TITLE"),
                           female
                               ? str(random.pick(words::List(femaleTitles)))
                               : (random.chance(92) ? QStringLiteral("Mr") : QStringLiteral("Dr")));
        }
        client.set(QStringLiteral("POSTAL_CODE"), str(suburb.postalCode));
        client.set(QStringLiteral("PROVINCE"), QStringLiteral("Gauteng"));
        if (random.chance(8))
            client.set(QStringLiteral("NOTES"), str(random.pick(words::clientNotes)));
        // The code is the first three letters, spaces removed and upper-cased, plus the id padded
        // to five digits. For example, "Van Wyk" with id 42 gives "VAN00042".
        QString code = (company ? companyName : surname).remove(u' ').left(3).toUpper();
        client.set(QStringLiteral("CLIENT_CODE"),
                   code + QString::number(row.id).rightJustified(5, u'0'));
        client.write();

        // A client has no geyser on chance(30), otherwise one on chance(70), otherwise two.
        const int geysers = random.chance(30) ? 0 : random.chance(70) ? 1 : 2;
        for (int g = 0; g < geysers; ++g) {
            const QString make = str(random.pick(words::geyserMakes));
            const QString capacity = str(random.pick(words::geyserCapacities));
            // The geyser was installed 1 to 20 years before today.
            const QDate installed = m_options.today.addDays(-random.between(365, 20 * 365));
            // The serial is the make's first two letters, then the capacity without its last
            // character, then the install year and six digits. For example, "Xyz" and "150L" give
            // "XY150-" followed by the year and digits.
            const QString serial = QStringLiteral("%1%2-%3-%4")
                                       .arg(make.left(2).toUpper(), capacity.chopped(1))
                                       .arg(installed.year())
                                       .arg(digits(random, 6));
            // Only the first geyser is kept on the client. writeJobRow fills the job's geyser size
            // and serial from it.
            if (g == 0) {
                row.geyserSerial = serial;
                row.geyserCapacity = capacity;
            }
            geyser.set(QStringLiteral("GEYSER_ID"), keys(QStringLiteral("GEN_GEYSER_ID")).next());
            geyser.set(QStringLiteral("LOCATION"), str(random.pick(words::geyserLocations)));
            geyser.set(QStringLiteral("ELEMENT"),
                       random.chance(70) ? QStringLiteral("3kW") : QStringLiteral("4kW"));
            geyser.set(QStringLiteral("THERMOSTAT"),
                       random.chance(80) ? QStringLiteral("18 inch") : QStringLiteral("12 inch"));
            geyser.set(QStringLiteral("SAFETY_VALVE"), QStringLiteral("600kPa"));
            geyser.set(QStringLiteral("HI_FLO_VALVE"),
                       random.chance(40) ? QStringLiteral("22mm") : QStringLiteral("None"));
            geyser.set(QStringLiteral("CALEFFI_VALVE"),
                       random.chance(30) ? QStringLiteral("Fitted") : QStringLiteral("None"));
            geyser.set(QStringLiteral("LATCO_VALVE"),
                       random.chance(20) ? QStringLiteral("Fitted") : QStringLiteral("None"));
            geyser.set(QStringLiteral("DRAINCOCK"),
                       random.chance(60) ? QStringLiteral("Brass") : QStringLiteral("Plastic"));
            geyser.set(QStringLiteral("GEYSER"), serial);
            geyser.set(QStringLiteral("GEYSER_TYPE"), random.chance(85) ? QStringLiteral("Electric")
                                                      : random.chance(60)
                                                          ? QStringLiteral("Solar")
                                                          : QStringLiteral("Heat Pump"));
            geyser.set(QStringLiteral("GEYSER_POSITION"), random.chance(65)
                                                              ? QStringLiteral("Horizontal")
                                                              : QStringLiteral("Vertical"));
            geyser.set(QStringLiteral("VACUUM_BREAKER"), yesNo(80));
            geyser.set(QStringLiteral("DRIP_TRAY"), yesNo(70));
            geyser.set(QStringLiteral("OVERFLOW_PIPE"), yesNo(85));
            geyser.set(QStringLiteral("INSTALLATION_DATE"), installed);
            geyser.set(QStringLiteral("CLIENT_ID"), row.id);
            geyser.set(QStringLiteral("GEYSER_MANUFACTURER"), make);
            geyser.set(QStringLiteral("PRV_MANUFACTURER"), str(random.pick(words::valveMakes)));
            geyser.set(QStringLiteral("CAPACITY"), capacity);
            geyser.set(QStringLiteral("PRESSURE_RATING"),
                       random.chance(75) ? QStringLiteral("600kPa") : QStringLiteral("400kPa"));
            geyser.set(QStringLiteral("PRESSURE_CONTROL_MANUFACTURER"),
                       str(random.pick(words::valveMakes)));
            geyser.write();
        }
        // Clients are kept in id order, and planJob introduces them in this order through
        // m_nextClient.
        m_clients.push_back(row);
    }
}

} // namespace kestrin::bench
