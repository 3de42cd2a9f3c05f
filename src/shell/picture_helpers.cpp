/*
 * Finds where a JPEG picture starts inside stored bytes, and fills a BLOB field from a file,
 * turning open and read failures into readable exceptions.
 */
#include "picture_helpers.h"

#include "dataset/field.h"

#include <QFile>

#include <stdexcept>

namespace kestrin {

qsizetype jpegStart(const QByteArray& bytes)
{
    // The loop stops before the last byte, so an empty or one-byte array gives -1.
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
        if (uchar(bytes[i]) == 0xFF && uchar(bytes[i + 1]) == 0xD8)
            return i;
    return -1;
}

qsizetype jpegStart(const Field& blobField)
{
    return jpegStart(blobField.asBytes());
}

void loadFileIntoField(Field& blobField, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    // A read failure is checked after readAll, and the field is left untouched when either check
    // throws.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    blobField.setValue(bytes);
}

} // namespace kestrin
