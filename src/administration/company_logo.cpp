/*
 * Handles the company logo: the open dialog's file filter, conversion of a chosen file to JPEG
 * bytes, and a label that shows stored bytes. The label keeps the decoded image at full size and
 * rescales it on every resize. It focuses on a click and emits deleteRequested on the Delete key.
 * pictureFileAsJpeg and showPicture both rely on jpegStart to locate JPEG data within the bytes.
 */
#include "company_logo.h"

#include "shell/picture_helpers.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>

#include <stdexcept>

namespace kestrin {

QString logoFileFilter()
{
    QStringList patterns;
    // For example, formats png and jpg give "*.png *.jpg" as the first filter entry's patterns.
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
    return QStringLiteral("Pictures (%1);;JPEG (.jpg) (*.jpg *.jpeg);;Bitmap (.bmp) (*.bmp)")
        .arg(patterns.join(u' '));
}

QByteArray pictureFileAsJpeg(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2")
                                     .arg(fileName, file.errorString())
                                     .toStdString());
    const QByteArray bytes = file.readAll();
    QImage image;
    if (!image.loadFromData(bytes))
        throw std::runtime_error(
            QStringLiteral("\"%1\" is not a picture Kestrin can read").arg(fileName).toStdString());
    // The file's bytes are kept unchanged only when jpegStart reports 0 and Qt identifies the file
    // as jpeg. Every other readable picture is re-encoded.
    if (jpegStart(bytes) == 0 && QImageReader::imageFormat(fileName) == "jpeg")
        return bytes;

    // The image is drawn onto an opaque white RGB32 image, because JPEG stores no alpha and
    // transparent areas would otherwise have no defined colour.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded at JPEG quality 90.
    if (!flat.save(&buffer, "JPEG", 90))
        throw std::runtime_error("The picture could not be converted to JPEG");
    return jpeg;
}

LogoBox::LogoBox(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(160, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void LogoBox::showPicture(const QByteArray& stored)
{
    // Bytes before a positive start are dropped before decoding. Empty input leaves m_image null,
    // and fit then clears the label.
    const qsizetype start = jpegStart(stored);
    m_image = QImage();
    if (!stored.isEmpty())
        m_image.loadFromData(start > 0 ? stored.mid(start) : stored);
    fit();
}

void LogoBox::fit()
{
    if (m_image.isNull()) {
        clear();
        return;
    }
    // An 8-pixel margin is kept. For example, a 200x150 box gives room 192x142, and a 400x300
    // image is scaled to about 189x142, limited by height.
    const QSize room = size() - QSize(8, 8);
    QPixmap pixmap = QPixmap::fromImage(m_image);
    // Smaller images are shown at their own size and never enlarged. Scaling always starts from
    // m_image, so repeated resizes do not compound blur.
    if (pixmap.width() > room.width() || pixmap.height() > room.height())
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(pixmap);
}

void LogoBox::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // The picture is refitted after the label's own resize handling, so it uses the new size.
    fit();
}

void LogoBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        emit deleteRequested();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LogoBox::mousePressEvent(QMouseEvent* event)
{
    // Clicking takes keyboard focus so a following Delete key reaches keyPressEvent.
    setFocus(Qt::MouseFocusReason);
    QLabel::mousePressEvent(event);
}

} // namespace kestrin
