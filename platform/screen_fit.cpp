#include "screen_fit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace zd {

namespace {

QFont shrunkFont(QFont font, double factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(font.pixelSize() * factor)));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

}  // namespace

void shrinkControl(QWidget *control, double factor)
{
    const auto scaled = [factor](int v) { return int(v * factor); };
    const QRect g = control->geometry();
    control->setGeometry(scaled(g.x()), scaled(g.y()), std::max(1, scaled(g.width())), std::max(1, scaled(g.height())));
    if (control->testAttribute(Qt::WA_SetFont))
        control->setFont(shrunkFont(control->font(), factor));
}

namespace {

// A window manager's frame before it is known: a title bar and borders as
// thick as any desktop's.
constexpr QMargins GuessedFrame(8, 32, 8, 8);

// Qt's platforms for tests and for drawing without a display put no frame
// around a window.
bool framesWindows()
{
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

// The frame's extents as the window system has them (the widget's own
// frame geometry may keep margins read while the frame was being made).
QMargins framed(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle())
        return handle->frameMargins();
    return QMargins();
}

bool hasFrame(const QMargins &m) { return m.top() > 0; }

// A window whose controls stand at fixed places (the exercise window's
// central area, the settings window): its layout, if any, does not say how
// small it may be, so only the window itself may shrink it.
bool laidOutByHand(const QWidget *window)
{
    if (const auto *main = qobject_cast<const QMainWindow *>(window))
        return !main->centralWidget() || !main->centralWidget()->layout();
    return !window->layout();
}

void shrinkChildren(QWidget *parent, double factor)
{
    for (QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        shrinkControl(w, factor);
        shrinkChildren(w, factor);
    }
}

// Keeps each window to its screen as it is shown.
class ScreenKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            keep(static_cast<QWidget *>(watched));
        return false;
    }

private:
    static void keep(QWidget *w)
    {
        const Qt::WindowType type = w->windowType();
        if (!w->isWindow() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen
            || type == Qt::Desktop || (w->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)))
            return;
        const QScreen *screen = w->screen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QMargins m = expectedFrameMargins(w);
        const QSize room(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
        bool resized = false;
        if (!laidOutByHand(w) && (w->width() > room.width() || w->height() > room.height())) {
            const QSize before = w->size();
            // The layout keeps the window no smaller than its contents need.
            w->resize(before.boundedTo(room));
            resized = w->size() != before;
            // A dialog stays centred where it was put.
            if (resized && w->parentWidget())
                w->move(w->pos() + QPoint((before.width() - w->width()) / 2, (before.height() - w->height()) / 2));
        }
        const QRect frame(w->pos(), w->size().grownBy(m));
        if (resized || !area.contains(frame))
            placeFrameInside(w, w->pos(), area);
    }
};

}  // namespace

QMargins expectedFrameMargins(const QWidget *window)
{
    const QMargins own = framed(window);
    if (hasFrame(own))
        return own;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && !(other->windowState() & Qt::WindowFullScreen)) {
            const QMargins m = framed(other);
            if (hasFrame(m))
                return m;
        }
    }
    return framesWindows() ? GuessedFrame : QMargins();
}

double shrinkDesignToFit(QWidget *window, const QRect &available)
{
    const QMargins m = expectedFrameMargins(window);
    if (window->width() <= 0 || window->height() <= 0)
        return 1.0;
    const double across = double(available.width() - m.left() - m.right()) / window->width();
    const double down = double(available.height() - m.top() - m.bottom()) / window->height();
    const double factor = std::clamp(std::min(across, down), 0.1, 1.0);
    if (factor >= 1.0)
        return 1.0;
    shrinkChildren(window, factor);
    window->setFont(shrunkFont(window->font(), factor));
    window->resize(int(window->width() * factor), int(window->height() * factor));
    return factor;
}

void placeFrameInside(QWidget *window, QPoint frameAt, const QRect &available)
{
    const QMargins m = expectedFrameMargins(window);
    const QSize frame = window->size().grownBy(m);
    QPoint p = frameAt;
    p.setX(std::max(available.left(), std::min(p.x(), available.left() + available.width() - frame.width())));
    p.setY(std::max(available.top(), std::min(p.y(), available.top() + available.height() - frame.height())));
    window->move(p);
    // Before it is framed, an X11 window's place is taken as its client
    // area's (the title bar would stand above it) unless it is asked for as
    // the frame's, which the window manager then keeps to.
    QWindow *handle = window->windowHandle();
    if (handle && !hasFrame(framed(window)) && QGuiApplication::platformName() == QLatin1String("xcb"))
        handle->setFramePosition(p);
}

void keepWindowsOnScreen(QApplication &app)
{
    app.installEventFilter(new ScreenKeeper(&app));
}

}  // namespace zd
