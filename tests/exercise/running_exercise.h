#pragma once
// A running exercise for the tests of dragging and of the answer check: a
// working folder whose "Zasoby" holds one picture and the two feedback
// sounds, the exercise window and the settings window created as the
// program creates them, the window shown, and the picture's words dealt.
// The mouse helpers drive the words through the window's real input path.

#include "test_windows.h"
#include "tetykieta.h"
#include "test_sounds.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace zd::test {

class Exercise {
public:
    // `picture` is the file name whose sentence is dealt ("To jest piłka.jpg").
    // `beforeShow` runs on the windows made and connected, just before the
    // exercise window is shown (a child's session is made there).
    explicit Exercise(const QString &picture, const std::function<void(Windows &)> &beforeShow = {})
        : m_oldCurrent(QDir::currentPath())
    {
        QDir root(m_root.path());
        root.mkdir(QStringLiteral("Zasoby"));
        folder = root.filePath(QStringLiteral("Zasoby"));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(QDir(folder).filePath(picture), "JPG");
        rewardSound = QDir(folder).filePath(QStringLiteral("oklaski.wav"));
        wrongSound = QDir(folder).filePath(QStringLiteral("zle.wav"));
        writeShortWav(rewardSound);
        writeShortWav(wrongSound);
        QDir::setCurrent(root.path());

        // The windows in the program's order, connected as the program
        // connects them.
        windows.createAll();
        w = windows.op.get();
        par = windows.par;
        windows.pictures.setDirectory(folder);
        windows.pictures.setCurrentIndex(windows.pictures.items().indexOf(picture));
        if (beforeShow)
            beforeShow(windows);

        w->show();
        // (A picture that could not be made leaves nothing to test.)
        exposed = QTest::qWaitForWindowExposed(w) && windows.pictures.currentIndex() >= 0;

        // The exercise as the start of every exercise leaves it: the
        // labels home and hidden, the words of the picture dealt, the
        // medium letter size, nothing solved, the next-picture button off.
        for (int n = 1; n <= 20; ++n) {
            TEtykieta *label = w->wordLabel(n);
            label->hide();
            label->move(w->homePlace(n));
        }
        applyMediumLetters();
        windows.options.setHoverColour(HoverColour::Red);
        windows.options.setRewardSound(rewardSound);
        windows.options.setWrongSound(wrongSound);
        button("BDalej")->setEnabled(false);
        button("BPomin")->setVisible(true);
        button("BGraj")->setVisible(false);
        w->SentenceToLabels(picture);
    }

    ~Exercise()
    {
        windows.op.reset();
        QDir::setCurrent(m_oldCurrent);
    }

    // The medium letter size, as the first showing applies it: the strip
    // grown for it and the snap line in its middle.
    void applyMediumLetters()
    {
        runHandler(par, "RBSmallClick", Q_ARG(QAbstractButton *, control<QRadioButton>(par, "RBMedium")));
    }

    // The label carrying word k of the sentence (1 ... the word count).
    TEtykieta *word(int k) const { return w->wordLabel(w->round().labelForWord(k - 1)); }
    // A button of the exercise window, by its name.
    QPushButton *button(const char *name) const { return control<QPushButton>(w, name); }
    // One of the strip's edges ("lg", "ld", "ll", "lp") or the snap line ("ltrim").
    QWidget *shape(const char *name) const { return control<QWidget>(w, name); }

    QWindow *window() const { return w->windowHandle(); }

    // The focus resting on the window, as after the start of an exercise.
    bool focusOnTheWindow() const
    {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return false;
        QWidget *face = control(w, "centralwidget");
        face->setFocus();
        return QTest::qWaitFor([face] { return face->hasFocus(); });
    }

    // A point of the label, in window coordinates, where the pointer is on
    // this label and not on another one lying over it.
    QPoint grabPoint(TEtykieta *label) const
    {
        for (int y = label->height() / 2; y < label->height(); y += 3) {
            for (int x = 4; x < label->width(); x += 3) {
                const QPoint p = label->mapTo(w, QPoint(x, y));
                if (w->childAt(p) == label)
                    return p;
            }
        }
        return label->mapTo(w, QPoint(2, 2));
    }

    // A drag with the mouse: press on the label, move by `delta` in
    // `steps` steps, release.
    void drag(TEtykieta *label, QPoint delta, Qt::MouseButton button = Qt::LeftButton, int steps = 3)
    {
        const QPoint start = grabPoint(label);
        QTest::mousePress(window(), button, {}, start);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(window(), start + delta * i / steps);
        QTest::mouseRelease(window(), button, {}, start + delta);
    }

    // Drags the label so that its top-left corner lands at `topLeft`
    // (before any snapping).
    void dropAt(TEtykieta *label, QPoint topLeft) { drag(label, topLeft - label->pos()); }

    // A place in the strip for a word: `left`, a little below the strip's top edge.
    QPoint inStrip(int left) const { return QPoint(left, shape("lg")->y() + 5); }

    // The words of the sentence put into the strip in the given order of
    // word numbers, left to right, `gap` pixels apart.
    void arrange(const QList<int> &order, int firstLeft = 60, int gap = 40)
    {
        int left = firstLeft;
        for (int k : order) {
            dropAt(word(k), inStrip(left));
            left += word(k)->width() + gap;
        }
    }

    QString folder;
    QString rewardSound;
    QString wrongSound;
    Windows windows;
    TFOperacje *w = nullptr;
    TFParametry *par = nullptr;
    bool exposed = false;

private:
    QTemporaryDir m_root;
    QString m_oldCurrent;
};

}  // namespace zd::test
