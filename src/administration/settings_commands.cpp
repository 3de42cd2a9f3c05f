// The settings window's commands beside Edit, Save and Cancel: the logo, the test and
// register buttons, the number resets and the clearing of the database.

#include "settings_window.h"

#include "company_logo.h"
#include "database_clearing.h"
#include "gateway_addresses.h"
#include "number_reset.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "platform/desktop_services.h"
#include "platform/message_service.h"
#include "shell/app_context.h"

#include <QLineEdit>

namespace kestrin {

namespace {

// Converts with QVariant::toString, so a null value becomes empty text.
QString settingsText(DataAccess& data, const char* field)
{
    return data.settingsValue(QString::fromLatin1(field)).toString();
}

} // namespace

void Tfrm_Settings::loadLogo()
{
    Dataset& settings = *m_context.data.dt_Settings;
    // The picture goes straight into the row's COMPANY_PICTURE field, so nothing is loaded unless
    // the settings row is being edited.
    if (!settings.isEditing())
        return;
    const QString fileName =
        m_context.desktop.openFileName(QStringLiteral("Open"), QString(), logoFileFilter());
    // A cancelled dialog gives an empty name and changes nothing.
    if (fileName.isEmpty())
        return;
    // The field holds the picture converted by pictureFileAsJpeg, not the file's own bytes, and
    // showLogo then shows the new value.
    settings.field(QStringLiteral("COMPANY_PICTURE")).setValue(pictureFileAsJpeg(fileName));
    showLogo();
}

void Tfrm_Settings::deleteLogo()
{
    Dataset& settings = *m_context.data.dt_Settings;
    // Clearing needs both the window's own m_editing flag and the dataset's edit state.
    if (!m_editing || !settings.isEditing())
        return;
    settings.field(QStringLiteral("COMPANY_PICTURE")).clear();
    showLogo();
}

void Tfrm_Settings::testEmail()
{
    // The test message goes from and to the company address, so it comes back to the same mailbox.
    const QString email = settingsText(m_context.data, "EMAIL");
    m_senders.sendMail(email, email, QStringLiteral("Test E-mail from Kestrin2"),
                       QStringLiteral("If you can read this you have successfully set up your "
                                      "e-mail in Kestrin"));
}

void Tfrm_Settings::testSms()
{
    m_senders.sendSms(settingsText(m_context.data, "CELL"),
                      QStringLiteral("If you can read this you have successfully set up your SMS "
                                     "function in Kestrin"));
}

void Tfrm_Settings::testFax()
{
    DataAccess& data = m_context.data;
    // The test fax is sent as an e-mail from the company address to the FAX number joined by '@'
    // to the gateway's fax domain.
    m_senders.sendMail(settingsText(data, "EMAIL"),
                       settingsText(data, "FAX") + u'@' + GatewayAddresses::load().faxDomain,
                       QStringLiteral("Test Fax"),
                       QStringLiteral("If you can read this you have successfully set up your fax "
                                      "function in Kestrin"));
}

void Tfrm_Settings::registerFax()
{
    DataAccess& data = m_context.data;
    m_context.messages.information(
        QStringLiteral("Your request will now be e-mailed to the fax service. Their reply will "
                       "come to you by e-mail"));
    // Name and Surname are left blank in the body, and the cell number and e-mail come from the
    // settings row.
    const QString body = QStringLiteral("Company: ") + settingsText(data, "COMPANY") +
                         QStringLiteral("\nName: \nSurname: \nCell Number: ") +
                         settingsText(data, "CELL") + QStringLiteral("\nE-mail: ") +
                         settingsText(data, "EMAIL");
    m_senders.sendMail(settingsText(data, "EMAIL"), GatewayAddresses::load().faxSignUpAddress,
                       QStringLiteral("I would like to sign up for faxes on Kestrin"), body);
}

void Tfrm_Settings::openAddress(const QString& address)
{
    m_context.desktop.openExternally(address);
}

void Tfrm_Settings::resetNumbers(NumberSequence sequence)
{
    QLineEdit* box = m_resetBoxes.at(sequence);
    // Surrounding spaces are dropped before the checks, so " 42 " is taken as 42. Each refusal
    // below puts focus back in the box.
    const QString text = box->text().trimmed();
    if (text.isEmpty()) {
        m_context.messages.error(emptyResetNumberMessage(sequence));
        box->setFocus();
        return;
    }
    // Only a whole number in range reaches the database, and never as text.
    const std::optional<qint64> number = parseResetNumber(text);
    if (!number) {
        m_context.messages.error(resetNumberRangeMessage());
        box->setFocus();
        return;
    }
    // Numbers go out under the stored letter until Save, and under the typed one after it.
    const Dataset& settings = *m_context.data.dt_Settings;
    // Job cards read INVOICE_LETTER too, but highestIssuedNumber ignores letters for them.
    const Field& letter =
        settings.field(sequence == NumberSequence::Quote ? QStringLiteral("QUOTE_LETTER")
                                                         : QStringLiteral("INVOICE_LETTER"));
    const QString storedLetter =
        (settings.isEditing() ? letter.oldValue() : letter.value()).toString();
    const QString typedLetter = letter.asString();
    const qint64 highest =
        highestIssuedNumber(m_context.data, sequence, {storedLetter, typedLetter});
    if (const QString refusal = resetRefusal(sequence, *number, highest); !refusal.isEmpty()) {
        m_context.messages.error(refusal);
        box->setFocus();
        return;
    }
    // The question shows the typed letter, because that letter goes on the next number once Save
    // is done.
    if (!m_context.messages.confirm(resetQuestion(sequence, *number, typedLetter)))
        return;
    resetNumberSequence(m_context.data, sequence, *number);
}

void Tfrm_Settings::clearTheDatabase()
{
    MessageService& messages = m_context.messages;
    // Declining stops before the advice and the backup. Otherwise the backup, when one was
    // supplied, runs before anything is cleared.
    if (!messages.confirm(clearDatabaseQuestion))
        return;
    messages.information(clearDatabaseBackupAdvice);
    if (m_runBackup)
        m_runBackup();
    // An empty list of kept items is reported as information, and any kept item turns the same
    // outcome text into a warning.
    const QStringList kept = clearDatabase(m_context);
    if (kept.isEmpty())
        messages.information(clearDatabaseOutcome(kept));
    else
        messages.warning(clearDatabaseOutcome(kept));
}

} // namespace kestrin
