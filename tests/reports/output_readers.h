#pragma once

// Reading written documents back as a user would: the text of a PDF through poppler's
// tools, a spreadsheet's cells through unzip, the text formats as they are; and the
// scripted dialogs of the preview's Save and Print.

#include "reports/output/export_filters.h"
#include "support/scripted_services.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <functional>

namespace kestrin::test {

using namespace kestrin::reports;

// Runs a command-line tool; the test is skipped when the tool is not installed.
inline bool runTool(const QString& program, const QStringList& arguments, QByteArray& output)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return false;
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline QString fileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

inline QString pdfText(const QString& path)
{
    QByteArray output;
    if (!runTool(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), path, QStringLiteral("-")}, output))
        return {};
    return QString::fromUtf8(output);
}

// What a user reads in the written file: the text a PDF or spreadsheet holds, the file
// itself for the text formats.
inline QString readBack(ExportFormat format, const QString& path)
{
    QByteArray output;
    switch (format) {
    case ExportFormat::Pdf:
        return pdfText(path);
    case ExportFormat::Xlsx: {
        QString xml;
        for (const char* part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"})
            if (runTool(QStringLiteral("unzip"),
                        {QStringLiteral("-p"), path, QString::fromLatin1(part)}, output))
                xml += QString::fromUtf8(output);
        return xml;
    }
    default:
        return fileText(path);
    }
}

// The save dialog of the preview, scripted with the filter the "user" picks.
class ExportDesktop : public ScriptedDesktopServices {
public:
    QString saveFileNameWithFilter(const QString&, const QString&, const QString& filters,
                                   QString& selectedFilter) override
    {
        lastFilter = filters;
        offeredFilter = selectedFilter;
        selectedFilter = nextFilter;
        return nextFileName;
    }
    QString nextFilter;
    QString offeredFilter;
};

// Accepts the print dialog with the printer writing to a PDF file instead of paper.
inline std::function<int(QDialog&)> printTo(const QString& path)
{
    return [path](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    };
}

inline int pdfPages(const QString& path)
{
    QByteArray output;
    if (!runTool(QStringLiteral("pdfinfo"), {path}, output))
        return -1;
    const auto match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(output));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

inline bool hasPdfTools()
{
    for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

} // namespace kestrin::test
