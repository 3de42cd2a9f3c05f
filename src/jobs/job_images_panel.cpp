/*
 * Shows and edits the pictures of a job card. addJobPicture stores a file as a new row of the
 * images dataset, checks through pictureFromBytes that it is a picture, and cancels the append on
 * any failure. JobPicturesModel presents the dataset's rows, plus one trailing hint row, to a
 * QListView; it caches scaled thumbnails by IMAGE_ID and resets whenever the dataset's structure
 * changes. JobImagesPanel owns the view with its Load and Delete actions and opens the dataset
 * once its job is active. While not editable, it swallows clicks on the view and tells the user to
 * save first.
 */
#include "job_images_panel.h"

#include "database/blob_value.h"
#include "dataset/dataset.h"
#include "platform/desktop_services.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/picture_helpers.h"

#include <QAbstractListModel>
#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrin {

namespace {
const QString imageField = QStringLiteral("IMAGE");
const QSize thumbnailSize(150, 120);
} // namespace

QImage pictureFromBytes(const QByteArray& bytes)
{
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        // A retry is worth it only when a header is found past offset 0, since offset 0 holds the
        // bytes already tried.
        const qsizetype start = jpegStart(bytes);
        if (start > 0)
            image = QImage::fromData(bytes.mid(start));
    }
    return image;
}

void addJobPicture(Dataset& images, const QString& path)
{
    if (!images.isActive())
        images.open();
    // The catch below undoes the append whatever fails, so an unreadable or non-picture file
    // leaves no half-made row. Load errors are rethrown as PictureError so that callers catching
    // only that type still see them.
    images.append();
    try {
        Field& image = images.field(imageField);
        try {
            loadFileIntoField(image, path);
        } catch (const std::runtime_error& e) {
            throw PictureError(e.what());
        }
        if (pictureFromBytes(image.asBytes()).isNull())
            throw PictureError(
                QStringLiteral("The file is not a picture: %1").arg(path).toStdString());
        images.post();
    } catch (...) {
        if (images.isEditing())
            images.cancel();
        throw;
    }
    // ADD_IMAGE draws the key itself, so the stored row comes back without it and could
    // not be deleted: read the pictures again and stand on the newest.
    const Field& key = images.field(QStringLiteral("IMAGE_ID"));
    if (key.isNull()) {
        images.refresh();
        // Picks the row with the largest non-null IMAGE_ID; with keys 7, 12 and 9, the row holding
        // 12 becomes current.
        int newest = -1;
        for (int row = 0; row < images.recordCount(); ++row) {
            const QVariant id = images.rowValue(row, key.index());
            if (!id.isNull() &&
                (newest < 0 || id.toLongLong() > images.rowValue(newest, key.index()).toLongLong()))
                newest = row;
        }
        if (newest >= 0)
            images.moveTo(newest);
    }
}

// The job's pictures, one item each, and the line that tells how to add one last.
class JobPicturesModel : public QAbstractListModel {
public:
    JobPicturesModel(Dataset* images, QObject* parent)
        : QAbstractListModel(parent), m_images(images)
    {
        // Each beginResetModel must pair with exactly one endResetModel. m_resetting stops a
        // repeated about-to-change from beginning twice, and the changed handler begins the reset
        // itself when no warning came first.
        connect(images, &Dataset::structureAboutToChange, this, [this] {
            if (!m_resetting) {
                beginResetModel();
                m_resetting = true;
            }
        });
        connect(images, &Dataset::structureChanged, this, [this] {
            if (!m_resetting)
                beginResetModel();
            // Cached thumbnails are keyed by IMAGE_ID, but a reread may bring other rows, so the
            // cache starts over.
            m_thumbnails.clear();
            m_resetting = false;
            endResetModel();
        });
        connect(images, &Dataset::rowChanged, this, [this](int row) {
            if (row >= 0 && row < pictureCount())
                emit dataChanged(index(row), index(row));
        });
    }

    int pictureCount() const { return m_images->isActive() ? m_images->recordCount() : 0; }
    bool isPicture(const QModelIndex& index) const
    {
        return index.isValid() && index.row() < pictureCount();
    }

    QImage picture(int row) const
    {
        const Field* field = m_images->findField(imageField);
        if (!field)
            return {};
        const QVariant value = m_images->rowValue(row, field->index());
        // A BlobValue is loaded on demand here; any other value is taken as raw bytes.
        if (value.userType() == qMetaTypeId<db::BlobValue>())
            return pictureFromBytes(value.value<db::BlobValue>().load());
        return pictureFromBytes(value.toByteArray());
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // One row more than the pictures, for the hint line, which is always the last row.
        return parent.isValid() ? 0 : pictureCount() + 1;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (!isPicture(index)) {
            if (role == Qt::DisplayRole)
                return QStringLiteral("Right-click here and choose Load to insert a new image");
            if (role == Qt::DecorationRole)
                return themeIcon(QStringLiteral("insert-image"), QStyle::SP_FileDialogNewFolder);
            return {};
        }
        if (role == Qt::DecorationRole)
            return thumbnail(index.row());
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Double-click to see the picture larger");
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // The hint line is enabled but not selectable, so selectedPicture never reports it.
        return isPicture(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
    }

private:
    QPixmap thumbnail(int row) const
    {
        const Field* key = m_images->findField(QStringLiteral("IMAGE_ID"));
        const QVariant id = key ? m_images->rowValue(row, key->index()) : QVariant();
        if (!id.isNull())
            if (auto it = m_thumbnails.constFind(id.toLongLong()); it != m_thumbnails.cend())
                return *it;
        const QImage image = picture(row);
        QPixmap pixmap = QPixmap::fromImage(image);
        // Pictures are only shrunk, never enlarged: a 600x300 photo becomes 150x75 to fit 150x120,
        // while a 100x80 icon stays as it is.
        if (pixmap.width() > thumbnailSize.width() || pixmap.height() > thumbnailSize.height())
            pixmap = pixmap.scaled(thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // A row not stored yet has no key to remember it by.
        if (!id.isNull())
            m_thumbnails.insert(id.toLongLong(), pixmap);
        return pixmap;
    }

    Dataset* m_images;
    bool m_resetting = false;
    mutable QHash<qint64, QPixmap> m_thumbnails;
};

JobImagesPanel::JobImagesPanel(AppContext& context, Dataset* images, QWidget* parent)
    : QWidget(parent), m_context(context), m_images(images)
{
    // The dataset is opened first. A job that is not active yet opens it later through its
    // stateChanged signal.
    ensureOpen();
    if (Dataset* job = images->master())
        connect(job, &Dataset::stateChanged, this, &JobImagesPanel::ensureOpen);

    m_model = new JobPicturesModel(images, this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("grd_Images"));
    m_view->setModel(m_model);
    m_view->setViewMode(QListView::IconMode);
    m_view->setMovement(QListView::Static);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setWordWrap(true);
    m_view->setIconSize(thumbnailSize);
    // Each grid cell is the thumbnail plus room for the item text, which comes to 180 by 170.
    m_view->setGridSize(thumbnailSize + QSize(30, 50));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // This filter on the viewport is what keeps the view from reacting while browsing; see
    // eventFilter.
    m_view->viewport()->installEventFilter(this);
    connect(m_view, &QListView::customContextMenuRequested, this, &JobImagesPanel::showMenu);
    connect(m_view, &QListView::doubleClicked, this, &JobImagesPanel::showLarger);

    act_Load = addWindowAction(this, QStringLiteral("act_Load"), QStringLiteral("&Load..."),
                               QStringLiteral("Load a picture from a file"));
    connect(act_Load, &QAction::triggered, this, &JobImagesPanel::choosePicture);
    act_Delete = addWindowAction(this, QStringLiteral("act_Delete"), QStringLiteral("&Delete"),
                                 QStringLiteral("Delete the selected picture"));
    connect(act_Delete, &QAction::triggered, this, &JobImagesPanel::deleteSelected);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void JobImagesPanel::ensureOpen()
{
    // A detail opened once follows its job by itself; one never opened has to start.
    Dataset* job = m_images->master();
    // With no master, the dataset opens at once. With a master, it waits until the job is active.
    // An already active dataset is left alone.
    if (!m_images->isActive() && (!job || job->isActive()))
        m_images->open();
}

void JobImagesPanel::refuseWhileBrowsing()
{
    m_context.messages.information(QStringLiteral("Please save the record before adding images"));
}

// Clicks on the panel outside the view get the same refusal as clicks on the view's viewport.
void JobImagesPanel::mousePressEvent(QMouseEvent* event)
{
    if (!m_editable) {
        refuseWhileBrowsing();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool JobImagesPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Every event passes through while editable, and events for other objects always do.
    if (watched != m_view->viewport() || m_editable)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        refuseWhileBrowsing();
        return true;
    case QEvent::MouseButtonDblClick:
        return true; // its first press has told the user already
    case QEvent::ContextMenu:
        // A right click has told the user on its press; the menu key has not.
        if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Mouse)
            refuseWhileBrowsing();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

int JobImagesPanel::selectedPicture() const
{
    const QModelIndex current = m_view->currentIndex();
    // A current index is not enough: it must also be selected and must not be the hint line;
    // otherwise the result is -1.
    return m_model->isPicture(current) && m_view->selectionModel()->isSelected(current)
               ? current.row()
               : -1;
}

void JobImagesPanel::showMenu(const QPoint& pos)
{
    const QModelIndex index = m_view->indexAt(pos);
    // A right-click on a picture selects it, so Delete acts on that picture. A right-click
    // anywhere else clears the selection, which leaves Delete disabled.
    if (m_model->isPicture(index))
        m_view->setCurrentIndex(index);
    else
        m_view->clearSelection();
    act_Delete->setEnabled(selectedPicture() >= 0);
    QMenu menu(this);
    menu.addAction(act_Load);
    menu.addAction(act_Delete);
    menu.exec(m_view->viewport()->mapToGlobal(pos));
}

void JobImagesPanel::choosePicture()
{
    if (!m_editable) {
        refuseWhileBrowsing();
        return;
    }
    const QString path = m_context.desktop.openFileName(
        QStringLiteral("Open picture"), QString(),
        QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)"));
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty())
        loadPicture(path);
}

void JobImagesPanel::loadPicture(const QString& path)
{
    QString problem;
    try {
        addJobPicture(*m_images, path);
    } catch (const PictureError& e) {
        problem = QString::fromUtf8(e.what());
    }
    if (!problem.isEmpty()) {
        m_context.messages.warning(problem);
        return;
    }
    // Selects the view item at the dataset's current record, which is the row addJobPicture left
    // it on.
    m_view->setCurrentIndex(m_model->index(m_images->recNo()));
}

void JobImagesPanel::deleteSelected()
{
    if (!m_editable) {
        refuseWhileBrowsing();
        return;
    }
    const int row = selectedPicture();
    if (row < 0)
        return;
    if (!m_context.messages.confirm(QStringLiteral("Delete the selected picture?")))
        return;
    // The dataset is moved to the selected row first, because deleteRecord is given no row.
    m_images->moveTo(row);
    m_images->deleteRecord();
}

void JobImagesPanel::showLarger(const QModelIndex& index)
{
    if (!m_model->isPicture(index))
        return;
    const QImage image = m_model->picture(index.row());
    if (image.isNull())
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlg_Image"));
    dialog.setWindowTitle(QStringLiteral("Image"));
    auto* label = new QLabel(&dialog);
    label->setAlignment(Qt::AlignCenter);
    // Large photographs are shrunk to the screen; scrolling covers the rest.
    QSize room(1024, 768);
    // The room is 80% of the primary screen's available area, or 1024 by 768 without a screen. On
    // a 1920x1080 area, a 4000x3000 photo is shown at 1152x864.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        room = screen->availableSize() * 0.8;
    QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.width() > room.width() || pixmap.height() > room.height())
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(pixmap);
    auto* scroll = new QScrollArea(&dialog);
    scroll->setWidget(label);
    scroll->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    // The extra 40 by 80 leaves room for the scroll area's frame, the margins and the Close
    // button.
    dialog.resize(pixmap.size() + QSize(40, 80));
    m_context.desktop.execDialog(dialog);
}

} // namespace kestrin
