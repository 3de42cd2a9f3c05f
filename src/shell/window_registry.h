#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace kestrin {

struct AppContext;

// Makes a window of one class; the parent is the main window's panel for embedded
// windows and null for modal ones.
using WindowFactory = std::function<QWidget*(AppContext& context, QWidget* parent)>;

// The record windows the main window can open, by class name ("Tfrm_Client").
class WindowRegistry {
public:
    void registerWindow(const QString& className, WindowFactory factory);
    bool contains(const QString& className) const { return m_factories.contains(className); }

    // A new window of the class, marked with its class name; throws when none is registered.
    QWidget* create(const QString& className, AppContext& context, QWidget* parent) const;

    // The class name a window was created under; empty for windows made elsewhere.
    static QString windowClass(const QWidget* window);

private:
    QHash<QString, WindowFactory> m_factories;
};

} // namespace kestrin
