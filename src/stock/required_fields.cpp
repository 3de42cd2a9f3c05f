/*
 * Both functions draw a 2-pixel border in the one shared colour below: markRequired on any editor,
 * requiredFieldsLegend on a new fixed-size label that names the meaning. Neither keeps state, and
 * markRequired replaces whatever style sheet the editor had before.
 */
#include "required_fields.h"

#include <QLabel>
#include <QWidget>

namespace kestrin::stock {

namespace {

// The colour the other master windows use for their required fields.
const char* const requiredColour = "#e07b00";

} // namespace

void markRequired(QWidget* editor)
{
    // The selector is the editor's own class name, for example QLineEdit, so the rule matches the
    // editor itself whatever its type.
    const QString type = QString::fromLatin1(editor->metaObject()->className());
    editor->setStyleSheet(
        QStringLiteral("%1 { border: 2px solid %2; border-radius: 2px; padding: 1px; }")
            .arg(type, QLatin1String(requiredColour)));
}

QLabel* requiredFieldsLegend(QWidget* parent)
{
    auto* legend = new QLabel(QStringLiteral("Required Fields"), parent);
    legend->setObjectName(QStringLiteral("lbl_Required_Fields"));
    legend->setStyleSheet(QStringLiteral("QLabel { border: 2px solid %1; padding: 2px 6px; }")
                              .arg(QLatin1String(requiredColour)));
    legend->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return legend;
}

} // namespace kestrin::stock
