/*
 * Builds the three attachment rows of a job, each a path edit bound to the job's ATTACHMENTn
 * column, an Attach button that picks a file and a View button that opens one through the desktop
 * service. Both buttons start from storedPath, which reads the trimmed column value and gives
 * empty when the job dataset is closed or has no record. Attach writes the chosen path into the
 * field after putting the job into edit mode, so the pick is stored only when the job is later
 * saved. View checks the path with attachmentProblem before handing it over, and each failure is
 * told through the message service.
 */
#include "job_attachments.h"

#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "platform/desktop_services.h"
#include "platform/message_service.h"
#include "shell/app_context.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrin {

namespace {

// Used both as the edit's input limit and as the check in attach, so a typed path and a picked
// path obey the same bound.
constexpr int maxPathLength = 200; // VARCHAR(200)

void setHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

} // namespace

QString attachmentProblem(const QString& path)
{
    // A whitespace-only path counts as no attachment and gets its own message, rather than a
    // not-found message naming a blank path.
    if (path.trimmed().isEmpty())
        return QStringLiteral("There is no attachment to view.");
    if (!QFileInfo::exists(path))
        return QStringLiteral("The attachment could not be found: %1").arg(path);
    return {};
}

JobAttachmentsGroup::JobAttachmentsGroup(AppContext& context, Dataset* job, QWidget* parent)
    : QGroupBox(QStringLiteral("Attachments"), parent), m_context(context), m_job(job)
{
    setObjectName(QStringLiteral("grp_Attachments"));
    const QStringList hints = {QStringLiteral("The path of the first attachment"),
                               QStringLiteral("The path of the second attachment"),
                               QStringLiteral("The path of the third attachment")};
    auto* layout = new QGridLayout(this);
    // n runs from 1 to 3 so it matches the column suffix and the 1-based accessors; m_rows is
    // appended in that order, which pathEdit(n) relies on when it reads m_rows.at(n - 1).
    for (int n = 1; n <= 3; ++n) {
        auto* label = new QLabel(QStringLiteral("Attachment %1").arg(n), this);
        auto* path = new QLineEdit(this);
        path->setObjectName(fieldName(n));
        path->setMaxLength(maxPathLength);
        setHint(path, hints.at(n - 1));
        label->setBuddy(path);
        new FieldBinding(job, fieldName(n), path, this);

        auto* attachButton = new QPushButton(QStringLiteral("&Attach"), this);
        attachButton->setObjectName(QStringLiteral("btn_Attach%1").arg(n));
        setHint(attachButton, QStringLiteral("Cliock to add an attachment"));
        auto* viewButton = new QPushButton(QStringLiteral("&View"), this);
        viewButton->setObjectName(QStringLiteral("btn_View%1").arg(n));
        setHint(viewButton, QStringLiteral("Click to view the attachment"));
        // n is captured by value, so each button acts on its own row.
        connect(attachButton, &QPushButton::clicked, this, [this, n] { attach(n); });
        connect(viewButton, &QPushButton::clicked, this, [this, n] { view(n); });

        layout->addWidget(label, n - 1, 0);
        layout->addWidget(path, n - 1, 1);
        layout->addWidget(attachButton, n - 1, 2);
        layout->addWidget(viewButton, n - 1, 3);
        m_rows.append({path, attachButton, viewButton});
    }
    layout->setColumnStretch(1, 1);
}

QString JobAttachmentsGroup::fieldName(int n)
{
    return QStringLiteral("ATTACHMENT%1").arg(n);
}

QString JobAttachmentsGroup::storedPath(int n) const
{
    // With no open dataset or no record there is no field to read, so attach starts in no folder
    // and view reports that there is no attachment.
    if (!m_job->isActive() || m_job->isEmpty())
        return {};
    return m_job->field(fieldName(n)).asString().trimmed();
}

void JobAttachmentsGroup::attach(int n)
{
    const QString current = storedPath(n);
    // The dialog opens in the folder of the file already stored, e.g. a stored C:/docs/a.pdf
    // starts it in C:/docs; with nothing stored the folder is empty and the dialog chooses its own
    // start.
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen = m_context.desktop.openFileName(QStringLiteral("Open report"), folder,
                                                          QStringLiteral("All files (*)"));
    if (chosen.isEmpty())
        return;
    // The column would refuse it only at Save, far from where it was picked.
    if (chosen.size() > maxPathLength) {
        m_context.messages.information(
            QStringLiteral("The path is longer than %1 characters and cannot be stored: %2")
                .arg(maxPathLength)
                .arg(chosen));
        return;
    }
    // Puts the job into edit mode only when needed so the field accepts the value; nothing is
    // posted here.
    if (!m_job->isEditing())
        m_job->edit();
    m_job->field(fieldName(n)).setAsString(chosen);
}

void JobAttachmentsGroup::view(int n)
{
    const QString path = storedPath(n);
    if (const QString problem = attachmentProblem(path); !problem.isEmpty()) {
        m_context.messages.information(problem);
        return;
    }
    // The file exists but the desktop could not open it, so this message is kept apart from the
    // not-found one.
    if (!m_context.desktop.openExternally(path))
        m_context.messages.information(
            QStringLiteral("The attachment could not be opened: %1").arg(path));
}

} // namespace kestrin
