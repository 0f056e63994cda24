#include "u_oprogramie.h"

TFOprogramie *FOprogramie = nullptr;

TFOprogramie::TFOprogramie(QWidget *parent) : QDialog(parent)
{
    FOprogramie = this;
}

TFOprogramie::~TFOprogramie()
{
    if (FOprogramie == this)
        FOprogramie = nullptr;
}
