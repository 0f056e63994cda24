/*
 * Gives the tests a fixed starting layout, built afresh and returned by value, so a test can
 * change or scale its copy without affecting another.
 */
#pragma once
// The exercise window's layout as designed (1024 pixels across), before
// anything fits it to a screen.

#include "scalable_layout.h"

namespace zd::test {

inline ScalableLayout designLayout()
{
    ScalableLayout l;
    l.windowWidth = 1024;
    l.windowHeight = 681;
    l.lgWidth = l.ldWidth = 1000;
    l.lgTop = l.llTop = l.lpTop = 437;
    l.ldTop = 514;
    l.llLeft = 7;
    l.lpLeft = 1006;
    l.buttons = {QPoint(667, 575), QPoint(720, 624), QPoint(854, 575), QPoint(854, 595), QPoint(843, 618)};
    // Row n is the top-left place of label n, so label 2 starts at (810, 50); the 21 rows must
    // match the loop's 0 to 20.
    const int xy[21][2] = {{0, 0},     {526, -9},  {810, 50},  {417, 38},  {454, 106}, {806, 379}, {638, 194},
                           {433, 181}, {716, 289}, {409, 282}, {815, 330}, {402, 374}, {531, 319}, {796, 242},
                           {513, 234}, {598, 362}, {593, 58},  {593, 146}, {769, 3},   {704, 98},  {841, 170}};
    for (int i = 0; i <= 20; ++i)
        l.labels[i] = QPoint(xy[i][0], xy[i][1]);
    return l;
}

}  // namespace zd::test
