#pragma once
// When a frame is on the screen: the moment a window's repaint (its update
// request, or its first exposure) has been painted and handed to the
// platform. A FrameWatch delivers those events to the window itself, so
// that it can note the time right after the painting.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace zd::bench {

class FrameWatch : public QObject {
public:
    // `onFrame` runs after every frame of `window` (a top-level widget).
    FrameWatch(QWidget *window, std::function<void()> onFrame) : m_window(window), m_onFrame(std::move(onFrame))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FrameWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool frame = (event->type() == QEvent::UpdateRequest && watched == m_window)
                           || (event->type() == QEvent::Expose && watched == m_window->windowHandle());
        if (!frame || m_inside)
            return false;
        m_inside = true;
        watched->event(event);  // the window paints and flushes here
        m_inside = false;
        m_onFrame();
        return true;
    }

private:
    QWidget *m_window;
    std::function<void()> m_onFrame;
    bool m_inside = false;
};

}  // namespace zd::bench
