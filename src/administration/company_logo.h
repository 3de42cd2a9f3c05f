#pragma once

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QString>

namespace kestrin {

// The file filter of the logo's open dialog: every picture Kestrin can read first.
QString logoFileFilter();

// The picture in the file as JPEG bytes, the only kind the documents can print: a JPEG
// file as it is, any other picture Qt reads converted (transparent parts on white).
// Throws std::runtime_error with a readable message when the file is not such a picture.
QByteArray pictureFileAsJpeg(const QString& fileName);

// The picture box of the company logo: shows the stored picture scaled to fit; Delete
// asks for it to be cleared.
class LogoBox : public QLabel {
    Q_OBJECT
public:
    explicit LogoBox(QWidget* parent = nullptr);
    void showPicture(const QByteArray& stored);

signals:
    void deleteRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QImage m_image;
};

} // namespace kestrin
