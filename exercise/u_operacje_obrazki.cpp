// Choosing the pictures and starting each exercise.

#include "u_operacje.h"

void TFOperacje::FormShow(QObject *) {}
void TFOperacje::BDalejClick(QObject *) {}
void TFOperacje::BMieszjajClick(QObject *) {}
