/*
 * Maps class names to factories and stamps each created window with its class name in a dynamic
 * property, so windowClass can read it back later.
 */
#include "window_registry.h"

#include <QVariant>
#include <QWidget>

#include <stdexcept>

namespace kestrin {

namespace {

const char* const classProperty = "kestrinWindowClass";

} // namespace

void WindowRegistry::registerWindow(const QString& className, WindowFactory factory)
{
    // Registering a name again replaces its earlier factory.
    m_factories.insert(className, std::move(factory));
}

QWidget* WindowRegistry::create(const QString& className, AppContext& context,
                                QWidget* parent) const
{
    const auto factory = m_factories.constFind(className);
    if (factory == m_factories.cend())
        throw std::runtime_error(QStringLiteral("The window %1 is not part of this version")
                                     .arg(className)
                                     .toStdString());
    QWidget* window = (*factory)(context, parent);
    window->setProperty(classProperty, className);
    return window;
}

QString WindowRegistry::windowClass(const QWidget* window)
{
    // Without the property the QVariant is invalid and converts to an empty string.
    return window->property(classProperty).toString();
}

} // namespace kestrin
