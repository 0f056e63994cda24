#pragma once
// Whether a real window, shown under a real window manager, can be used on
// its screen: its whole frame (title bar included) inside the part of the
// screen the desktop leaves, and each of its buttons shown whole, inside
// the window and the screen (a button in a scrolled area counts when the
// area can bring it into view).

#include <QAbstractButton>
#include <QDir>
#include <QProcess>
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace zd::test {

inline QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window's frame as the window manager has put it around the window:
// the client area and the frame's extents the window system reports (the
// widget's own frameGeometry() may keep margins read while the frame was
// still being made).
inline QRect frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? window->geometry().marginsAdded(handle->frameMargins()) : window->frameGeometry();
}

// Waits until the window manager has framed the shown window.
inline bool waitForFrame(QWidget *window)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    return QTest::qWaitFor([window] { return frameOf(window).top() < window->geometry().top(); }, 5000);
}

// The faults found, one line each; empty when the window can be used.
inline QStringList offScreenFaults(QWidget *window)
{
    QStringList faults;
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    const QScreen *screen = window->screen();
    const QRect area = screen->availableGeometry();
    const QRect frame = frameOf(window);
    if (!area.contains(frame))
        faults << QStringLiteral("%1: frame %2 not inside %3").arg(name, describe(frame), describe(area));
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->window() != window)
            continue;
        QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        const QString what = name + QStringLiteral(" / ") + (button->objectName().isEmpty() ? button->text()
                                                                                           : button->objectName());
        // Each enclosing widget must show it whole, but a scrolled area,
        // which may show it after scrolling, and must itself be shown whole.
        for (QWidget *up = button->parentWidget(); up && up != window; up = up->parentWidget()) {
            const QRect upRect(up->mapToGlobal(QPoint(0, 0)), up->size());
            auto *scroll = qobject_cast<QAbstractScrollArea *>(up->parentWidget());
            if (scroll && scroll->viewport() == up) {
                shown = upRect;
                continue;
            }
            if (!upRect.contains(shown)) {
                faults << QStringLiteral("%1: %2 cut off by %3").arg(what, describe(shown), up->objectName());
                break;
            }
        }
        if (!inside.contains(shown) || !screen->geometry().contains(shown))
            faults << QStringLiteral("%1: %2 outside the window %3").arg(what, describe(shown), describe(inside));
    }
    return faults;
}

// With ZD_SCREEN_PICTURES naming a folder, the whole screen as it is now is
// saved there as NAME_WIDTHxHEIGHT.png, to be looked at (ImageMagick's
// import).
inline void keepScreenPicture(const QString &name)
{
    const QString folder = qEnvironmentVariable("ZD_SCREEN_PICTURES");
    if (folder.isEmpty())
        return;
    QTest::qWait(300);  // the window painted, its frame drawn
    const QSize size = QGuiApplication::primaryScreen()->size();
    const QString file = QDir(folder).filePath(QStringLiteral("%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
    if (QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}) != 0)
        qWarning("the screen could not be saved as %s", qPrintable(file));
}

}  // namespace zd::test
