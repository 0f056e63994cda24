#pragma once
// "Dzieci": the children who play, each by picture and name, and what the
// editor changes about them: the name, the picture, the library they
// practise with, their options, and removing one with everything kept of
// them. Works on the store it is given; every change goes to the store at
// once and the list is read again from it.

#include "child_store.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

namespace Ui {
class ChildrenWindow;
}

namespace zd {

class EditorDesk;

class ChildrenWindow : public QDialog
{
    Q_OBJECT
public:
    ChildrenWindow(ChildStore &store, EditorDesk &desk, QWidget *parent = nullptr);
    ~ChildrenWindow() override;

    // Reads the children from the store again, keeping the selection.
    void showChildren();
    // The selected child's id, or 0.
    qint64 selectedChild() const;
    void selectChild(qint64 childId);

    static constexpr int PictureSide = 96;

signals:
    // "Postępy…": the child's records are to be shown.
    void progressWanted(qint64 childId);

private slots:
    void BDodajClick();
    void BZmienImieClick();
    void BObrazekClick();
    void BBibliotekaClick();
    void BMojaBibliotekaClick();
    void BUstawieniaClick();
    void BPostepyClick();
    void BUsunClick();
    void ListaDzieciSelectionChange();

private:
    // Whether the school's server is away: the window then shows the
    // class as this computer remembers it, says so, and changes nothing.
    bool serverAway() const;
    // The banners at the top: the server away, records set aside.
    void showServerState();
    void showSetAside();
    // The selected child as last read, or nullptr.
    const Child *selected() const;
    // After a change the store made or refused: on refusal says the
    // store's reason. The list is read again either way (another program
    // may have changed it meanwhile).
    bool done(bool changed, qint64 select);
    // Asks for a name until the store takes it (`apply` returns the child's
    // id, 0 on refusal) or the question is cancelled.
    void askName(const QString &question, const QString &initial, const std::function<qint64(const QString &)> &apply);

    std::unique_ptr<Ui::ChildrenWindow> ui;
    ChildStore &m_store;
    EditorDesk &m_desk;
    QList<Child> m_children;
    QString m_awayReason;   // why the server is away, as the store said
    QString m_awayDetails;  // and in the system's words
    QString m_setAsideDetails;
};

} // namespace zd
