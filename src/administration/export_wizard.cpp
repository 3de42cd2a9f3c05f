/*
 * Writes a given set of rows to a file in two wizard pages. The first picks the format and its
 * text options. The second picks the file, shows a summary, and saves, loads or deletes named
 * option sets. Pressing Export on the last page runs exportNow through validateCurrentPage, and
 * the wizard closes only when the write succeeded. runExportWizard is the function installed as
 * the program's export hook.
 */
#include "administration/export_wizard.h"

#include "administration/transfer_formats.h"
#include "administration/transfer_widgets.h"
#include "platform/desktop_services.h"
#include "platform/message_service.h"
#include "reports/output/output_error.h"
#include "shell/app_context.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrin::transfer {

ExportWizard::ExportWizard(AppContext& context, ExportRows rows, QWidget* parent)
    : QWizard(parent), m_context(context), m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("ExportWizard"));
    // For example, the title "Clients" gives "Export - Clients".
    setWindowTitle(m_rows.title.isEmpty() ? QStringLiteral("Export")
                                          : QStringLiteral("Export - %1").arg(m_rows.title));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    addPage(createFormatPage());
    addPage(createFilePage());
    setButtonText(QWizard::FinishButton, QStringLiteral("&Export"));
    // The saved picker is filled first. formatChosen then enables only the options of the format
    // checked at start.
    refreshSaved();
    formatChosen();
    resize(620, 460);
}

QWizardPage* ExportWizard::createFormatPage()
{
    QWizardPage* page = newWizardPage(this, QStringLiteral("Format"),
                                      QStringLiteral("Choose the kind of file to write."));

    QGroupBox* formats =
        newFormatGroup(QStringLiteral("Export to"), page,
                       {{rb_Text, "rb_Text", QStringLiteral("&Text, delimited (CSV)")},
                        {rb_Xlsx, "rb_Xlsx", QStringLiteral("E&xcel workbook (.xlsx)")},
                        {rb_Html, "rb_Html", QStringLiteral("&HTML document")},
                        {rb_Xml, "rb_Xml", QStringLiteral("X&ML document")}},
                       [this] { formatChosen(); });

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    cb_Delimiter = newDelimiterBox(options);
    cb_Quote = newQuoteBox(options);
    chk_Field_Names = newFieldNamesBox(options);
    chk_Utf8 = new QCheckBox(QStringLiteral("Write the text as UTF-8 instead of ANSI"), options);
    chk_Utf8->setObjectName(QStringLiteral("chk_Utf8"));
    auto* optionLayout = new QFormLayout(options);
    optionLayout->addRow(QStringLiteral("&Delimiter:"), cb_Delimiter);
    optionLayout->addRow(QStringLiteral("&Quote:"), cb_Quote);
    optionLayout->addRow(chk_Field_Names);
    optionLayout->addRow(chk_Utf8);
    auto* formatsNote =
        new QLabel(QStringLiteral("Dates are written year/month/day, numbers with a decimal point, "
                                  "whatever the regional settings of this computer."),
                   page);
    formatsNote->setWordWrap(true);

    auto* layout = new QHBoxLayout;
    layout->addWidget(formats);
    layout->addWidget(options, 1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(layout);
    pageLayout->addWidget(formatsNote);
    pageLayout->addStretch();
    return page;
}

QWizardPage* ExportWizard::createFilePage()
{
    QWizardPage* page =
        newWizardPage(this, QStringLiteral("File"),
                      QStringLiteral("Choose where the file goes, then press Export."));

    QFormLayout* form = newFileForm(page, ed_File, btn_Browse);
    connect(btn_Browse, &QPushButton::clicked, this, &ExportWizard::browse);

    lbl_Summary = new QLabel(page);
    lbl_Summary->setObjectName(QStringLiteral("lbl_Summary"));
    // The summary is set once, since the rows are fixed for the wizard's life. For example, 25
    // rows of 6 columns give recordsText(25) followed by "with 6 columns will be written.".
    lbl_Summary->setText(QStringLiteral("%1 with %2 columns will be written.")
                             .arg(recordsText(int(m_rows.rows.size())))
                             .arg(m_rows.columns.size()));

    QGroupBox* saved = newSavedGroup(QStringLiteral("Saved export specifications"),
                                     QStringLiteral("Name for these settings"), page,
                                     {cb_Saved, ed_Save_Name, btn_Load, btn_Delete}, btn_Save);
    connect(btn_Load, &QPushButton::clicked, this, &ExportWizard::loadSettings);
    connect(btn_Delete, &QPushButton::clicked, this, &ExportWizard::deleteSettings);
    connect(btn_Save, &QPushButton::clicked, this, &ExportWizard::saveSettings);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(lbl_Summary);
    layout->addSpacing(12);
    layout->addWidget(saved);
    layout->addStretch();
    return page;
}

TargetOptions ExportWizard::options() const
{
    TargetOptions options;
    // Text is the fallback whenever none of the other three buttons is checked.
    options.format = rb_Xlsx->isChecked()   ? TargetFormat::Xlsx
                     : rb_Html->isChecked() ? TargetFormat::Html
                     : rb_Xml->isChecked()  ? TargetFormat::Xml
                                            : TargetFormat::Delimited;
    options.delimiter = chosenCharacter(cb_Delimiter);
    options.quote = chosenCharacter(cb_Quote);
    options.firstRowHoldsNames = chk_Field_Names->isChecked();
    options.utf8 = chk_Utf8->isChecked();
    return options;
}

QString ExportWizard::fileName() const
{
    return ed_File->text().trimmed();
}

void ExportWizard::formatChosen()
{
    const TargetFormat format = options().format;
    const bool text = format == TargetFormat::Delimited;
    cb_Delimiter->setEnabled(text);
    cb_Quote->setEnabled(text);
    chk_Utf8->setEnabled(text);
    // Only XML disables the field-names option. XLSX and HTML keep it along with text.
    chk_Field_Names->setEnabled(format != TargetFormat::Xml);
    // A file name typed for another format takes this format's suffix.
    const QString current = fileName();
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        // completeBaseName drops only the last suffix, so "clients.old.csv" becomes
        // "clients.old.xlsx" when XLSX is chosen.
        ed_File->setText(
            QDir(info.path()).filePath(info.completeBaseName() + u'.' + formatSuffix(format)));
    }
}

void ExportWizard::browse()
{
    const TargetFormat format = options().format;
    // The dialog uses the current format's filter and suffix and starts from the typed name.
    // Cancelling leaves the field unchanged.
    const QString chosen = m_context.desktop.saveFileName(
        QStringLiteral("Export"), fileName(), formatFilter(format), formatSuffix(format));
    if (!chosen.isEmpty())
        ed_File->setText(chosen);
}

QJsonObject ExportWizard::savedSettings() const
{
    const TargetOptions chosen = options();
    // The format is stored as its suffix, the same text applySavedSettings maps back. Delimiter
    // and quote are added by saveCharacters.
    QJsonObject settings{
        {QStringLiteral("format"), formatSuffix(chosen.format)},
        {QStringLiteral("fieldNames"), chosen.firstRowHoldsNames},
        {QStringLiteral("utf8"), chosen.utf8},
        {QStringLiteral("file"), fileName()},
    };
    saveCharacters(settings, chosen.delimiter, chosen.quote);
    return settings;
}

void ExportWizard::applySavedSettings(const QJsonObject& settings)
{
    // A missing or unknown format falls back to text, and missing flags read as false.
    const QString format = settings.value(QStringLiteral("format")).toString();
    (format == u"xlsx"   ? rb_Xlsx
     : format == u"html" ? rb_Html
     : format == u"xml"  ? rb_Xml
                         : rb_Text)
        ->setChecked(true);
    applySavedCharacters(settings, cb_Delimiter, cb_Quote);
    chk_Field_Names->setChecked(settings.value(QStringLiteral("fieldNames")).toBool());
    chk_Utf8->setChecked(settings.value(QStringLiteral("utf8")).toBool());
    ed_File->setText(settings.value(QStringLiteral("file")).toString());
    // Run last so the enabled options and the file's suffix match the loaded format.
    formatChosen();
}

void ExportWizard::refreshSaved()
{
    refreshSavedPicker({cb_Saved, ed_Save_Name, btn_Load, btn_Delete}, m_saved);
}

void ExportWizard::saveSettings()
{
    saveUnderTypedName({cb_Saved, ed_Save_Name, btn_Load, btn_Delete}, m_saved, m_context.messages,
                       QStringLiteral("Please type a name for these settings."), savedSettings());
}

void ExportWizard::loadSettings()
{
    // With no saved set chosen, nothing is loaded and the current entries stay.
    if (cb_Saved->currentText().isEmpty())
        return;
    applySavedSettings(m_saved.load(cb_Saved->currentText()));
}

void ExportWizard::deleteSettings()
{
    deleteChosen({cb_Saved, ed_Save_Name, btn_Load, btn_Delete}, m_saved, m_context.messages);
}

bool ExportWizard::validateCurrentPage()
{
    // Only the last page's Export writes the file. Returning false keeps the wizard open with the
    // user's entries.
    if (currentId() == pageIds().constLast() && !exportNow())
        return false;
    return QWizard::validateCurrentPage();
}

bool ExportWizard::exportNow()
{
    // The name is trimmed, so a name of only spaces counts as empty.
    if (fileName().isEmpty()) {
        m_context.messages.warning(QStringLiteral("Please choose the file to export to."));
        ed_File->setFocus();
        return false;
    }
    try {
        // The busy cursor covers only the write. Only OutputError is shown here; any other
        // exception goes on to the caller.
        BusyCursor busy(m_context.desktop);
        writeRows(m_rows, options(), fileName());
    } catch (const reports::OutputError& error) {
        m_context.messages.error(error.message());
        return false;
    }
    m_exported = true;
    // One row reads "was" and any other count "were". The path is shown with the platform's
    // separators.
    m_context.messages.information(
        QStringLiteral("%1 %2 exported to %3")
            .arg(recordsText(int(m_rows.rows.size())),
                 m_rows.rows.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"))
            .arg(QDir::toNativeSeparators(fileName())));
    return true;
}

void runExportWizard(AppContext& context, const ExportRows& rows)
{
    // The wizard takes its own copy of the rows and is run modally through the desktop service.
    ExportWizard wizard(context, rows);
    context.desktop.execDialog(wizard);
}

} // namespace kestrin::transfer
