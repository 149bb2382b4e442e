#pragma once

// Finding the program's windows as a user sees them on the screen.

#include <QApplication>
#include <QList>
#include <QWidget>

// Every top-level window of type Window, shown or not.
template<typename Window> QList<Window *> topLevelWindowsOf()
{
    QList<Window *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *typed = qobject_cast<Window *>(window))
            found.append(typed);
    }
    return found;
}

// The visible top-level window of type Window, or null.
template<typename Window> Window *visibleTopLevel()
{
    for (Window *window : topLevelWindowsOf<Window>()) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}
