#pragma once
// Ends a program right after the first frame that shows what it was
// started to show, so that a whole start-up can be timed from outside as
// the life of the process. Call exitAfterFirstFrame before the application
// object is created; the probe then watches every window's exposure and
// repaint.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace zd::bench {

// Whether the frame just drawn for `watched` (a window or its widget) is
// the one waited for.
using FrameTest = bool (*)(QObject *watched);

namespace detail {
inline FrameTest g_frameTest = nullptr;

class FirstFrameProbe : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_inside || (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest))
            return false;
        m_inside = true;
        watched->event(event);  // the frame is painted and handed to the platform here
        m_inside = false;
        if (g_frameTest(watched)) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return true;
    }

private:
    bool m_inside = false;
};

inline void installProbe() { QCoreApplication::instance()->installEventFilter(new FirstFrameProbe); }
}  // namespace detail

inline void exitAfterFirstFrame(FrameTest test)
{
    detail::g_frameTest = test;
    qAddPreRoutine(detail::installProbe);
}

}  // namespace zd::bench
