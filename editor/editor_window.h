#pragma once
// The exercise editor's main window.

#include <QMainWindow>

#include <memory>

namespace Ui {
class EditorWindow;
}

namespace zd {

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(QWidget *parent = nullptr);
    ~EditorWindow() override;

private:
    std::unique_ptr<Ui::EditorWindow> ui;
};

}  // namespace zd
