// Dragging the words, snapping them to the strip, and judging the answer.

#include "u_operacje.h"

void TFOperacje::Label1MouseDown(QObject *, Qt::MouseButton, Qt::MouseButtons, int, int) {}
void TFOperacje::Label1MouseMove(QObject *, Qt::MouseButtons, int, int) {}
void TFOperacje::Label1MouseUp(QObject *, Qt::MouseButton, Qt::MouseButtons, int, int) {}
void TFOperacje::Label1MouseEnter(QObject *) {}
void TFOperacje::Label1MouseLeave(QObject *) {}
void TFOperacje::TimerOrderOkTimer(QObject *) {}
