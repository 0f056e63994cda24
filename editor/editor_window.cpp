#include "editor_window.h"

#include "ui_editor_window.h"

namespace zd {

EditorWindow::EditorWindow(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::EditorWindow>())
{
    ui->setupUi(this);
}

EditorWindow::~EditorWindow() = default;

}  // namespace zd
