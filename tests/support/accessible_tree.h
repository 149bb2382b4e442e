#pragma once

// Walks a window's accessibility tree as a screen reader sees it.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWidget>

#include <functional>

// Whether text holds kana or kanji (full-width and half-width forms alike).
inline bool isJapanese(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF01 && u <= 0xFF9F))
            return true;
    }
    return false;
}

// The controls under window (the window itself, plain containers and the
// parts of controls left out) whose accessible name fails accepted, each as "role object: name".
inline QStringList controlsNamedWrongly(QWidget *window, const std::function<bool(const QString &)> &accepted)
{
    QStringList wrong;
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (!child)
                continue;
            const QAccessible::Role role = child->role();
            const bool container = role == QAccessible::Client || role == QAccessible::Pane ||
                                   role == QAccessible::Grouping || role == QAccessible::Window ||
                                   role == QAccessible::Splitter || role == QAccessible::LayeredPane;
            // Parts of a control, read with it: its entries, scroll bars and
            // a menu's separators.
            const bool part = role == QAccessible::ListItem || role == QAccessible::TreeItem ||
                              role == QAccessible::ScrollBar || role == QAccessible::Separator;
            const QString name = child->text(QAccessible::Name);
            if (!container && !part && !child->state().invisible && !accepted(name)) {
                const QObject *object = child->object();
                wrong << QStringLiteral("%1 %2: \"%3\"")
                             .arg(int(role))
                             .arg(object ? QString::fromLatin1(object->metaObject()->className()) + u'/' +
                                               object->objectName()
                                         : QStringLiteral("-"))
                             .arg(name);
            }
            walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(window));
    return wrong;
}
