#pragma once

#include <QString>

/** Registers the button pictures (a resource of the static editor library). */
void load_Button_Pictures();

/** Style sheet of an image button: pictures from the icon resources (names without
 *  ".png") for its normal, hovered and pressed looks. */
QString button_Style(const QString &normal, const QString &hover, const QString &pressed);
