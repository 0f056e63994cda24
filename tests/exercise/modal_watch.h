#pragma once
// A look at the program's modal window while a test waits: the settings
// and about windows run their own event loop, inside which the test's code
// does not run until they close, but timers do.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zd::test {

// Calls `step` every 100 ms with the program's modal window (or none),
// also while that window runs its own event loop and the test waits.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget *)> step)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [step] { step(QApplication::activeModalWidget()); });
        m_timer.start(100);
    }

private:
    QTimer m_timer;
};

// Closes one of the program's windows as its user would: OK, which is the
// settings window's only way out, or the window's close.
inline void closeAsTheUserDoes(QWidget *window)
{
    if (auto *ok = window->findChild<QPushButton *>(QStringLiteral("BOK")))
        ok->click();
    else
        window->close();
}

}  // namespace zd::test
