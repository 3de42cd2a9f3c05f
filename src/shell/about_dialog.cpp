/*
 * Builds a fixed-size About dialog from a logo, the enlarged bold product name, the version label,
 * a purpose line and a Close button, and centres it on its screen each time it is shown.
 */
#include "about_dialog.h"

#include "shell_resources.h"
#include "version.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace kestrin {

Tfrm_About::Tfrm_About(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_About"));
    setWindowTitle(QStringLiteral("About"));

    auto* logo = new QLabel(this);
    logo->setPixmap(shellPixmap(QStringLiteral("kestrin_logo.png")));
    logo->setAlignment(Qt::AlignTop);

    auto* name = new QLabel(QStringLiteral("Kestrin"), this);
    QFont nameFont = name->font();
    // 2.2 times the label's default point size.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 2.2);
    nameFont.setBold(true);
    name->setFont(nameFont);
    // Kept as a public member and named, so it can be reached from outside or found with
    // findChild.
    lbl_Version = new QLabel(versionText(), this);
    lbl_Version->setObjectName(QStringLiteral("lbl_Version"));
    auto* purpose = new QLabel(
        QStringLiteral("Job cards, quotes, tax invoices, stock and clients\nfor plumbing and "
                       "maintenance firms."),
        this);
    purpose->setStyleSheet(QStringLiteral("color: #4a5a6a;"));

    auto* words = new QVBoxLayout;
    words->setSpacing(4);
    words->addWidget(name);
    words->addWidget(lbl_Version);
    words->addSpacing(8);
    words->addWidget(purpose);
    words->addStretch();

    auto* top = new QHBoxLayout;
    top->setSpacing(18);
    top->addWidget(logo);
    top->addLayout(words);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so clicking it rejects and closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tfrm_About::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // rect() is in the dialog's own coordinates, so subtracting its centre from the screen's
    // available centre gives the top-left; without a screen the dialog stays where it is.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace kestrin
