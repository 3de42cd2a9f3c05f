#pragma once

#include <QByteArray>
#include <QString>

namespace kestrin {

class Field;

// Offset of the first FF D8 pair (the start of a JPEG picture), or -1. The firm's logo is
// stored with whatever header the tool that saved it put in front of the picture.
qsizetype jpegStart(const QByteArray& bytes);
qsizetype jpegStart(const Field& blobField);

// Replaces the content of a BLOB field of the row being edited by the file's bytes.
// Throws std::runtime_error with a readable message when the file cannot be read.
void loadFileIntoField(Field& blobField, const QString& fileName);

} // namespace kestrin
