/*
 * Drives a three-page import wizard: the source page (file format, its options, the file), the
 * mapping page (a source column for each importable field) and a ready page that summarises the
 * import. Pressing Next on the source page reads the whole file into m_source. Entering the
 * mapping page rebuilds its table from m_source, using a loaded saved specification first and
 * matching by column name second, and leaving it requires at least one mapped field. Saved
 * specifications record the format, options, file and mapping by column name, and loading one
 * refills the controls. runImport, outside the wizard, feeds the accepted source and mapping to
 * importRecords behind a progress dialog and reports the outcome.
 */
#include "administration/import_wizard.h"

#include "administration/transfer_formats.h"
#include "administration/transfer_widgets.h"
#include "platform/desktop_services.h"
#include "platform/message_service.h"
#include "reports/output/output_error.h"
#include "shell/app_context.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrin::transfer {

namespace {

// Always the first entry of each mapping combo box, so combo index 0 means "field not imported"
// and source column i sits at combo index i + 1.
const QString notImported = QStringLiteral("(not imported)");

constexpr const char* textFilter = "Text (*.csv *.txt *.prn);;All files (*)";
// Used both for the file dialog filter and for the format name written to saved settings; the
// names must stay the ones applySavedSettings tests ("fixed", "xlsx", "xml", and anything else
// read as text).
constexpr FormatNames<SourceFormat> sourceFormats[] = {
    {SourceFormat::Delimited, "text", textFilter},
    {SourceFormat::FixedWidth, "fixed", textFilter},
    {SourceFormat::Xlsx, "xlsx", "Excel workbook (*.xlsx)"},
    {SourceFormat::Xml, "xml", "XML document (*.xml)"},
};

} // namespace

ImportWizard::ImportWizard(AppContext& context, const ImportTarget& target, QWidget* parent)
    : QWizard(parent), m_context(context), m_target(target),
      m_fields(importableFields(context.data, target))
{
    setObjectName(QStringLiteral("ImportWizard"));
    setWindowTitle(QStringLiteral("Import - %1").arg(target.choice));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    m_sourcePage = addPage(createSourcePage());
    m_mappingPage = addPage(createMappingPage());
    m_readyPage = addPage(createReadyPage());
    setButtonText(QWizard::FinishButton, QStringLiteral("&Import"));
    refreshSaved();
    // Enables only the option controls that apply to whichever format button is checked at start.
    formatChosen();
    resize(680, 520);
}

QWizardPage* ImportWizard::createSourcePage()
{
    QWizardPage* page =
        newWizardPage(this, QStringLiteral("Source"),
                      QStringLiteral("Choose the kind of file and the file to import from."));

    QGroupBox* formats =
        newFormatGroup(QStringLiteral("Import from"), page,
                       {{rb_Text, "rb_Text", QStringLiteral("&Text, delimited (CSV)")},
                        {rb_Fixed, "rb_Fixed", QStringLiteral("Text, &fixed width")},
                        {rb_Xlsx, "rb_Xlsx", QStringLiteral("E&xcel workbook (.xlsx)")},
                        {rb_Xml, "rb_Xml", QStringLiteral("X&ML document")}},
                       [this] { formatChosen(); });

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    cb_Delimiter = newDelimiterBox(options);
    cb_Quote = newQuoteBox(options);
    chk_Field_Names = newFieldNamesBox(options);
    chk_Field_Names->setChecked(true);
    ed_Widths = new QLineEdit(options);
    ed_Widths->setObjectName(QStringLiteral("ed_Widths"));
    ed_Widths->setPlaceholderText(QStringLiteral("e.g. 10, 25, 8"));
    auto* optionLayout = new QFormLayout(options);
    optionLayout->addRow(QStringLiteral("&Delimiter:"), cb_Delimiter);
    optionLayout->addRow(QStringLiteral("&Quote:"), cb_Quote);
    optionLayout->addRow(QStringLiteral("Column &widths:"), ed_Widths);
    optionLayout->addRow(chk_Field_Names);

    QFormLayout* form = newFileForm(page, ed_File, btn_Browse);
    connect(btn_Browse, &QPushButton::clicked, this, &ImportWizard::browse);

    auto* note = new QLabel(
        QStringLiteral("Dates are read year/month/day (2012/03/04), numbers with a decimal point "
                       "and \",\" between thousands, amounts may carry \"R\", and yes/no values "
                       "read \"True\" or \"False\", whatever the regional settings of this "
                       "computer."),
        page);
    note->setWordWrap(true);

    auto* choices = new QHBoxLayout;
    choices->addWidget(formats);
    choices->addWidget(options, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(choices);
    layout->addWidget(note);
    layout->addStretch();
    return page;
}

QWizardPage* ImportWizard::createMappingPage()
{
    QWizardPage* page = newWizardPage(this, QStringLiteral("Columns"),
                                      QStringLiteral("Columns named like a field fill it; pick "
                                                     "the source column of any other field by "
                                                     "hand."));
    tbl_Mapping = new QTableWidget(0, 2, page);
    tbl_Mapping->setObjectName(QStringLiteral("tbl_Mapping"));
    tbl_Mapping->setHorizontalHeaderLabels(
        {QStringLiteral("Field"), QStringLiteral("Source column")});
    tbl_Mapping->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tbl_Mapping->horizontalHeader()->setStretchLastSection(true);
    tbl_Mapping->verticalHeader()->hide();
    tbl_Mapping->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbl_Mapping->setSelectionMode(QAbstractItemView::NoSelection);
    lbl_Matched = new QLabel(page);
    lbl_Matched->setObjectName(QStringLiteral("lbl_Matched"));

    QGroupBox* saved = newSavedGroup(QStringLiteral("Saved import specifications"),
                                     QStringLiteral("Name for this mapping"), page,
                                     {cb_Saved, ed_Save_Name, btn_Load, btn_Delete}, btn_Save);
    connect(btn_Load, &QPushButton::clicked, this, &ImportWizard::loadSettings);
    connect(btn_Delete, &QPushButton::clicked, this, &ImportWizard::deleteSettings);
    connect(btn_Save, &QPushButton::clicked, this, &ImportWizard::saveSettings);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(tbl_Mapping, 1);
    layout->addWidget(lbl_Matched);
    layout->addWidget(saved);
    return page;
}

QWizardPage* ImportWizard::createReadyPage()
{
    QWizardPage* page = newWizardPage(this, QStringLiteral("Import"),
                                      QStringLiteral("Press Import to add the records."));
    lbl_Ready = new QLabel(page);
    lbl_Ready->setObjectName(QStringLiteral("lbl_Ready"));
    lbl_Ready->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lbl_Ready);
    layout->addStretch();
    return page;
}

SourceOptions ImportWizard::sourceOptions() const
{
    SourceOptions options;
    // Delimited is the fallback, so it is also the result when no format button is checked.
    options.format = rb_Fixed->isChecked()  ? SourceFormat::FixedWidth
                     : rb_Xlsx->isChecked() ? SourceFormat::Xlsx
                     : rb_Xml->isChecked()  ? SourceFormat::Xml
                                            : SourceFormat::Delimited;
    options.delimiter = chosenCharacter(cb_Delimiter);
    options.quote = chosenCharacter(cb_Quote);
    options.firstRowHoldsNames = chk_Field_Names->isChecked();
    // Widths are parsed leniently. "10, x, , 0, 8" gives [10, 8]: the empty piece is skipped, and
    // "x" (toInt gives 0) and 0 fail the w > 0 test.
    for (const QString& width : ed_Widths->text().split(u',', Qt::SkipEmptyParts))
        if (const int w = width.trimmed().toInt(); w > 0)
            options.widths << w;
    return options;
}

QString ImportWizard::fileName() const
{
    return ed_File->text().trimmed();
}

void ImportWizard::formatChosen()
{
    const SourceFormat format = sourceOptions().format;
    cb_Delimiter->setEnabled(format == SourceFormat::Delimited);
    cb_Quote->setEnabled(format == SourceFormat::Delimited);
    ed_Widths->setEnabled(format == SourceFormat::FixedWidth);
    // XML input offers no header-row choice.
    chk_Field_Names->setEnabled(format != SourceFormat::Xml);
}

void ImportWizard::browse()
{
    const QString chosen = m_context.desktop.openFileName(
        QStringLiteral("Import"), fileName(), formatFilter(sourceFormats, sourceOptions().format));
    if (!chosen.isEmpty())
        ed_File->setText(chosen);
}

// Runs on Next from the source page and stops the page change on an empty file name, on fixed
// width with no usable widths, or on a ReadError, each after telling the user; m_source is
// replaced only when the read succeeds.
bool ImportWizard::readSourceFile()
{
    if (fileName().isEmpty()) {
        m_context.messages.warning(QStringLiteral("Please choose the file to import from."));
        ed_File->setFocus();
        return false;
    }
    const SourceOptions options = sourceOptions();
    if (options.format == SourceFormat::FixedWidth && options.widths.isEmpty()) {
        m_context.messages.warning(
            QStringLiteral("Please give the width of each column, separated by commas."));
        ed_Widths->setFocus();
        return false;
    }
    try {
        BusyCursor busy(m_context.desktop);
        m_source = readSource(fileName(), options);
    } catch (const ReadError& error) {
        m_context.messages.error(error.message());
        return false;
    }
    return true;
}

QComboBox* ImportWizard::mappingBox(int row) const
{
    return qobject_cast<QComboBox*>(tbl_Mapping->cellWidget(row, 1));
}

// A field present in chosen takes that column even when the value is empty, which leaves the field
// not imported; only fields absent from chosen fall back to a name match. New combo boxes replace
// the old ones on every call, so the table always reflects the current file's columns.
void ImportWizard::fillMapping(const QHash<QString, QString>& chosen)
{
    const ColumnMapping byName = mapByFieldName(m_source.columns, m_fields);
    tbl_Mapping->setRowCount(int(m_fields.size()));
    int matched = 0;
    for (int row = 0; row < m_fields.size(); ++row) {
        const QString& field = m_fields.at(row);
        tbl_Mapping->setItem(row, 0, new QTableWidgetItem(field));
        auto* box = new QComboBox(tbl_Mapping);
        box->addItem(notImported);
        box->addItems(m_source.columns);
        QString column;
        if (chosen.contains(field)) {
            column = chosen.value(field);
        } else {
            // If several name matches were for this field, the last one wins.
            for (const auto& [name, index] : byName)
                if (name == field)
                    column = m_source.columns.at(index);
        }
        // A column name the current file lacks, such as one from a saved specification for another
        // file, is ignored and the box stays at "(not imported)"; matched counts only fields that
        // really got a column.
        if (!column.isEmpty() && m_source.columns.contains(column)) {
            box->setCurrentText(column);
            ++matched;
        }
        tbl_Mapping->setCellWidget(row, 1, box);
    }
    lbl_Matched->setText(
        QStringLiteral("%1 of %2 fields have a source column.").arg(matched).arg(m_fields.size()));
}

// Collects a field/column pair for each row not left at "(not imported)", shifting the combo index
// back by one: combo index 3 becomes source column 2.
ColumnMapping ImportWizard::mapping() const
{
    ColumnMapping mapping;
    for (int row = 0; row < tbl_Mapping->rowCount(); ++row) {
        const QComboBox* box = mappingBox(row);
        if (box && box->currentIndex() > 0)
            mapping.append({tbl_Mapping->item(row, 0)->text(), box->currentIndex() - 1});
    }
    return mapping;
}

void ImportWizard::mapField(const QString& field, const QString& sourceColumn)
{
    for (int row = 0; row < tbl_Mapping->rowCount(); ++row)
        if (tbl_Mapping->item(row, 0)->text() == field)
            mappingBox(row)->setCurrentText(sourceColumn.isEmpty() ? notImported : sourceColumn);
}

void ImportWizard::initializePage(int id)
{
    // The mapping is rebuilt every time the page is entered, so going back and choosing another
    // file refreshes the columns while m_loadedMapping keeps the loaded choices.
    if (id == m_mappingPage) {
        fillMapping(m_loadedMapping);
    } else if (id == m_readyPage) {
        lbl_Ready->setText(QStringLiteral("%1 of %2 will be imported into %3, %4 fields "
                                          "each.\n\nThe import stops at the first record the "
                                          "database refuses; the records before it stay.")
                               .arg(recordsText(int(m_source.rows.size())))
                               .arg(fileName())
                               .arg(m_target.choice)
                               .arg(mapping().size()));
    }
    QWizard::initializePage(id);
}

bool ImportWizard::validateCurrentPage()
{
    // Reading happens here rather than on entering the next page, so a file that cannot be read
    // keeps the user on the source page.
    if (currentId() == m_sourcePage && !readSourceFile())
        return false;
    if (currentId() == m_mappingPage && mapping().isEmpty()) {
        m_context.messages.warning(QStringLiteral("Please choose a source column for at least "
                                                  "one field."));
        return false;
    }
    return QWizard::validateCurrentPage();
}

// The mapping is stored by column name, not index, so a specification still fits a file whose
// columns are reordered; an out-of-range index would store an empty name.
QJsonObject ImportWizard::savedSettings() const
{
    const SourceOptions options = sourceOptions();
    QJsonArray widths;
    for (int width : options.widths)
        widths << width;
    QJsonObject columns;
    for (const auto& [field, column] : mapping())
        columns.insert(field, m_source.columns.value(column));
    QJsonObject settings{
        {QStringLiteral("target"), m_target.choice},
        {QStringLiteral("format"), formatName(sourceFormats, options.format)},
        {QStringLiteral("fieldNames"), options.firstRowHoldsNames},
        {QStringLiteral("widths"), widths},
        {QStringLiteral("file"), fileName()},
        {QStringLiteral("mapping"), columns},
    };
    saveCharacters(settings, options.delimiter, options.quote);
    return settings;
}

void ImportWizard::applySavedSettings(const QJsonObject& settings)
{
    // An unknown or missing format selects delimited text.
    const QString format = settings.value(QStringLiteral("format")).toString();
    (format == u"fixed"  ? rb_Fixed
     : format == u"xlsx" ? rb_Xlsx
     : format == u"xml"  ? rb_Xml
                         : rb_Text)
        ->setChecked(true);
    applySavedCharacters(settings, cb_Delimiter, cb_Quote);
    // A specification without "fieldNames" keeps the default that the first row holds names.
    chk_Field_Names->setChecked(settings.value(QStringLiteral("fieldNames")).toBool(true));
    QStringList widths;
    for (const QJsonValue& width : settings.value(QStringLiteral("widths")).toArray())
        widths << QString::number(width.toInt());
    ed_Widths->setText(widths.join(QStringLiteral(", ")));
    // An empty saved file name leaves the typed file alone.
    if (const QString file = settings.value(QStringLiteral("file")).toString(); !file.isEmpty())
        ed_File->setText(file);
    m_loadedMapping.clear();
    const QJsonObject columns = settings.value(QStringLiteral("mapping")).toObject();
    for (auto it = columns.begin(); it != columns.end(); ++it)
        m_loadedMapping.insert(it.key(), it.value().toString());
    // Fields the saved mapping leaves out stay out.
    for (const QString& field : m_fields)
        if (!m_loadedMapping.contains(field))
            m_loadedMapping.insert(field, QString());
    // When not on the mapping page, the table picks up m_loadedMapping the next time that page is
    // entered.
    if (currentId() == m_mappingPage)
        fillMapping(m_loadedMapping);
    // Brings the enabled option controls into line with the loaded format.
    formatChosen();
}

void ImportWizard::refreshSaved()
{
    refreshSavedPicker({cb_Saved, ed_Save_Name, btn_Load, btn_Delete}, m_saved);
}

void ImportWizard::saveSettings()
{
    saveUnderTypedName({cb_Saved, ed_Save_Name, btn_Load, btn_Delete}, m_saved, m_context.messages,
                       QStringLiteral("Please type a name for this mapping."), savedSettings());
}

void ImportWizard::loadSettings()
{
    // Nothing happens when no saved specification is picked.
    if (!cb_Saved->currentText().isEmpty())
        applySavedSettings(m_saved.load(cb_Saved->currentText()));
}

void ImportWizard::deleteSettings()
{
    deleteChosen({cb_Saved, ed_Save_Name, btn_Load, btn_Delete}, m_saved, m_context.messages);
}

// Shows a window-modal progress dialog over parent, runs importRecords with it, then reports the
// outcome.
void runImport(AppContext& context, const ImportTarget& target, const SourceTable& source,
               const ColumnMapping& mapping, QWidget* parent)
{
    const int total = int(source.rows.size());
    QProgressDialog progress(QStringLiteral("Importing..."), QStringLiteral("Cancel"), 0, total,
                             parent);
    progress.setObjectName(QStringLiteral("dlg_Importing"));
    progress.setWindowTitle(QStringLiteral("Importing..."));
    progress.setWindowModality(Qt::WindowModal);
    // A zero minimum duration shows the dialog at once instead of after a delay.
    progress.setMinimumDuration(0);
    progress.setValue(0);
    const ImportOutcome outcome =
        importRecords(context, target, source, mapping, [&progress](int done, int) {
            progress.setValue(done);
            // Processing events after each record repaints the dialog and lets a Cancel click
            // register; returning false then stops importRecords at that record.
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.close();
    // Only a refused record is reported as an error; a full or cancelled import is shown as
    // information.
    if (outcome.failedRow > 0)
        context.messages.error(importOutcomeText(outcome));
    else
        context.messages.information(importOutcomeText(outcome));
}

} // namespace kestrin::transfer
