#pragma once
// A timer with an Enabled switch: switching on a timer that already runs
// leaves it undisturbed (QTimer::start would restart its period).

#include <QTimer>

#include <functional>

namespace zd {

class TTimer : public QTimer {
    Q_OBJECT
public:
    explicit TTimer(int intervalMs, bool enabled, QObject *parent = nullptr)
        : QTimer(parent), m_wantEnabled(enabled)
    {
        setInterval(intervalMs);
    }

    bool Enabled() const { return isActive(); }
    void setEnabled(bool on)
    {
        if (on) {
            if (!isActive())
                start();
        } else {
            stop();
        }
    }
    // A design-enabled timer starts counting once its tick handler is attached.
    void attachTick(std::function<void()> handler)
    {
        QObject::disconnect(m_tick);
        m_tick = connect(this, &QTimer::timeout, this, std::move(handler));
        if (m_wantEnabled)
            setEnabled(true);
    }

private:
    bool m_wantEnabled;
    QMetaObject::Connection m_tick;
};

}  // namespace zd
