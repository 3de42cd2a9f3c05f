#pragma once

#include "shell/export_rows.h"

#include <QByteArray>
#include <QString>

namespace kestrin::transfer {

enum class TargetFormat { Delimited, Xlsx, Html, Xml };

struct TargetOptions {
    TargetFormat format = TargetFormat::Delimited;
    QChar delimiter = u',';
    QChar quote = u'"'; // a null character: fields are never quoted
    // Off unless asked: the files other programs expect carry no title row.
    bool firstRowHoldsNames = false;
    bool utf8 = false; // text files are written in the Windows ANSI code page unless asked
};

// One record per row ending in CR LF; a field holding the delimiter, the quote or a
// line break is quoted, its quotes doubled.
QByteArray delimitedText(const ExportRows& rows, const TargetOptions& options);
QByteArray htmlText(const ExportRows& rows, const TargetOptions& options);
// <DATAPACKET> with one <ROW> per record and one element per field, named after it.
QByteArray xmlText(const ExportRows& rows);

// Writes the rows in the chosen format, all or nothing. Throws reports::OutputError
// "Cannot write <path>: <reason>" and leaves no file behind when the file cannot be written.
void writeRows(const ExportRows& rows, const TargetOptions& options, const QString& path);

// The usual suffix of a format ("csv", "xlsx", "html", "xml").
QString formatSuffix(TargetFormat format);
// The file dialog's filter for the format's files.
QString formatFilter(TargetFormat format);

} // namespace kestrin::transfer
