#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <stdexcept>

class QAction;
class QListView;
class QModelIndex;

namespace kestrin {

struct AppContext;
class Dataset;
class JobPicturesModel;

// A file that cannot become one of the job's pictures, with the text the user is shown.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The picture in stored bytes; a JPEG behind a header some tools write in front of it is
// found too. A null image when the bytes hold no picture.
QImage pictureFromBytes(const QByteArray& bytes);

// Stores the file as a new picture of the job record's job (the images dataset's hook
// sets the job's number). Nothing is committed: the job's Save does that. Throws
// PictureError, with nothing stored, when the file cannot be read or is not a picture.
void addJobPicture(Dataset& images, const QString& path);

// The Images tab of the job card: the job's pictures as thumbnails, with a last line that
// tells how to add one. Loading and deleting go through its context menu.
class JobImagesPanel : public QWidget {
    Q_OBJECT
public:
    JobImagesPanel(AppContext& context, Dataset* images, QWidget* parent = nullptr);

    // The window's edit mode. The panel stays enabled so that a click while browsing can
    // still tell the user why nothing happens.
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    // Stores the picture in the file, or tells the user why it cannot.
    void loadPicture(const QString& path);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(const QPoint& pos);
    void choosePicture();
    void deleteSelected();
    void showLarger(const QModelIndex& index);
    int selectedPicture() const;
    void refuseWhileBrowsing();
    void ensureOpen();

    AppContext& m_context;
    Dataset* m_images;
    JobPicturesModel* m_model;
    QListView* m_view;
    QAction* act_Load;
    QAction* act_Delete;
    bool m_editable = false;
};

} // namespace kestrin
