#pragma once

#include <QAbstractButton>
#include <QScrollArea>

class QAction;
class QToolButton;
class QVBoxLayout;

namespace kestrin {

// One entry of the navigation bar: the action's icon and caption (wrapped when it is
// long), its hint in the status line, and a click triggers it.
class NavigationEntry : public QAbstractButton {
    Q_OBJECT
public:
    NavigationEntry(QAction* action, QWidget* parent);

    QAction* action() const { return m_action; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    QRect textRect(int width) const;
    QAction* m_action;
};

// A group of entries under a header that folds the group away when clicked.
class NavigationGroup : public QWidget {
    Q_OBJECT
public:
    NavigationGroup(const QString& caption, const QString& hint, QWidget* parent);

    void addEntry(QAction* action);
    QToolButton* header() const { return m_header; }
    QWidget* entries() const { return m_entries; }

private:
    QToolButton* m_header;
    QWidget* m_entries;
    QVBoxLayout* m_entryLayout;
};

// The bar on the left of the main window: groups of entries, one under the other.
class NavigationBar : public QScrollArea {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    NavigationGroup* addGroup(const QString& objectName, const QString& caption,
                              const QString& hint);
    NavigationGroup* group(const QString& objectName) const;

    // Wide enough for every group caption beside a vertical scroll bar, and never less than
    // the bar's usual width; it is also the least width, so an embedded window that wants
    // more room scrolls instead of squeezing the bar.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QVBoxLayout* m_layout;
};

} // namespace kestrin
